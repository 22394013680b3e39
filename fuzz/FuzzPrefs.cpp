// Fuzz target: the preference file as found on disk, read, used and saved again.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = [] {
    plat::Log::SetEcho(false);
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("vc-fuzz-prefs-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  // The folder goes when the run ends.
  static const bool cleanup = (std::atexit([] {
                                 std::error_code ec;
                                 fs::remove_all(dir, ec);
                               }),
                               true);
  (void)cleanup;
  std::error_code ec;
  for (auto& f : fs::directory_iterator(dir, ec)) fs::remove_all(f.path(), ec);
  std::ofstream(dir / plat::PrefStore::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  plat::PrefStore store(dir);
  for (const std::string& key : store.Keys()) {
    store.GetInt(key);
    store.GetInt64(key);
    store.GetString(key);
  }
  store.SetString("fuzz", "x");
  store.Save();
  plat::PrefStore again(dir);
  if (again.GetString("fuzz") != "x" && store.LastProblem() == plat::PrefStore::SaveProblem::None)
    __builtin_trap();  // a save that reported success lost its value
  return 0;
}
