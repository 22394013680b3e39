// levelcheck: checks level files and configuration files, and that the font draws every text.
//
//   levelcheck [--resources DIR] [--layouts 1,2,...] [FILE|all]
//
// FILE is a level file path or a resource name ("Json/Checkpoint/Checkpoint_3"); "all" (the
// default) checks every level folder, the configuration files and the font. Each problem is
// printed on its own line naming the file and the field; the exit status is 1 when any.
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "leveldata/LevelReader.h"
#include "leveldata/ResourceCheck.h"
#include "platform/store/Log.h"
#include "platform/store/ResourceStore.h"

namespace {

/// "1,2,5" as a set of table layouts; none when malformed.
std::optional<std::set<int32_t>> ParseLayouts(const std::string& list) {
  std::set<int32_t> out;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    try {
      size_t used = 0;
      int v = std::stoi(item, &used);
      if (used != item.size() || v < 1) return std::nullopt;
      out.insert(v);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

int Usage() {
  std::cerr << "usage: levelcheck [--resources DIR] [--layouts 1,2,...] [FILE|all]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string target = "all";
  bool targetGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--resources" && i + 1 < argc) {
      plat::ResourceStore::SetRoot(argv[++i]);
    } else if (arg == "--layouts" && i + 1 < argc) {
      auto layouts = ParseLayouts(argv[++i]);
      if (!layouts) return Usage();
      LevelReader::SetTableLayouts(*layouts);
    } else if (arg.empty() || arg[0] == '-' || targetGiven) {
      return Usage();
    } else {
      target = arg;
      targetGiven = true;
    }
  }
  // Problems are printed once, below; the log's own echo would repeat them.
  plat::Log::SetEcho(false);
  ResourceCheck check;
  if (target == "all")
    check.CheckAll();
  else
    check.CheckLevel(target);
  for (const std::string& p : check.problems) std::cout << p << "\n";
  for (const std::string& n : check.notes) std::cout << "note: " << n << "\n";
  std::cout << "levelcheck: " << check.problems.size() << " problem(s) in " << check.filesChecked
            << " file(s) checked\n";
  return check.problems.empty() ? 0 : 1;
}
