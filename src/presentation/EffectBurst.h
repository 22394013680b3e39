#pragma once
// A particle system of an effect template that fires once the effect has been placed.
#include "platform/render/ParticleEffect.h"

/// A plat::ParticleEffect that bursts `burst` particles (and starts its emission, if any)
/// `delay` seconds after it first runs, i.e. after the effect was put in place, and stops
/// emitting `emitFor` seconds later (0: never).
class EffectBurst : public plat::ParticleEffect {
 public:
  using plat::ParticleEffect::ParticleEffect;
  int burst = 0;
  double delay = 0;
  double emitFor = 0;

  void Update() override;

 private:
  double age_ = 0;
  bool fired_ = false;
};
