#pragma once
// Simple 2D particles: bursts and continuous emission, drawn as textured quads.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Math.h"

namespace plat {

class Camera;
class Renderer;
class Texture;

/// How particles are born, move and fade.
struct ParticleSettings {
  double lifetime = 1.0;         ///< seconds
  double lifetimeJitter = 0.25;  ///< ± fraction of the lifetime
  double speedMin = 1, speedMax = 3;
  double direction = 90;                  ///< degrees, counter-clockwise from +x (90: up)
  double spread = 360;                    ///< full cone width in degrees
  double spawnRadius = 0;                 ///< born within this distance of the emitter
  Vec2 gravity{0, 0};                     ///< acceleration, units per second²
  double drag = 0;                        ///< velocity lost per second (fraction)
  double startSize = 0.3, endSize = 0.0;  ///< diameter
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  bool additive = true;     ///< additive blending (glows) or alpha blending
  double stretch = 0;       ///< quads lengthen along the motion by this × speed (sparks)
  double emissionRate = 0;  ///< particles per second while emitting
  int maxParticles = 1000;
};

/// One live particle.
struct Particle {
  Vec2 pos, vel;
  double age = 0, life = 1, spin = 0;
};

/// A particle system in a plane: world x/z when drawn through a camera (y up = +z), otherwise
/// screen pixels (y down). The same seed and steps give the same particles.
class ParticleSystem {
 public:
  explicit ParticleSystem(ParticleSettings settings = {}, uint32_t seed = 1);

  /// Spawns `count` particles at `at` at once.
  void Burst(Vec2 at, int count);
  /// Continuous emission at `emissionRate` from the emitter position.
  void SetEmitting(bool on) { emitting_ = on; }
  bool emitting() const { return emitting_; }
  void SetEmitterPosition(Vec2 p) { emitter_ = p; }
  /// Advances by `dt` seconds: emits, moves, ages and removes dead particles.
  void Step(double dt);
  /// Draws every particle as a quad of `texture` (the soft dot when null); through `camera`
  /// when given, else in screen pixels.
  void Draw(Renderer& r, const Texture* texture = nullptr, const Camera* camera = nullptr) const;
  void Clear() { particles_.clear(); }

  const std::vector<Particle>& particles() const { return particles_; }
  ParticleSettings& settings() { return settings_; }

 private:
  double Uniform(double lo, double hi);
  void Spawn(Vec2 at);
  ParticleSettings settings_;
  std::mt19937 rng_;
  std::vector<Particle> particles_;
  Vec2 emitter_;
  bool emitting_ = false;
  double emitDebt_ = 0;
};

}  // namespace plat
