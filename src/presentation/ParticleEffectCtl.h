#pragma once
// Controller of one particle effect: its sound, its lifetime and its completion call.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "presentation/ParticleEffectType.h"
#include "foundation/SE.h"

/// Lives `time` seconds from its creation, then runs `call` (once, when present) and destroys
/// its object. The visual is the template's (particle systems and rings on child objects).
class ParticleEffectCtl : public plat::Component {
 public:
  /// Lifetime in seconds and the sound it starts with (set by each template).
  float time = 1;
  SE playSE = SE::none;
  /// Run once when the lifetime is over; may be empty.
  std::function<void()> call;
  /// Seconds lived so far.
  float time_count = 0;

  /// Plays `playSE`, keeps `call` and places the effect at world position `pos`.
  void Init(ParticleEffectType type, plat::Vec3 pos, std::function<void()> call);
  void Update() override;

 private:
  bool done_ = false;
};
