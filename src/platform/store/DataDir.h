#pragma once
// The folder where the player's data (preferences, saves) lives.
#include <filesystem>
#include <optional>

namespace plat {

/// Chooses and creates the user data folder: an explicit folder (the command line) first, then
/// the environment variable VELVETCUE_DATA_DIR, then $XDG_DATA_HOME/velvetcue (when absolute),
/// then $HOME/.local/share/velvetcue.
class DataDir {
 public:
  /// The chosen folder without touching the disk; nullopt when nothing gives one (no HOME).
  static std::optional<std::filesystem::path> Choose(const std::filesystem::path& explicitDir = {});
  /// Chooses the folder, creates it and remembers it for Current(); nullopt (logged) on failure.
  static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& explicitDir = {});
  /// The folder of the last successful Resolve; empty before.
  static std::filesystem::path Current();
};

}  // namespace plat
