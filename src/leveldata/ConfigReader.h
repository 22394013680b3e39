#pragma once
// Reads and checks the configuration files (language, maps, cues, table skins).
#include <string>
#include <vector>

#include "leveldata/CheckpointType.h"
#include "leveldata/ClubsConfig.h"
#include "leveldata/LanguageConfig.h"
#include "leveldata/MapConfig.h"
#include "leveldata/TableConfig.h"

/// Turns the text of one configuration file (a JSON array of records) into the records the game
/// can use, and one text per problem, naming the file, the entry and the field. An entry that
/// cannot be used (unreadable, duplicate or invalid id) is left out; a bad value that has a safe
/// replacement is replaced; the other entries are kept either way.
class ConfigReader {
 public:
  /// The usable records in file order and the problems found.
  template <class T>
  struct Result {
    std::vector<T> records;
    std::vector<std::string> problems;
    /// The file was a JSON array (its entries may still have problems).
    bool fileRead = false;
  };

  /// Anchored slot positions must lie within half the 1080 x 1920 reference screen.
  static constexpr int SlotPointMaxX = 540;
  static constexpr int SlotPointMaxY = 960;
  /// Level buttons on one map page.
  static constexpr int SlotsPerPage = 10;

  /// `file` is the resource name used in problem texts ("Json/ClubsConfig").
  static Result<LanguageConfig> ReadLanguage(const std::string& text, const std::string& file);
  /// Maps of one kind: every record must be of `kind`.
  static Result<MapConfig> ReadMaps(const std::string& text, const std::string& file,
                                    CheckpointType kind);
  static Result<ClubsConfig> ReadClubs(const std::string& text, const std::string& file);
  static Result<TableConfig> ReadTables(const std::string& text, const std::string& file);
};
