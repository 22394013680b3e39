#pragma once
// Whole-resource checks behind the levelcheck tool: level folders, configuration and font.
#include <string>
#include <vector>

#include "leveldata/CheckpointType.h"
#include "leveldata/LanguageConfig.h"
#include "leveldata/LevelReader.h"

/// Checks the resource store (plat::ResourceStore::Root()) as the game will read it. Every
/// problem is one text naming its file and field; notes are facts worth knowing that do not
/// break the game.
class ResourceCheck {
 public:
  std::vector<std::string> problems;
  std::vector<std::string> notes;
  int filesChecked = 0;

  /// One level: a file path, else a resource name ("Json/Checkpoint/Checkpoint_3"). The kind
  /// and number are taken from its folder and name when they follow the level naming.
  void CheckLevel(const std::string& pathOrResource);
  /// Every level file of a kind, and that their numbers run 1..count without gaps.
  void CheckLevelFolder(CheckpointType kind);
  /// The configuration files, read as LocalDataMgr::Init reads them (the tables are reloaded).
  void CheckConfiguration();
  /// Maps against level files: a note for every listed level that has no file.
  void CheckMapsAgainstLevels();
  /// Every condition of every hero level has a sentence in each language (run after the
  /// configuration, whose language table it reads); a condition without one shows a blank row.
  void CheckCondSentences();
  /// Every character of `texts` has a glyph in the font at `fontPath` (face 0).
  void CheckFont(const std::string& fontPath, const std::vector<LanguageConfig>& texts);
  /// All of the above over the whole store, with the game's font.
  void CheckAll();

  /// What a level's path says it holds: the kind of its folder, the number of its name.
  static LevelReader::Expect ExpectOf(const std::string& path);

 private:
  /// The reader's problems of one level text, then where its balls stand.
  void AddLevelProblems(const std::string& text, const std::string& name,
                        const LevelReader::Expect& expect);
};
