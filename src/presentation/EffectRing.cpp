#include "presentation/EffectRing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

double EffectRing::Progress() const {
  double t = age_ - delay;
  if (t < 0 || duration <= 0) return -1;
  if (repeat > 0) t = std::fmod(t, repeat);
  return t / duration;
}

double EffectRing::Radius() const {
  double p = std::clamp(Progress(), 0.0, 1.0);
  double e = 1 - (1 - p) * (1 - p) * (1 - p);  // out-cubic: fast start, gentle end
  return startRadius + (endRadius - startRadius) * e;
}

double EffectRing::Opacity() const {
  double p = Progress();
  if (p < 0 || p > 1) return 0;
  return color.a * (1 - p) * (1 - p);
}

void EffectRing::Update() { age_ += plat::Time::deltaTime(); }

void EffectRing::Draw(plat::Renderer& r, const plat::Camera& cam) {
  double a = Opacity();
  if (a <= 0.003) return;
  plat::Vec2 c = cam.WorldToScreen(transform().position());
  double ppu = cam.PixelsPerUnit(), rad = Radius() * ppu;
  plat::BlendMode old = r.blendMode();
  r.SetBlendMode(plat::BlendMode::Additive);
  plat::Color col{color.r, color.g, color.b, float(a)};
  plat::Color none{color.r, color.g, color.b, 0};
  if (width <= 0) {
    r.FillRadial(c, rad, col, none);
  } else {
    double w = std::max(1.0, width * ppu);
    // A wide faint halo under a sharp bright stroke reads as a glowing ring.
    r.DrawCircle(c, rad, w * 3.5, {col.r, col.g, col.b, col.a * 0.25f});
    r.DrawCircle(c, rad, w * 1.8, {col.r, col.g, col.b, col.a * 0.45f});
    r.DrawCircle(c, rad, w, col);
  }
  r.SetBlendMode(old);
}
