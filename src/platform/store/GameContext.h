#pragma once
// One game's state: what would otherwise be process-wide (time, random streams, event handlers,
// profile, level, configuration), so that two games can run side by side in one process.
#include <cstddef>
#include <memory>
#include <vector>

namespace plat {

/// A bag of one game's parts, one per type, each made on first use. An Engine runs with one
/// context and makes it current while it runs; every scene it loads reaches it
/// (Scene::context()), and code that has no scene at hand reaches the running game's through
/// Current(). Parts are destroyed newest first.
class GameContext {
 public:
  GameContext() = default;
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  /// The context of the game running now (the one the running engine made current), or
  /// Primary() while none is.
  static GameContext& Current() { return current_ ? *current_ : *Primary(); }
  /// Makes `context` the current one (nullptr: Primary()); the engine calls this.
  static void MakeCurrent(GameContext* context) { current_ = context; }
  /// The program's own game: every engine made without a context of its own runs on it. It
  /// lives until the process ends (its parts are never destroyed at exit) unless replaced.
  static const std::shared_ptr<GameContext>& Primary();
  /// Puts `context` in Primary()'s place and returns the one it held, so that a test starts
  /// from a fresh game and puts the old one back afterwards. Engines alive keep their own.
  static std::shared_ptr<GameContext> ReplacePrimary(std::shared_ptr<GameContext> context);

  /// This game's part of type T (default-constructed on first use).
  template <class T>
  T& Get() {
    const size_t id = IdOf<T>();
    if (id >= parts_.size()) parts_.resize(id + 1);
    if (!parts_[id]) {
      parts_[id] = std::make_unique<Part<T>>();
      order_.push_back(id);
    }
    return static_cast<Part<T>&>(*parts_[id]).value;
  }

 private:
  struct PartBase {
    virtual ~PartBase() = default;
  };
  template <class T>
  struct Part : PartBase {
    Part() : value() {}
    T value;
  };
  static size_t NextId();
  template <class T>
  static size_t IdOf() {
    static const size_t id = NextId();
    return id;
  }

  static inline GameContext* current_ = nullptr;  // the running game's; null means Primary()
  std::vector<std::unique_ptr<PartBase>> parts_;  // by part id
  std::vector<size_t> order_;                     // part ids in the order they were made
};

}  // namespace plat
