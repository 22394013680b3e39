/*
 * Adds up frame time to fire one burst and later stop emission, before the base update.
 */
#include "presentation/EffectBurst.h"

#include "platform/core/Time.h"

void EffectBurst::Update() {
  age_ += plat::Time::deltaTime();
  if (!fired_ && age_ >= delay) {
    fired_ = true;
    Play(burst);
  }
  if (fired_ && emitFor > 0 && age_ >= delay + emitFor) Stop();
  plat::ParticleEffect::Update();
}
