/*
 * Picks the data folder from an ordered list of sources and, on request, makes it on disk. Choose
 * reads just the environment and the user database; Resolve builds on it and fills the
 * process-wide slot that Current reads. A failed Resolve leaves the slot as it was, so an earlier
 * folder stays current.
 */
#include "platform/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/store/Log.h"

namespace plat {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path> Env(const char* name) {
  const char* v = std::getenv(name);
  // A variable that is set but empty counts as unset, so the search moves on to the next source.
  if (!v || !*v) return std::nullopt;
  return fs::path(v);
}

std::optional<fs::path> HomeFolder() {
  if (auto home = Env("HOME")) return home;
  // No HOME in the environment (started by a service): ask the user database.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return fs::path(pw->pw_dir);
  return std::nullopt;
}

fs::path& CurrentDir() {
  static fs::path dir;
  return dir;
}

}  // namespace

std::optional<fs::path> DataDir::Choose(const fs::path& explicitDir) {
  if (!explicitDir.empty()) return explicitDir;
  // Taken as given, with no check for an absolute path as there is for XDG_DATA_HOME; a relative
  // one counts from the working directory.
  if (auto env = Env("VELVETCUE_DATA_DIR")) return env;
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (auto xdg = Env("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "velvetcue";
  if (auto home = HomeFolder()) return *home / ".local" / "share" / "velvetcue";
  return std::nullopt;
}

std::optional<fs::path> DataDir::Resolve(const fs::path& explicitDir) {
  auto dir = Choose(explicitDir);
  if (!dir) {
    Log::Error("Data folder: no folder given and no home folder known");
    return std::nullopt;
  }
  std::error_code ec;
  // An existing folder is no error here: the call returns false with ec clear, so success is
  // judged by ec and the folder check, not by the return value.
  fs::create_directories(*dir, ec);
  if (ec || !fs::is_directory(*dir, ec)) {
    Log::Error("Data folder: cannot create " + dir->string() + (ec ? ": " + ec.message() : ""));
    return std::nullopt;
  }
  CurrentDir() = *dir;
  return dir;
}

fs::path DataDir::Current() { return CurrentDir(); }

}  // namespace plat
