// savedata: unpacks the stored profile or a replay list from a data folder to readable JSON,
// checks it member by member, and packs edited JSON back after checking it.
//
//   savedata [--data-dir DIR] list
//   savedata [--data-dir DIR] unpack KEY [OUT.json]
//   savedata [--data-dir DIR] check KEY
//   savedata check-file KEY FILE.json
//   savedata [--data-dir DIR] pack KEY FILE.json
//
// KEY is UserData_3.0, VideoData_1.0 or CollectVideoData_1.0. Exit status: 0 when the data is
// sound, 1 when it has problems or nothing was written, 2 for a wrong command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/store/AsideFiles.h"
#include "platform/store/DataDir.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "progress/SaveDataCheck.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::cerr << "usage:\n"
               "  savedata [--data-dir DIR] list\n"
               "  savedata [--data-dir DIR] unpack KEY [OUT.json]\n"
               "  savedata [--data-dir DIR] check KEY\n"
               "  savedata check-file KEY FILE.json\n"
               "  savedata [--data-dir DIR] pack KEY FILE.json\n"
               "KEY: "
            << UserDataMgr::Key() << ", " << VideoDataMgr::VideoKey() << " or "
            << VideoDataMgr::CollectKey()
            << "\nDIR defaults to $VELVETCUE_DATA_DIR, then $XDG_DATA_HOME/velvetcue, then "
               "~/.local/share/velvetcue.\n";
  return 2;
}

/// Prints a check report; returns the exit status it stands for.
int PrintReport(const std::string& what, const SaveDataCheck::Report& report) {
  for (auto& e : report.errors) std::cerr << what << ": error: " << e << "\n";
  for (auto& n : report.notes) std::cerr << what << ": note: " << n << "\n";
  if (report.ok()) std::cerr << what << ": OK (" << report.notes.size() << " notes)\n";
  return report.ok() ? 0 : 1;
}

SaveDataCheck::Report Check(SaveDataCheck::Kind kind, const std::string& json) {
  return kind == SaveDataCheck::Kind::Profile ? SaveDataCheck::CheckProfile(json)
                                              : SaveDataCheck::CheckReplays(json);
}

std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Opens the store of a data folder; false with a message when its preference file is missing
/// (unless `allowNew`, for packing into a fresh folder) or unreadable.
bool OpenStore(const fs::path& dir, plat::PrefStore& store, bool allowNew) {
  if (!allowNew && !fs::exists(dir / plat::PrefStore::kFileName)) {
    std::cerr << "savedata: no " << plat::PrefStore::kFileName << " in " << dir << "\n";
    return false;
  }
  if (!store.Open(dir)) {
    std::cerr << "savedata: the preference file in " << dir
              << " cannot be read (it was moved aside by the store)\n";
    return false;
  }
  return true;
}

/// The unpacked JSON text stored under `key`, or nullopt with a message.
std::optional<std::string> Unpacked(const plat::PrefStore& store, const std::string& key) {
  if (!store.HasKey(key)) {
    std::cerr << "savedata: nothing stored under " << key << "\n";
    return std::nullopt;
  }
  std::string packed = store.GetString(key);
  try {
    std::string text = Tools::Decompress(packed);
    if (text.empty() && !packed.empty()) {
      std::cerr << "savedata: " << key << ": the stored text is not Base64\n";
      return std::nullopt;
    }
    return text;
  } catch (const std::exception& ex) {
    std::cerr << "savedata: " << key << ": the packed data is damaged: " << ex.what() << "\n";
    return std::nullopt;
  }
}

/// Indented JSON when the text is JSON, else the text unchanged.
std::string Pretty(const std::string& text) {
  try {
    return nlohmann::ordered_json::parse(text).dump(2) + "\n";
  } catch (const std::exception&) {
    return text;
  }
}

int List(const plat::PrefStore& store) {
  int status = 0;
  for (const std::string& key :
       {UserDataMgr::Key(), VideoDataMgr::VideoKey(), VideoDataMgr::CollectKey()}) {
    if (!store.HasKey(key)) {
      std::cout << key << ": not stored\n";
      continue;
    }
    std::cout << key << ": " << store.GetString(key).size() << " packed characters\n";
    auto text = Unpacked(store, key);
    status |= text ? PrintReport(key, Check(*SaveDataCheck::KindOfKey(key), *text)) : 1;
    for (const std::string& other : store.Keys())
      if (other.rfind(key + ".unreadable", 0) == 0)
        std::cout << other << ": unreadable data kept aside by an earlier version\n";
  }
  for (const fs::path& kept : plat::AsideFiles::List(store.Folder()))
    std::cout << kept.filename().string() << ": stored data kept aside ("
              << fs::file_size(kept) << " bytes)\n";
  return status;
}

int Pack(plat::PrefStore& store, const std::string& key, SaveDataCheck::Kind kind,
         const std::string& json) {
  std::string packed;
  if (kind == SaveDataCheck::Kind::Profile) {
    UserData record;
    auto report = SaveDataCheck::CheckProfile(json, &record);
    if (PrintReport("input", report) != 0) return 1;
    packed = Tools::ToJson(record, true);
  } else {
    std::vector<std::shared_ptr<VideoData>> list;
    auto report = SaveDataCheck::CheckReplays(json, &list);
    if (PrintReport("input", report) != 0) return 1;
    packed = Tools::ToJson(list, true);
  }
  store.SetString(key, packed);
  if (!store.Save()) {
    std::cerr << "savedata: could not write " << store.FilePath() << "; the old file remains\n";
    return 1;
  }
  std::cerr << "savedata: stored " << key << " (" << packed.size() << " packed characters) in "
            << store.FilePath() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fs::path explicitDir;
  if (args.size() >= 2 && args[0] == "--data-dir") {
    explicitDir = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty() || args[0] == "--help" || args[0] == "-h") return Usage();
  plat::Log::SetEcho(false);  // the tool reports in its own words
  // Cues and skins are checked against the configuration, as the game does on loading.
  LocalDataMgr::Init();

  const std::string command = args[0];
  std::optional<SaveDataCheck::Kind> kind;
  if (command != "list") {
    if (args.size() < 2) return Usage();
    kind = SaveDataCheck::KindOfKey(args[1]);
    if (!kind) {
      std::cerr << "savedata: unknown key " << args[1] << "\n";
      return Usage();
    }
  }

  if (command == "check-file") {
    if (args.size() != 3) return Usage();
    auto json = ReadFile(args[2]);
    if (!json) {
      std::cerr << "savedata: cannot read " << args[2] << "\n";
      return 1;
    }
    return PrintReport(args[2], Check(*kind, *json));
  }

  auto dir = plat::DataDir::Choose(explicitDir);
  if (!dir) {
    std::cerr << "savedata: no data folder (give --data-dir)\n";
    return 1;
  }
  plat::PrefStore store;
  if (!OpenStore(*dir, store, command == "pack")) return 1;

  if (command == "list" && args.size() == 1) return List(store);
  if (command == "unpack" && (args.size() == 2 || args.size() == 3)) {
    auto text = Unpacked(store, args[1]);
    if (!text) return 1;
    std::string pretty = Pretty(*text);
    if (args.size() == 3) {
      std::ofstream out(args[2], std::ios::binary);
      out << pretty;
      if (!out) {
        std::cerr << "savedata: cannot write " << args[2] << "\n";
        return 1;
      }
    } else {
      std::cout << pretty;
    }
    return PrintReport(args[1], Check(*kind, *text));
  }
  if (command == "check" && args.size() == 2) {
    auto text = Unpacked(store, args[1]);
    return text ? PrintReport(args[1], Check(*kind, *text)) : 1;
  }
  if (command == "pack" && args.size() == 3) {
    auto json = ReadFile(args[2]);
    if (!json) {
      std::cerr << "savedata: cannot read " << args[2] << "\n";
      return 1;
    }
    return Pack(store, args[1], *kind, *json);
  }
  return Usage();
}
