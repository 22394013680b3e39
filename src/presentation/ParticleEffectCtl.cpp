/*
 * Plays the sound and places the object, then counts scaled frame time until the lifetime ends.
 */
#include "presentation/ParticleEffectCtl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "presentation/EffectSound.h"

void ParticleEffectCtl::Init(ParticleEffectType, plat::Vec3 pos, std::function<void()> c) {
  EffectSound::Play(playSE);
  call = std::move(c);
  transform().SetPosition(pos);
}

void ParticleEffectCtl::Update() {
  if (done_) return;
  time_count += float(plat::Time::deltaTime());
  if (time_count < time) return;
  // Set before the callback runs, so no later update can finish the effect twice.
  done_ = true;
  if (auto c = std::move(call)) c();
  scene().Destroy(&gameObject());
}
