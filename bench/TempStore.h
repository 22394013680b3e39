#pragma once
// A preference store in a fresh temporary folder, for the benchmarks that save and load.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "progress/VideoDataMgr.h"

/// Opens the main preference store on a new temporary folder (log echo off) for the length of
/// one benchmark; afterwards replays are saved on the calling thread again and the folder goes.
struct TempStore {
  TempStore() {
    plat::Log::SetEcho(false);
    path = std::filesystem::temp_directory_path() /
           ("vcbench-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(path);
    plat::PrefStore::Main().Open(path);
  }
  ~TempStore() {
    VideoDataMgr::SetBackgroundSaving(false);
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};
