/*
 * One ring of the landing area is run here. Update opens or closes its zone from the latest round
 * and the drop flag, FixedUpdate compares the cue ball with the zone and reports changes to the
 * area, and Draw paints the result. Events set and clear the flag between shots. Colours and
 * opacities are plain fields that tweens and the pulse write and Draw reads. UpdateSize has to run
 * before the ring can show, because Draw skips a ring whose size is still 0.
 */
#include "tableplay/AreaRingCtl.h"

#include <algorithm>
#include <cmath>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TweenSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "scoring/RoundMgr.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"

using plat::Color;
using plat::Vec3;

namespace {

Color Mix(Color a, Color b, double t) {
  auto f = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
  return {f(a.r, b.r), f(a.g, b.g), f(a.b, b.b), f(a.a, b.a)};
}

// Clamped because Draw multiplies several opacities into `a` and the result must stay a valid
// alpha.
Color WithAlpha(Color c, double a) {
  c.a = static_cast<float>(std::clamp(a, 0.0, 1.0));
  return c;
}

}  // namespace

// Draw also takes its edge and glow colours from here, so a change shows even while the cue ball
// is outside.
Color AreaRingCtl::InColor(int ringIndex) {
  switch (ringIndex) {
    case 0: return {1, 1, 0, 0.6f};
    case 1: return {1, 0, 0, 0.6f};
    default: return {0, 1, 1, 0.6f};
  }
}

Color AreaRingCtl::RestColor(int ringIndex) {
  // Yellow, red and blue like the rewards they stand for, faint enough to read the cloth.
  switch (ringIndex) {
    case 0: return {1.0f, 0.86f, 0.3f, 0.30f};
    case 1: return {1.0f, 0.42f, 0.38f, 0.24f};
    default: return {0.36f, 0.78f, 1.0f, 0.20f};
  }
}

AreaRingCtl::AreaRingCtl(int32_t index) : ringIndex(index) {
  ringImage = RestColor(ringIndex);
  oldColor = ringImage;
  sortingOrder = 5 - ringIndex;  // outer bands first, the inner disc on top
}

// Null also for an area that is marked destroyed but still held in memory, so callers need only
// one check.
std::shared_ptr<AreaCtl> AreaRingCtl::Area() const {
  auto a = areaCtl.lock();
  return a && !a->destroyed() ? a : nullptr;
}

// Half the outer diameter of the next ring inward, so neighbouring bands meet without a gap.
double AreaRingCtl::InnerRadius() const {
  auto area = Area();
  if (!area || ringIndex == 0) return 0;
  return AreaCtl::RingDiameter(area->ringSize, ringIndex - 1) / 2;
}

void AreaRingCtl::UpdateSize() {
  auto area = Area();
  if (!area) return;
  rect = AreaCtl::RingDiameter(area->ringSize, ringIndex);
  // The zone is the full disc out to the outer edge, not just the band: a ball in the inner disc
  // is in the outer rings' zones as well.
  sphereCollider.radius = rect / 2;
  if (ringIndex == 2) area->rect.size = rect;
}

// Glow fades share `twList` with the colour tweens, so a colour change through InAnimation or
// OutAnimation ends them too.
void AreaRingCtl::KillTweens() {
  for (auto& t : twList) t.Kill();
  twList.clear();
}

// With no engine, or with no duration, the colour is set at once; OutAnimation(false) relies on
// this by passing 0 seconds.
void AreaRingCtl::TweenColor(Color to, double seconds) {
  plat::Engine* engine = plat::Engine::Current();
  if (!engine || seconds <= 0) {
    ringImage = to;
    return;
  }
  Color from = ringImage;
  // The progress lives on the heap because the getter and setter share it after this method has
  // returned.
  auto k = std::make_shared<double>(0);
  twList.push_back(engine->tweens()
                       .Float(&gameObject(), [k] { return *k; },
                              [this, k, from, to](double v) {
                                *k = v;
                                // Blends from the fixed start colour, not the current one, which
                                // keeps the change linear: ring 0 going from alpha 0.30 to 0.6 is
                                // at 0.45 when v is 0.5.
                                ringImage = Mix(from, to, v);
                              },
                              1.0, seconds)
                       .SetEase(plat::Ease::Linear));
}

void AreaRingCtl::InAnimation() {
  KillTweens();
  TweenColor(InColor(ringIndex), 0.2);
}

void AreaRingCtl::OutAnimation(bool animation) {
  KillTweens();
  TweenColor(oldColor, animation ? 0.2 : 0);
}

void AreaRingCtl::Luminescence() {
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) {
    highlightImage = 1;
    return;
  }
  twList.push_back(engine->tweens().Fade(
      &gameObject(), [this] { return highlightImage; }, [this](double a) { highlightImage = a; },
      1.0, 0.5));
}

void AreaRingCtl::CancelLuminescence() { highlightImage = 0; }

void AreaRingCtl::OpenBreathingLamp() {
  openBreathingLamp = true;
  breathingLampTime = 0;
}

// The pulse overwrites the alpha of `ringImage`, so the colour has to be put back from `oldColor`.
void AreaRingCtl::CloseBreathingLamp() {
  openBreathingLamp = false;
  ringImage = oldColor;
}

void AreaRingCtl::RingBrightAnimaiton() {
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) {
    highlightImage2 = 0.6;
    return;
  }
  twList.push_back(engine->tweens().Fade(
      &gameObject(), [this] { return highlightImage2; },
      [this](double a) { highlightImage2 = a; }, 0.6, 0.5));
}

void AreaRingCtl::RingDarkAnimaiton() {
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) {
    highlightImage2 = 0;
    return;
  }
  twList.push_back(engine->tweens()
                       .Fade(&gameObject(), [this] { return highlightImage2; },
                             [this](double a) { highlightImage2 = a; }, 0.0, 2.0)
                       .SetEase(plat::Ease::Linear));
}

// The zone opens once a target ball has dropped and the latest round is a legal one. With no round
// at all it keeps its state.
void AreaRingCtl::Update() {
  RoundMgr* rounds = RoundMgr::Instance();
  auto lately = rounds ? rounds->GetLatelyRound() : nullptr;
  if (lately) {
    if (isTargetBallDrop && lately->LegalBatting) {
      sphereCollider.enabled = true;
    } else {
      sphereCollider.enabled = false;
      // Forgetting the ball lets the next opening report it as a fresh entry. This branch runs
      // every frame while the zone is closed, so OutArea is also called for a ring the ball never
      // entered.
      inside_ = false;
      if (auto area = Area()) area->OutArea(this);
    }
  }
  if (openBreathingLamp) {
    breathingLampTime += 1.5 * plat::Time::deltaTime();
    // The absolute sine keeps the alpha between 0.05 and 0.45. At 1.5 radians a second one pulse
    // lasts about 2.1 s.
    ringImage.a = static_cast<float>(std::abs(std::sin(breathingLampTime)) * 0.4 + 0.05);
  }
}

void AreaRingCtl::FixedUpdate() {
  auto area = Area();
  GameMgr* mgr = GameMgr::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  // Stays false when the zone is off or the cue ball is missing or inactive, so a ball that
  // disappears inside the ring counts as leaving it.
  bool now = false;
  if (area && sphereCollider.enabled && main && main->gameObject().activeInHierarchy()) {
    Vec3 c = area->GetPos();
    Vec3 b = main->transform().position();
    // Height is ignored. The ball's edge is enough: with a zone radius of 3 it is inside while its
    // centre is closer than 3 plus the ball radius.
    now = std::hypot(b.x - c.x, b.z - c.z) < sphereCollider.radius + LocalDataMgr::BallRadius;
  }
  // Only a change goes on to the area, giving one notice per entry or exit from here.
  if (now == inside_) return;
  inside_ = now;
  if (!area) return;
  if (now) area->InArea(this);
  else area->OutArea(this);
}

// `listening_` keeps a repeated enable from registering the handlers twice.
void AreaRingCtl::OnEnable() {
  if (listening_) return;
  EventMgr::Add(GameEvent::AreaPlayEnd, this, &AreaRingCtl::Event_AreaPlayEnd);
  EventMgr::Add(GameEvent::TargetBallDrop, this, &AreaRingCtl::Event_TargetBallDrop);
  listening_ = true;
}

void AreaRingCtl::OnDisable() {
  if (!listening_) return;
  EventMgr::Remove(GameEvent::AreaPlayEnd, this, &AreaRingCtl::Event_AreaPlayEnd);
  EventMgr::Remove(GameEvent::TargetBallDrop, this, &AreaRingCtl::Event_TargetBallDrop);
  listening_ = false;
}

// OnDisable does nothing if it has already run. The tweens must go as well, since their callbacks
// write to this object.
void AreaRingCtl::OnDestroy() {
  OnDisable();
  KillTweens();
}

void AreaRingCtl::Event_TargetBallDrop(const EventPayload&) { isTargetBallDrop = true; }

// Clearing the flag makes the next Update close the zone, ready for the next shot.
void AreaRingCtl::Event_AreaPlayEnd(const EventPayload&) {
  isTargetBallDrop = false;
  CancelLuminescence();
}

void AreaRingCtl::Draw(plat::Renderer& renderer, const plat::Camera& camera) {
  auto area = Area();
  if (!area || rect <= 0) return;
  const double alpha = area->cg.alpha;
  const double scale = area->rect.scale;
  if (alpha <= 0 || scale <= 0) return;
  // The area's scale changes only the picture; the zone radius in FixedUpdate is not scaled.
  const double ppu = camera.PixelsPerUnit() * scale;
  const plat::Vec2 c = camera.WorldToScreen(area->GetPos());
  const double r0 = InnerRadius() * ppu, r1 = rect / 2 * ppu;
  plat::Rect clip = area->ClothScreenRect(camera);
  renderer.SetClipRect(&clip);
  auto band = [&](double inner, double outer, Color col) {
    // A band is one thick stroke along its middle: edges at 60 and 120 pixels give a circle of
    // radius 90 and width 60.
    if (inner <= 0) renderer.FillCircle(c, outer, col);
    else renderer.DrawCircle(c, (inner + outer) / 2, outer - inner, col);
  };
  band(r0, r1, WithAlpha(ringImage, ringImage.a * alpha));
  // A fine edge keeps the ring readable on every cloth.
  Color edge = InColor(ringIndex);
  // The stroke is centred 0.04 inside the rim and is 0.08 wide, so it ends exactly at the outer
  // edge.
  renderer.DrawCircle(c, r1 - 0.04 * ppu, 0.08 * ppu, WithAlpha(edge, 0.55 * alpha));
  if (highlightImage > 0) {
    Color glow = Mix(InColor(ringIndex), Color::White(), 0.35);
    band(r0, r1, WithAlpha(glow, 0.45 * highlightImage * alpha));
    renderer.DrawCircle(c, r1, 0.35 * ppu, WithAlpha(glow, 0.8 * highlightImage * alpha));
  }
  // This stroke starts at the outer edge and reaches 0.3 units beyond it, outside the band.
  if (highlightImage2 > 0)
    renderer.DrawCircle(c, r1 + 0.15 * ppu, 0.3 * ppu,
                        WithAlpha(Color::White(), highlightImage2 * alpha));
  // Without this reset, whatever is drawn next would still be clipped to the cloth.
  renderer.SetClipRect(nullptr);
}
