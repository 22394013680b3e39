#pragma once
// What a contact or trigger notice tells a component about the other object.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace plat {

class GameObject;

/// One point of a contact between two colliders, in world space.
struct ContactPoint {
  Vec3 point;            ///< where the surfaces touch
  Vec3 normal;           ///< from the other object toward this one
  double separation = 0; ///< negative when the surfaces overlap
};

/// A contact notice: the other object, its tag, the contact points and the impulse of the first tick.
struct Collision {
  GameObject* other = nullptr;  ///< valid only for the duration of the callback
  std::string otherTag;
  int otherLayer = 0;
  std::vector<ContactPoint> contacts;
  double impulse = 0;           ///< summed applied impulse, usable for sound strength
  Vec3 relativeVelocity;
};

}  // namespace plat
