/*
 * Ties a ParticleSystem to a scene object: Update moves the emitter to the object, steps the
 * particles and may destroy the object, and Draw passes the camera on.
 */
#include "platform/render/ParticleEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"

namespace plat {

Vec2 ParticleEffect::Emitter() const {
  // World z becomes the particle plane's y.
  Vec3 p = gameObject().transform().position();
  return {p.x, p.z};
}

void ParticleEffect::Play(int burst) {
  played_ = true;
  system_.SetEmitterPosition(Emitter());
  if (burst > 0) system_.Burst(Emitter(), burst);
  if (system_.settings().emissionRate > 0) system_.SetEmitting(true);
}

void ParticleEffect::Update() {
  system_.SetEmitterPosition(Emitter());
  system_.Step(Time::deltaTime());
  if (destroyWhenDone && played_ && !system_.emitting() && system_.particles().empty()) {
    // Cleared so that a further Update does not ask for destruction again.
    played_ = false;
    scene().Destroy(&gameObject());
  }
}

void ParticleEffect::Draw(Renderer& renderer, const Camera& camera) {
  system_.Draw(renderer, texture.get(), &camera);
}

}  // namespace plat
