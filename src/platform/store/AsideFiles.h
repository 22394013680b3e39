#pragma once
// Copies of stored values that could not be used, each kept in its own file in the data folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat {

/// Stored text the game could not use (unreadable, or mended on loading) is copied byte for
/// byte to "unreadable-<yyyyMMdd-HHmmss>-<key>.txt" ("-2", "-3" ... before ".txt" when that
/// name is taken) beside the preference file, never into it, so a large bad value is not
/// rewritten at every save. The kept files are capped in number and total size; the oldest
/// go first, each with a log line.
class AsideFiles {
 public:
  static constexpr const char* kPrefix = "unreadable-";
  static constexpr const char* kSuffix = ".txt";
  /// How much is kept: at most `files` files holding at most `bytes` together (the newest
  /// file is kept even when larger).
  struct Limits {
    size_t files = 20;
    uintmax_t bytes = uintmax_t{64} << 20;
  };

  /// Writes `bytes` to a new file for `key` in `folder`, named by the current local time
  /// (plat::Clock), flushed to disk before it is given its name; then drops the oldest kept
  /// files beyond the caps. The new file's path, or nullopt (logged) when it cannot be written.
  static std::optional<std::filesystem::path> Keep(const std::filesystem::path& folder,
                                                   const std::string& key,
                                                   const std::string& bytes,
                                                   Limits limits);
  /// Keep with the default limits.
  static std::optional<std::filesystem::path> Keep(const std::filesystem::path& folder,
                                                   const std::string& key,
                                                   const std::string& bytes);
  /// The kept files of `folder`, oldest first.
  static std::vector<std::filesystem::path> List(const std::filesystem::path& folder);
};

}  // namespace plat
