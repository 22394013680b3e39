#include "platform/audio/AsyncClipLoader.h"

#include <algorithm>

#include "platform/store/Log.h"

namespace plat {

AsyncClipLoader::AsyncClipLoader(LoadFn load)
    : load_(load ? std::move(load) : [](const std::string& p) { return SoundClip::FromResource(p); }) {}

AsyncClipLoader::~AsyncClipLoader() {
  for (auto& w : workers_) w.thread.join();
}

uint64_t AsyncClipLoader::Request(const std::string& path) {
  const uint64_t token = ++lastToken_;
  workers_.push_back({token, std::thread([shared = shared_, load = load_, token, path] {
                        auto clip = load(path);
                        std::lock_guard lock(shared->mutex);
                        shared->done.push_back({token, path, std::move(clip)});
                      })});
  return token;
}

std::vector<AsyncClipLoader::Result> AsyncClipLoader::Poll() {
  std::vector<Result> done;
  {
    std::lock_guard lock(shared_->mutex);
    done.swap(shared_->done);
  }
  // What the workers logged before finishing reaches subscribers on this thread, now.
  Log::DeliverQueued();
  // A worker whose result has arrived is finishing: joining it costs nothing.
  for (const auto& r : done) {
    auto it = std::find_if(workers_.begin(), workers_.end(),
                           [&](const Worker& w) { return w.token == r.token; });
    if (it == workers_.end()) continue;
    it->thread.join();
    workers_.erase(it);
  }
  return done;
}

}  // namespace plat
