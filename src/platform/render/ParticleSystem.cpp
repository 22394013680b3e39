/*
 * Simulates short-lived particles and draws them as one batch of quads. Burst and the emission in
 * Step both go through Spawn; Step then moves, ages and removes, while Draw only reads. One seeded
 * generator feeds the random values, so the order of calls is part of the result.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/GeneratedArt.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace plat {
namespace {

Color Lerp(Color a, Color b, double t) {
  float f = float(t);
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
          a.a + (b.a - a.a) * f};
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings, uint32_t seed)
    : settings_(settings), rng_(seed) {}

// Drops the low 8 of 32 random bits and scales by 2^-24, so u runs from 0 to just under 1.
double ParticleSystem::Uniform(double lo, double hi) {
  // Own mapping of the raw generator so the sequence is the same with any standard library.
  double u = (rng_() >> 8) * (1.0 / 16777216.0);
  return lo + (hi - lo) * u;
}

void ParticleSystem::Spawn(Vec2 at) {
  // At the cap the particle is dropped and no random number is used up.
  if (int(particles_.size()) >= settings_.maxParticles) return;
  const auto& s = settings_;
  Particle p;
  double a = (s.direction + Uniform(-0.5, 0.5) * s.spread) * M_PI / 180.0;
  Vec2 dir{std::cos(a), std::sin(a)};
  // The square root spreads births evenly over the disc's area: a draw of 0.25 lands at half the
  // radius.
  double ra = Uniform(0, 2 * M_PI), rr = s.spawnRadius * std::sqrt(Uniform(0, 1));
  p.pos = at + Vec2{std::cos(ra), std::sin(ra)} * rr;
  p.vel = dir * Uniform(s.speedMin, s.speedMax);
  // The lower bound keeps life above zero, as Draw divides by it.
  p.life = std::max(1e-3, s.lifetime * (1 + Uniform(-1, 1) * s.lifetimeJitter));
  p.spin = Uniform(0, 360);
  particles_.push_back(p);
}

void ParticleSystem::Burst(Vec2 at, int count) {
  for (int i = 0; i < count; ++i) Spawn(at);
}

void ParticleSystem::Step(double dt) {
  if (dt <= 0) return;
  if (emitting_ && settings_.emissionRate > 0) {
    // Carries fractions between steps: 30 per second at 1/60 s adds 0.5, so one particle appears
    // every second step.
    emitDebt_ += settings_.emissionRate * dt;
    while (emitDebt_ >= 1) {
      Spawn(emitter_);
      emitDebt_ -= 1;
    }
  }
  // Held at zero so that a long step with strong drag stops particles instead of reversing them.
  double keep = std::max(0.0, 1 - settings_.drag * dt);
  for (auto& p : particles_) {
    p.vel = (p.vel + settings_.gravity * dt) * keep;
    p.pos = p.pos + p.vel * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::Draw(Renderer& r, const Texture* texture, const Camera* camera) const {
  if (particles_.empty()) return;
  std::shared_ptr<Texture> dot;
  if (!texture) {
    dot = GeneratedArt::SoftDot(r);
    texture = dot.get();
  }
  double scale = camera ? camera->PixelsPerUnit() : 1;
  std::vector<Vertex> v;
  v.reserve(particles_.size() * 6);
  for (const auto& p : particles_) {
    double t = std::clamp(p.age / p.life, 0.0, 1.0);
    double half =
        0.5 * scale * (settings_.startSize + (settings_.endSize - settings_.startSize) * t);
    if (half <= 0.05) continue;
    Color c = Lerp(settings_.startColor, settings_.endColor, t);
    Vec2 at = camera ? camera->WorldToScreen({p.pos.x, 0, p.pos.y}) : p.pos;
    // Quad axes: along the motion (lengthened by stretch) and across it.
    Vec2 vel = camera ? Vec2{p.vel.x, -p.vel.y} : p.vel;
    double speed = vel.Length();
    // A particle at rest has no direction, so its quad lies along x.
    Vec2 along = speed > 1e-9 ? vel / speed : Vec2{1, 0};
    Vec2 across{-along.y, along.x};
    Vec2 u = along * (half * (1 + settings_.stretch * speed)), w = across * half;
    Vertex a{at - u - w, c, {0, 0}}, b{at + u - w, c, {1, 0}};
    Vertex d{at + u + w, c, {1, 1}}, e{at - u + w, c, {0, 1}};
    v.insert(v.end(), {a, b, d, a, d, e});
  }
  // The blend mode is shared by later draws, so it is put back afterwards.
  BlendMode before = r.blendMode();
  r.SetBlendMode(settings_.additive ? BlendMode::Additive : BlendMode::Alpha);
  r.DrawGeometry(texture, v);
  r.SetBlendMode(before);
}

}  // namespace plat
