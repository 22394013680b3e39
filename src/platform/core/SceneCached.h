#pragma once
// A manager's cached Instance: found by path in the main scene, forgotten when it ends.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/GameContext.h"

namespace plat {

/// Looks up component T on the object at `path` ("Mgrs/GameMgr") in Engine::Current()'s main
/// scene on first use and caches a weak handle in the running game's context (two games keep
/// their own). The cache is dropped when that scene ends (Scene::OnEnd) or the component goes
/// away; the next Get looks again. Get returns nullptr, without logging, while there is no
/// engine, main scene, object or component.
template <class T>
class SceneCached {
 public:
  explicit SceneCached(std::string path) : path_(std::move(path)) {}

  T* Get() {
    const std::shared_ptr<State>& state = GameContext::Current().Get<Slot>().state;
    if (auto hit = state->cached.lock(); hit && !hit->destroyed()) return hit.get();
    state->cached.reset();
    Engine* engine = Engine::Current();
    Scene* scene = engine ? engine->mainScene() : nullptr;
    if (!scene || scene->ended()) return nullptr;
    GameObject* obj = scene->Find(path_);
    if (!obj) return nullptr;
    auto comp = obj->GetComponentHandle<T>().lock();
    if (!comp) return nullptr;
    state->cached = comp;
    if (state->hookedScene != scene) {
      state->hookedScene = scene;
      std::weak_ptr<State> w = state;
      scene->OnEnd([w] {
        if (auto s = w.lock()) *s = State{};
      });
    }
    return comp.get();
  }
  /// Forgets the cached component (of the running game).
  void Reset() { *GameContext::Current().Get<Slot>().state = State{}; }
  const std::string& path() const { return path_; }

 private:
  struct State {
    std::weak_ptr<T> cached;
    Scene* hookedScene = nullptr;  // the scene whose end resets this cache
  };
  // One game's cache of T.
  struct Slot {
    std::shared_ptr<State> state = std::make_shared<State>();
  };
  std::string path_;  // fixed at construction; the same for every game
};

}  // namespace plat
