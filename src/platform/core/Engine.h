#pragma once
// The frame loop: loaded scenes, time, fixed steps, delayed calls, routines and tweens.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/store/GameContext.h"

namespace plat {

class Scheduler;
class TweenSystem;

/// Progress of an asynchronous scene load; done on a later frame than the one that asked.
struct SceneLoadOperation {
  bool isDone = false;
  Scene* scene = nullptr;  ///< the loaded scene once done (nullptr if the name was unknown)
};

/// Owns the loaded scenes and runs frames. The game (or a test) constructs one, registers scene
/// builders, loads a scene and calls Tick once per frame; input and drawing happen around Tick.
class Engine {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  /// Runs the game of `context` (by default the program's own, GameContext::Primary()):
  /// becomes Current(), then starts its Time from zero (Time::Reset).
  explicit Engine(std::shared_ptr<GameContext> context = GameContext::Primary());
  /// Ends every scene (while still Current()), then drops delayed calls, routines and tweens.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine running now: the one inside Tick, LoadScene or a Use scope; otherwise the
  /// engine constructed last that is still alive; nullptr when none is.
  static Engine* Current();
  /// Gives the memory the allocator holds free back to the system (called once a level has
  /// replaced the last one: what the old level freed would otherwise stay resident, scattered
  /// between blocks still in use). Does nothing where the allocator cannot.
  static void ReturnFreeMemory();
  /// Makes every block of at least `bytes` (a screen-sized picture, a long sound) memory of its
  /// own, given back to the system as soon as it is freed. Without it glibc raises that size to
  /// each large block freed and keeps such blocks in its free memory, where a level load's
  /// pictures land beside the old ones. Called at a program's start. Does nothing where the
  /// allocator cannot.
  static void HandBackLargeBlocks(size_t bytes = kLargeBlock);
  /// The size from which HandBackLargeBlocks hands blocks back by default.
  static constexpr size_t kLargeBlock = 512 * 1024;
  /// The game this engine runs; its scenes reach it too (Scene::context()).
  GameContext& context() const { return *context_; }

  /// While alive, `engine` is Current() and its context GameContext::Current(); the previous
  /// ones come back at the end. Two games side by side: each call into one goes in its scope.
  class Use {
   public:
    explicit Use(Engine& engine);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    Engine* previous_;
  };

  /// Makes `name` loadable: `builder` fills a fresh scene with its objects.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  /// Builds the named scene now. Not additive: every loaded scene ends first and the new one
  /// becomes the main scene. Additive: it joins the loaded scenes (main only if none was).
  /// Unknown names log and return nullptr.
  Scene* LoadScene(const std::string& name, bool additive = false);
  /// Like LoadScene, but the load happens at the start of the next Tick.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                     bool additive = false);
  /// Adds an empty scene built by hand (tests, the trajectory preview's physics scene); with
  /// `additive` false it replaces every loaded scene like LoadScene.
  Scene* CreateScene(const std::string& name, bool additive = true);
  /// Ends and removes the first loaded scene with this name; false if none.
  bool UnloadScene(const std::string& name);
  bool UnloadScene(Scene* scene);
  /// First loaded scene with this name, or nullptr.
  Scene* FindScene(const std::string& name) const;
  const std::vector<std::shared_ptr<Scene>>& scenes() const { return scenes_; }

  /// The active scene managers look themselves up in.
  Scene* mainScene() const { return main_; }
  void SetMainScene(Scene* scene);

  /// Asks the application to quit; the window loop reads the flag.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// One frame of `frameSeconds` real seconds: time, pending loads, fixed steps (each: every
  /// stepped scene's systems and FixedUpdate, then fixed-step routines), Update, delayed calls
  /// and routines, tweens, LateUpdate, end-of-frame destructions. Fixed steps come from an
  /// accumulator of scaled frame time; manual scenes still get Update and LateUpdate.
  void Tick(double frameSeconds);

  Scheduler& scheduler() { return *scheduler_; }
  TweenSystem& tweens() { return *tweens_; }

 private:
  struct PendingLoad {
    std::string name;
    bool additive;
    std::shared_ptr<SceneLoadOperation> op;
  };
  void EndAll();
  void RunFixedSteps();
  /// Makes `engine` (or, for nullptr, the last one alive) current, with its context.
  static void Activate(Engine* engine);

  static inline Engine* active_ = nullptr;  // set by Use; null: the last engine alive

  std::shared_ptr<GameContext> context_;
  std::unordered_map<std::string, SceneBuilder> builders_;
  std::vector<std::shared_ptr<Scene>> scenes_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<std::shared_ptr<Scene>> retired_;  // unloaded this frame, freed after it
  Scene* main_ = nullptr;
  bool quitRequested_ = false;
  double accumulator_ = 0;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<TweenSystem> tweens_;
};

}  // namespace plat
