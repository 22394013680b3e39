/*
 * Gathers the faults of level files, configuration tables and font as lines of text, without
 * stopping at the first one. Level text goes through LevelReader's format check and, when that
 * finds nothing, through its placement check. Results are appended and never cleared here, so
 * several checks can run on one object. CheckAll loads the configuration before the map, condition
 * and font checks, because these work from the tables LocalDataMgr holds.
 */
#include "leveldata/ResourceCheck.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "leveldata/CondSentence.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/store/ResourceStore.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as stored, with no newline translation. An empty file gives an empty
// string, while a file that cannot be opened gives nothing.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<CheckpointType> KindOfFolder(const std::string& folder) {
  for (CheckpointType t : {CheckpointType::Normal, CheckpointType::Hero, CheckpointType::Guide})
    if (fs::path(LevelReader::GetFolder(t)).filename() == folder) return t;
  return std::nullopt;
}

/// The number of a "Checkpoint_<n>" file stem.
std::optional<int32_t> NumberOfStem(const std::string& stem) {
  // At most nine digits are taken, so the largest number, 999999999, fits an int and std::stoi
  // cannot overflow. The whole stem must match: Checkpoint_12 gives 12, Checkpoint_12b gives
  // nothing.
  static const std::regex pattern("Checkpoint_([0-9]{1,9})");
  std::smatch m;
  if (!std::regex_match(stem, m, pattern)) return std::nullopt;
  return std::stoi(m[1]);
}

/// Decodes UTF-8; false on a malformed sequence.
bool DecodeUtf8(const std::string& s, std::vector<char32_t>& out) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits tell how many bytes follow: 0xxxxxxx none, 110xxxxx one, 1110xxxx
    // two, 11110xxx three. Anything else, such as a stray continuation byte, gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The last byte of the sequence must lie inside the string, so a text cut off mid-character is
    // refused before the reads below.
    if (extra < 0 || i + extra >= s.size()) return false;
    // Keeps the lead byte's payload bits; each later byte adds six more. For C3 A9 the mask is
    // 0x1F, leaving 3, and 3 * 64 + 0x29 gives U+00E9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return true;
}

std::string CodePointText(char32_t cp) {
  char buf[16];
  // Pads to at least four hex digits, so 0xE9 prints as U+00E9 and 0x1F600 as U+1F600.
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace

// Works on the path's text alone. A folder or stem that does not follow the naming leaves its
// field empty. Checkpoint_3 and Checkpoint_3.json both give 3, because stem() drops the extension.
LevelReader::Expect ResourceCheck::ExpectOf(const std::string& path) {
  fs::path p(path);
  LevelReader::Expect e;
  e.type = KindOfFolder(p.parent_path().filename().string());
  e.id = NumberOfStem(p.stem().string());
  return e;
}

void ResourceCheck::CheckLevel(const std::string& pathOrResource) {
  std::optional<std::string> text;
  if (fs::is_regular_file(pathOrResource)) {
    text = ReadFile(pathOrResource);
    if (!text) {
      problems.push_back("level \"" + pathOrResource + "\": cannot be read");
      return;
    }
  } else {
    text = plat::ResourceStore::LoadText(pathOrResource);
    if (!text) {
      problems.push_back("level \"" + pathOrResource + "\": no such file or resource");
      return;
    }
  }
  ++filesChecked;
  AddLevelProblems(*text, pathOrResource, ExpectOf(pathOrResource));
}

void ResourceCheck::AddLevelProblems(const std::string& text, const std::string& name,
                                     const LevelReader::Expect& expect) {
  auto found = LevelReader::Check(text, name, expect);
  problems.insert(problems.end(), found.begin(), found.end());
  if (!found.empty()) return;
  auto level = LevelReader::Parse(text, name, expect);
  if (!level) return;
  auto placed = LevelReader::CheckPlacement(*level, name);
  problems.insert(problems.end(), placed.begin(), placed.end());
}

void ResourceCheck::CheckLevelFolder(CheckpointType kind) {
  std::string folder = LevelReader::GetFolder(kind);
  fs::path dir = plat::ResourceStore::Root() / folder;
  if (!fs::is_directory(dir)) return;
  std::map<int32_t, std::string> byNumber;
  for (const auto& entry : fs::directory_iterator(dir)) {
    fs::path p = entry.path();
    if (!entry.is_regular_file() || (p.extension() != ".json" && p.extension() != ".txt"))
      continue;
    std::string name = folder + "/" + p.stem().string();
    auto number = NumberOfStem(p.stem().string());
    if (!number) {
      problems.push_back("level \"" + name + "\": file name is not Checkpoint_<number>");
      continue;
    }
    // The number is claimed before the file is read, so an unreadable file is not reported again
    // as a gap below. Of two files with one number, the first one iterated is checked, and
    // directory order is unspecified.
    if (!byNumber.emplace(*number, name).second) {
      problems.push_back("level \"" + name + "\": there is both a .json and a .txt file");
      continue;
    }
    auto text = ReadFile(p);
    if (!text) {
      problems.push_back("level \"" + name + "\": cannot be read");
      continue;
    }
    ++filesChecked;
    AddLevelProblems(*text, name, LevelReader::Expect{*number, kind});
  }
  if (kind == CheckpointType::Guide) return;  // the tutorial level is not counted
  // The game counts every text resource of the folder, well named or not, and asks for the
  // levels 1 to that count.
  int count = plat::ResourceStore::CountText(folder);
  // With files 1, 2 and 4 and a count of 3, this reports level 3 as missing.
  for (int n = 1; n <= count; ++n)
    if (!byNumber.count(n))
      problems.push_back("level folder \"" + folder + "\": no level " + std::to_string(n) +
                         " (levels are numbered 1 to the count, " + std::to_string(count) + ")");
}

void ResourceCheck::CheckConfiguration() {
  LocalDataMgr::Reset();
  LocalDataMgr::Init();
  const auto& found = LocalDataMgr::GetInitProblems();
  problems.insert(problems.end(), found.begin(), found.end());
  filesChecked += 5;
}

void ResourceCheck::CheckMapsAgainstLevels() {
  for (CheckpointType kind : {CheckpointType::Normal, CheckpointType::Hero}) {
    int count = LevelReader::Count(kind);
    // Holds each listed number above the count, in map order, so front() is the first one met and
    // not necessarily the lowest. With 40 files and a map listing 38 to 42, it holds 41 and 42.
    std::vector<int32_t> missing;
    for (const MapConfig& m : LocalDataMgr::GetMapConfig(kind))
      for (int32_t level : m.CheckpointList)
        if (level > count) missing.push_back(level);
    if (missing.empty()) continue;
    notes.push_back("maps of \"" + LevelReader::GetFolder(kind) + "\" list " +
                    std::to_string(missing.size()) + " level(s) without a file (from level " +
                    std::to_string(missing.front()) + "; " + std::to_string(count) +
                    " level file(s) exist)");
  }
}

void ResourceCheck::CheckCondSentences() {
  const char* const languages[] = {"Chinese", "English", "Portuguese"};
  for (int n = 1, count = LevelReader::Count(CheckpointType::Hero); n <= count; ++n) {
    // Levels that do not read are already reported by the folder check.
    std::optional<Checkpoint> level = LevelReader::Load(CheckpointType::Hero, n);
    if (!level) continue;
    const std::string name = LevelReader::GetPath(CheckpointType::Hero, n);
    for (size_t i = 0; i < level->CheckpointCondList.size(); ++i) {
      const CheckpointCond& cond = level->CheckpointCondList[i];
      // The index doubles as the language number given to Build, so the order of the names above
      // must match it.
      for (int language = 0; language < 3; ++language) {
        if (!CondSentence::Build(cond, language).empty()) continue;
        problems.push_back("level \"" + name + "\": CheckpointCondList[" + std::to_string(i) +
                           "]: no " + languages[language] + " sentence for condition kind " +
                           std::to_string(static_cast<int>(cond.CondType)) + ", sub-kind " +
                           std::to_string(static_cast<int>(cond.SubType)) +
                           " (its star row would be blank)");
        // A condition is reported at most once, for the first language without a sentence.
        break;
      }
    }
  }
}

void ResourceCheck::CheckFont(const std::string& fontPath,
                              const std::vector<LanguageConfig>& texts) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    problems.push_back(std::string("font: SDL_ttf cannot start: ") + TTF_GetError());
    return;
  }
  TTF_Font* font = TTF_OpenFontIndex(fontPath.c_str(), 24, 0);
  if (!font) {
    problems.push_back("font \"" + fontPath + "\": cannot be opened: " + TTF_GetError());
    return;
  }
  // Being sorted by code point, the map also fixes the order of the reports.
  std::map<char32_t, std::string> missing;  // character -> the first text using it
  for (const LanguageConfig& c : texts) {
    const std::pair<const char*, const std::string*> languages[] = {
        {"Chinese", &c.Chinese}, {"English", &c.English}, {"Portuguese", &c.Portuguese}};
    for (auto [language, text] : languages) {
      std::vector<char32_t> chars;
      // A malformed text skips the glyph check for that language, while the other languages go on.
      if (!DecodeUtf8(*text, chars)) {
        problems.push_back("config \"Json/LanguageConfig\": text " + std::to_string(c.ID) +
                           ": " + language + ": not valid UTF-8");
        continue;
      }
      // Control characters below 0x20, such as line breaks, need no glyph. A character already
      // known to be missing is not looked up again, which keeps the first text that uses it.
      for (char32_t cp : chars)
        if (cp >= 0x20 && !missing.count(cp) && !TTF_GlyphIsProvided32(font, cp))
          missing[cp] = "text " + std::to_string(c.ID) + " (" + language + ")";
    }
  }
  for (const auto& [cp, where] : missing)
    problems.push_back("font \"" + fontPath + "\": no glyph for " + CodePointText(cp) +
                       ", used by " + where);
  TTF_CloseFont(font);
}

void ResourceCheck::CheckAll() {
  for (CheckpointType t : {CheckpointType::Normal, CheckpointType::Hero, CheckpointType::Guide})
    CheckLevelFolder(t);
  CheckConfiguration();
  CheckMapsAgainstLevels();
  CheckCondSentences();
  CheckFont(VC_FONT_PATH, LocalDataMgr::GetLanguageConfig());
}
