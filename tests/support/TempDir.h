#pragma once
// A fresh folder under the system temporary folder, removed with the object.
#include <filesystem>
#include <random>
#include <string>

namespace testing_support {

/// Creates a unique empty folder; removes it and its contents on destruction.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("vctest-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace testing_support
