/*
 * Runs a game's frames: Tick advances the clock, performs queued scene loads, then drives scenes,
 * scheduler and tweens in a fixed order. Ended scenes move from scenes_ to retired_, which is
 * emptied at the end of a tick, because one of their callbacks may still be running. The current
 * engine is static state, changed through Activate so that the current game context follows it.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/TweenSystem.h"
#include "platform/store/Log.h"

namespace plat {

namespace {
// Engines alive, in construction order; the last one is Current().
std::vector<Engine*>& Alive() {
  static std::vector<Engine*> alive;
  return alive;
}
}  // namespace

Engine::Engine(std::shared_ptr<GameContext> context)
    : context_(context ? std::move(context) : GameContext::Primary()),
      scheduler_(std::make_unique<Scheduler>()),
      tweens_(std::make_unique<TweenSystem>()) {
  Alive().push_back(this);
  // Refreshes the context now that this engine is last in the list. Inside another engine's scope
  // active_ still wins, and the Use below makes this one current for the reset.
  Activate(active_);
  Use self(*this);
  Time::Reset();
}

Engine::~Engine() {
  {
    // Scenes end while this is still Current(), so OnDestroy callbacks can cancel their calls.
    Use self(*this);
    EndAll();
    scheduler_->Clear();
    tweens_->Clear();
    retired_.clear();
  }
  std::erase(Alive(), this);
  // The engine has already left the list, so the fallback cannot pick it. The call is needed even
  // when another engine is active or none is, because the context must follow.
  Activate(active_ == this ? nullptr : active_);
}

Engine* Engine::Current() {
  if (active_) return active_;
  return Alive().empty() ? nullptr : Alive().back();
}

void Engine::Activate(Engine* engine) {
  active_ = engine;
  Engine* current = Current();
  GameContext::MakeCurrent(current ? &current->context() : nullptr);
}

// Saves active_ and not Current(): a null comes back as null, so the last engine alive is current
// again after the outermost scope.
Engine::Use::Use(Engine& engine) : previous_(active_) { Activate(&engine); }

Engine::Use::~Use() { Activate(previous_); }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

void Engine::EndAll() {
  // The list is emptied before any scene ends, so OnDestroy callbacks find no loaded or main
  // scene, and a scene they create is not ended by this loop.
  auto all = std::move(scenes_);
  scenes_.clear();
  main_ = nullptr;
  for (auto& s : all) {
    s->End();
    retired_.push_back(s);
  }
}

Scene* Engine::CreateScene(const std::string& name, bool additive) {
  Use self(*this);
  if (!additive) EndAll();
  auto scene = std::make_shared<Scene>(name);
  scenes_.push_back(scene);
  if (!main_) main_ = scene.get();
  return scene.get();
}

Scene* Engine::LoadScene(const std::string& name, bool additive) {
  // The name is looked up first, so an unknown one leaves the loaded scenes untouched.
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("LoadScene: no scene named " + name);
    return nullptr;
  }
  Use self(*this);
  auto builder = it->second;  // the builder may register scenes itself
  Scene* scene = CreateScene(name, additive);
  try {
    builder(*scene);
  } catch (const std::exception& e) {
    Log::Error("LoadScene: building " + name + " failed: " + e.what());
  }
  return scene;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name,
                                                           bool additive) {
  auto op = std::make_shared<SceneLoadOperation>();
  pendingLoads_.push_back({name, additive, op});
  return op;
}

// An unknown name becomes a null pointer, which matches no loaded scene and gives false.
bool Engine::UnloadScene(const std::string& name) { return UnloadScene(FindScene(name)); }

bool Engine::UnloadScene(Scene* scene) {
  Use self(*this);
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [&](auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) return false;
  auto keep = *it;  // alive until the end of the frame: a callback of it may be running
  scenes_.erase(it);
  retired_.push_back(keep);
  // The main scene is replaced before End runs, so callbacks of the ending scene no longer see it
  // as main.
  if (main_ == scene) main_ = scenes_.empty() ? nullptr : scenes_.front().get();
  keep->End();
  return true;
}

Scene* Engine::FindScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

void Engine::SetMainScene(Scene* scene) {
  for (auto& s : scenes_)
    if (s.get() == scene) {
      main_ = scene;
      return;
    }
  Log::Warning("SetMainScene: the scene is not loaded");
}

void Engine::RunFixedSteps() {
  // The remainder carries over. With a step of 0.02, a frame of 0.05 runs two steps and leaves
  // 0.01; the next such frame has 0.06 and runs three.
  accumulator_ += Time::deltaTime();
  const double step = Time::fixedDeltaTime();
  // A hair of tolerance so that frames of exactly one step never fall short by rounding.
  while (accumulator_ + step * 1e-9 >= step) {
    accumulator_ -= step;
    Time::BeginFixedStep();
    // Copied anew for each step, so a scene loaded during one step takes part from the next.
    auto scenes = scenes_;
    for (auto& s : scenes)
      if (!s->manualStep && !s->ended()) s->FixedStep(step);
    scheduler_->RunFixedStep();
    Time::EndFixedStep();
  }
}

void Engine::Tick(double frameSeconds) {
  Use self(*this);
  Time::BeginFrame(frameSeconds);
  // Loads requested while these are being built go into the emptied list and wait for the next
  // tick.
  auto loads = std::move(pendingLoads_);
  pendingLoads_.clear();
  for (auto& l : loads) {
    l.op->scene = LoadScene(l.name, l.additive);
    l.op->isDone = true;
  }
  RunFixedSteps();
  auto scenes = scenes_;  // callbacks may load or unload scenes
  for (auto& s : scenes)
    if (!s->ended()) s->Update();
  scheduler_->RunFrame();
  tweens_->Update();
  for (auto& s : scenes)
    if (!s->ended()) s->LateUpdate();
  for (auto& s : scenes)
    if (!s->ended()) s->FlushDestroyed();
  // The local copy may still hold scenes unloaded during this tick. It is destroyed before self,
  // so they are freed while this engine is current.
  retired_.clear();
}

void Engine::ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void Engine::HandBackLargeBlocks(size_t bytes) {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from raising it to the size of each block freed.
  mallopt(M_MMAP_THRESHOLD, int(bytes));
#else
  (void)bytes;
#endif
}

}  // namespace plat
