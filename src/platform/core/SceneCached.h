#pragma once
// A manager's cached Instance: found by path in the main scene, forgotten when it ends.
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace plat {

/// Looks up component T on the object at `path` ("Mgrs/GameMgr") in Engine::Current()'s main
/// scene on first use and caches a weak handle. The cache is dropped when that scene ends
/// (Scene::OnEnd) or the component goes away; the next Get looks again. Get returns nullptr,
/// without logging, while there is no engine, main scene, object or component.
template <class T>
class SceneCached {
 public:
  explicit SceneCached(std::string path) : path_(std::move(path)) {}

  T* Get() {
    if (auto hit = state_->cached.lock(); hit && !hit->destroyed()) return hit.get();
    state_->cached.reset();
    Engine* engine = Engine::Current();
    Scene* scene = engine ? engine->mainScene() : nullptr;
    if (!scene || scene->ended()) return nullptr;
    GameObject* obj = scene->Find(path_);
    if (!obj) return nullptr;
    auto comp = obj->GetComponentHandle<T>().lock();
    if (!comp) return nullptr;
    state_->cached = comp;
    if (state_->hookedScene != scene) {
      state_->hookedScene = scene;
      std::weak_ptr<State> w = state_;
      scene->OnEnd([w] {
        if (auto s = w.lock()) *s = State{};
      });
    }
    return comp.get();
  }
  /// Forgets the cached component.
  void Reset() { *state_ = State{}; }
  const std::string& path() const { return path_; }

 private:
  struct State {
    std::weak_ptr<T> cached;
    Scene* hookedScene = nullptr;  // the scene whose end resets this cache
  };
  std::string path_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace plat
