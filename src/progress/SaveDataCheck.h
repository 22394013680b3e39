#pragma once
// Field-by-field checks of a stored profile or replay list in its readable JSON form.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "progress/UserData.h"
#include "progress/VideoData.h"

/// Reads the JSON text of a profile or a replay list the way the game does, but reports every
/// problem with its member path instead of stopping at the first. Used by the save-data tool
/// before anything edited is packed back.
class SaveDataCheck {
 public:
  /// What a stored key holds.
  enum class Kind { Profile, Replays };

  struct Report {
    /// Problems that stop the text from being stored: the game could not read it, or would
    /// misbehave on a value ("Gold: ...", "[2].RoundList[0].TargetBallType: ...").
    std::vector<std::string> errors;
    /// Readable, but something changes on reading (an unknown member skipped, a missing member
    /// taking its default, a value the game mends).
    std::vector<std::string> notes;
    bool ok() const { return errors.empty(); }
  };

  /// The kind of data a preference key holds: the profile key or either replay-list key.
  static std::optional<Kind> KindOfKey(const std::string& key);

  /// Brings every stored value of a profile the game cannot use into range: numbers to the
  /// nearest valid value, unknown enumerations to the record's default, unknown list entries
  /// and repeated keys and crowns dropped, an unknown cue or table skin (once the
  /// configuration is read) to cue 0 or the first skin. One message per change, naming the member. The loader applies
  /// these mends and the checks below report each of them as an error, so both always agree.
  static std::vector<std::string> MendProfile(UserData& profile);
  /// The same for a replay list (null entries are left for the loader to drop).
  static std::vector<std::string> MendReplays(std::vector<std::shared_ptr<VideoData>>& list);

  /// Checks a profile's JSON text; on success `out` (when given) receives the record.
  static Report CheckProfile(const std::string& json, UserData* out = nullptr);
  /// Checks a replay list's JSON text; on success `out` receives the list.
  static Report CheckReplays(const std::string& json,
                             std::vector<std::shared_ptr<VideoData>>* out = nullptr);
};
