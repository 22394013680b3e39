#pragma once
// Loads sound clips on worker threads and hands them back on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace plat {

/// Each Request starts a worker that loads one clip; Poll (main thread, once a frame) returns
/// the loads that have finished since the last Poll, tagged with their request token.
class AsyncClipLoader {
 public:
  /// Turns a resource path into a clip (null when there is none); runs on a worker thread.
  using LoadFn = std::function<std::shared_ptr<SoundClip>(const std::string& path)>;
  struct Result {
    uint64_t token;
    std::string path;
    std::shared_ptr<SoundClip> clip;  // null: missing or unreadable
  };

  /// Uses `load`, by default SoundClip::FromResource.
  explicit AsyncClipLoader(LoadFn load = {});
  /// Waits for the loads still running.
  ~AsyncClipLoader();
  AsyncClipLoader(const AsyncClipLoader&) = delete;
  AsyncClipLoader& operator=(const AsyncClipLoader&) = delete;

  /// Starts loading `path`; the returned token (never 0) identifies the result.
  uint64_t Request(const std::string& path);
  /// The finished loads, in the order they finished.
  std::vector<Result> Poll();
  /// Number of requests whose result Poll has not returned yet.
  size_t Pending() const { return workers_.size(); }

 private:
  struct Shared {
    std::mutex mutex;
    std::vector<Result> done;
  };
  struct Worker {
    uint64_t token;
    std::thread thread;
  };

  LoadFn load_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::vector<Worker> workers_;
  uint64_t lastToken_ = 0;
};

}  // namespace plat
