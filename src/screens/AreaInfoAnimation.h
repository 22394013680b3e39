#pragma once
// The ring-rewards picture: three balls roll out one after another, each onto its ring.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"

namespace plat {
class GameObject;
class Renderer;
class Text;
}  // namespace plat

/// From the outer ring inwards, each ball rolls to its place; when it arrives its guide line
/// shows and its ring's reward counts up from 0. `call` runs when the last ball has settled.
class AreaInfoAnimation : public plat::Component {
 public:
  /// One ball picture, guide line and reward number per ring (index = ring).
  std::vector<std::weak_ptr<plat::GameObject>> ballGoList, lineGoList;
  std::vector<std::weak_ptr<plat::Text>> numberTextList;
  /// The balls' anchored positions, recorded at creation.
  std::vector<plat::Vec2> oldBallPos;
  /// Runs once when the animation ends; forgotten when the animation stops.
  std::function<void()> call;

  /// Builds the picture under `parent` (balls hidden) and records the balls' places.
  static AreaInfoAnimation* Create(plat::GameObject* parent, plat::Renderer* renderer);
  /// Starts from the beginning (a running one is stopped first); `done` runs at the end.
  void PlayAnimation(std::function<void()> done);
  bool Running() const { return bool(routine_); }

  void OnDisable() override;

 private:
  plat::Routine Play();
  /// Shows ball `ring`, rolls it to its place over `moveTime`, then its line and count-up.
  void AnimateBall(int ring, double moveTime);
  /// Stops everything unfinished and puts the picture back at rest (balls and lines hidden).
  void Reset();
  plat::RoutineHandle routine_;
};
