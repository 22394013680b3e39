/*
 * Derives a light's whole look from its age: Update advances it, Progress turns it into a fraction
 * of the run, and Radius and Opacity feed Draw from that.
 */
#include "presentation/EffectRing.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

double EffectRing::Progress() const {
  double t = age_ - delay;
  // A negative result makes Opacity 0; the duration test also prevents a division by zero.
  if (t < 0 || duration <= 0) return -1;
  // With repeat 2 and duration 0.6, t = 2.3 wraps to 0.3, giving progress 0.5.
  if (repeat > 0) t = std::fmod(t, repeat);
  return t / duration;
}

double EffectRing::Radius() const {
  double p = std::clamp(Progress(), 0.0, 1.0);
  // Halfway through, e is already 0.875.
  double e = 1 - (1 - p) * (1 - p) * (1 - p);  // out-cubic: fast start, gentle end
  return startRadius + (endRadius - startRadius) * e;
}

double EffectRing::Opacity() const {
  double p = Progress();
  if (p < 0 || p > 1) return 0;
  // Squared fade: halfway through, a quarter of color.a is left.
  return color.a * (1 - p) * (1 - p);
}

void EffectRing::Update() { age_ += plat::Time::deltaTime(); }

void EffectRing::Draw(plat::Renderer& r, const plat::Camera& cam) {
  double a = Opacity();
  if (a <= 0.003) return;
  plat::Vec2 c = cam.WorldToScreen(transform().position());
  double ppu = cam.PixelsPerUnit(), rad = Radius() * ppu;
  const bool kept = r.keepPictures();
  // Without kept pictures the shapes are drawn directly, so the ring's texture is given up.
  if (!kept) light_.Release();
  plat::BlendMode old = r.blendMode();
  r.SetBlendMode(plat::BlendMode::Additive);
  plat::Color col{color.r, color.g, color.b, float(a)};
  plat::Color none{color.r, color.g, color.b, 0};
  if (width <= 0) {
    if (kept)
      light_.DrawDisc(r, c, rad, col, col.a);
    else
      r.FillRadial(c, rad, col, none);
  } else {
    // At least one pixel wide, however far the camera zooms out.
    double w = std::max(1.0, width * ppu);
    // A wide faint halo under a sharp bright stroke reads as a glowing ring.
    const std::pair<double, float> strokes[3] = {
        {w * 3.5, col.a * 0.25f}, {w * 1.8, col.a * 0.45f}, {w, col.a}};
    if (kept) {
      std::vector<plat::RingLight::Band> bands;
      for (auto [sw, op] : strokes)
        bands.push_back({std::max(0.0, rad - sw * 0.5), rad + sw * 0.5, op});
      light_.DrawRings(r, c, bands, col);
    } else {
      for (auto [sw, op] : strokes) r.DrawCircle(c, rad, sw, {col.r, col.g, col.b, op});
    }
  }
  // Restores the caller's blend mode for whatever is drawn next.
  r.SetBlendMode(old);
}
