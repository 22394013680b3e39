#pragma once
// Runs tweens: floats through a getter and setter, transform position, scale and rotation.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Tween.h"

namespace plat {

class GameObject;
class Transform;

/// Owned by the Engine, advanced once per frame after routines. A tween belongs to an owner
/// object (nullptr: to nobody); when the owner is destroyed the tween stops silently. Scaled
/// tweens freeze at time scale 0. A tween's clock starts on the frame after it is made.
class TweenSystem {
 public:
  using Getter = std::function<double()>;
  using Setter = std::function<void(double)>;

  /// A number from its value at start to `to`.
  Tween Float(GameObject* owner, Getter get, Setter set, double to, double duration);
  /// An opacity (clamped to 0..1) through a setter.
  Tween Fade(GameObject* owner, Getter get, Setter set, double to, double duration);
  /// The object's world position, or its local position.
  Tween Move(GameObject& obj, Vec3 to, double duration);
  Tween LocalMove(GameObject& obj, Vec3 to, double duration);
  /// The object's local scale.
  Tween Scale(GameObject& obj, Vec3 to, double duration);
  /// The local yaw (rotation about up) from its current angle to `degrees`, through every angle
  /// in between (720 spins twice). The object is assumed to turn about up only.
  Tween RotateYaw(GameObject& obj, double degrees, double duration);
  /// The local rotation along the shortest arc to `to`.
  Tween Rotate(GameObject& obj, Quat to, double duration);

  /// Kills every tween of the owner (with `complete`: jumps each to its end first).
  void KillAll(GameObject* owner, bool complete = false);
  /// Tweens still running.
  size_t ActiveCount() const;

  /// One frame: advances every tween by the frame time.
  void Update();
  void Clear();

 private:
  Tween Add(GameObject* owner, double duration, std::function<void()> begin,
            std::function<void(double)> apply);
  std::vector<std::shared_ptr<TweenState>> tweens_;
  int depth_ = 0;
};

}  // namespace plat
