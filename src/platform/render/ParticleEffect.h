#pragma once
// A particle system living on a scene object.
#include <cstdint>
#include <memory>

#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderable.h"

namespace plat {

class Texture;

/// Emits from its object's position on the table plane (world x and z), steps with the frame
/// time and draws through the camera. With `destroyWhenDone` the object removes itself once a
/// played effect has no particles left and is not emitting.
class ParticleEffect : public Renderable {
 public:
  explicit ParticleEffect(ParticleSettings settings = {}, uint32_t seed = 1)
      : system_(settings, seed) {}

  /// Bursts `burst` particles now and, when the settings have an emission rate, keeps emitting
  /// until Stop.
  void Play(int burst = 0);
  void Stop() { system_.SetEmitting(false); }
  ParticleSystem& system() { return system_; }

  std::shared_ptr<Texture> texture;  ///< quad picture; the soft dot when null
  bool destroyWhenDone = false;

  void Update() override;
  void Draw(Renderer& renderer, const Camera& camera) override;

 private:
  Vec2 Emitter() const;
  ParticleSystem system_;
  bool played_ = false;
};

}  // namespace plat
