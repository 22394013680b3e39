/*
 * Places the ring area on the cloth and handles what happens when the balls come to rest.
 * UpdateArea chooses a spot, calls Activate and fades the area in; InArea and OutArea keep the
 * list of rings entered, the latest last. Event_AllBallStop takes that last ring, plays its effect
 * and reward and then raises AreaPlayEnd, or raises it at once when no ring is entered.
 * Event_AreaPlayEnd answers with the next UpdateArea, except in a replay or after a win. Both
 * events are heard only after Activate has run.
 */
#include "tableplay/AreaCtl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "foundation/Tools.h"
#include "leveldata/CheckpointType.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TweenSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/store/Log.h"
#include "tableplay/AreaRingCtl.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/BallCtl.h"
#include "tableplay/BlockCtl.h"
#include "tableplay/BlockMgr.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/PlayView.h"
#include "tableplay/TableCtl.h"

using plat::Vec3;

namespace {

// Drops rings that are gone or destroyed and keeps the order, so back() is still the ring entered
// last. The shared pointers keep the rings alive while a caller loops over them.
std::vector<std::shared_ptr<AreaRingCtl>> Live(const std::vector<std::weak_ptr<AreaRingCtl>>& l) {
  std::vector<std::shared_ptr<AreaRingCtl>> out;
  for (auto& w : l)
    if (auto r = w.lock(); r && !r->destroyed()) out.push_back(std::move(r));
  return out;
}

// Inside the rectangle, bounds included (x from x to x + width, z from y - height to y).
bool Inside(const plat::Rect& r, Vec3 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.z <= r.y && p.z >= r.y - r.height;
}

bool PlayingVideo() {
  GameMgr* mgr = GameMgr::Instance();
  return mgr && mgr->isPlayVideo;
}

const char* RingEventName(int ring) {
  switch (ring) {
    case 0: return "yellow_target_ring_count";
    case 1: return "red_target_ring_count";
    default: return "blue_target_ring_count";
  }
}

}  // namespace

// The rings shrink by one step every 25 levels, ten steps at most. Levels 1 to 25 give 6, 3 and 3;
// level 26 gives 5.9, 2.95 and 2.95; from level 251 on the sizes stay at 5, 2.5 and 2.5.
std::array<float, 3> AreaCtl::RingSizeFor(int level) {
  int a = level <= 250 ? (level - 1) / 25 : 10;
  return {6 - 0.1f * a, 3 - 0.05f * a, 3 - 0.05f * a};
}

// The first size is a full diameter, the others are widths that count on both sides. Sizes 6, 3
// and 3 give 6 for k = 0, 12 for k = 1 and 18 for k = 2; a larger k gives the same as 2.
double AreaCtl::RingDiameter(const std::array<float, 3>& sizes, int k) {
  double d = sizes[0];
  for (int i = 1; i <= std::min(k, 2); ++i) d += 2.0 * sizes[i];
  return d;
}

// Climbs from the direct parent upwards and returns the first TableCtl found, or null when no
// ancestor has one.
std::shared_ptr<TableCtl> AreaCtl::Table() const {
  for (const plat::GameObject* o = gameObject().parent(); o; o = o->parent())
    if (auto* t = o->GetComponent<TableCtl>())
      return std::static_pointer_cast<TableCtl>(const_cast<TableCtl*>(t)->shared_from_this());
  return nullptr;
}

// Stops the old fades before new ones start; otherwise two tweens could write the same value in
// turn.
void AreaCtl::KillTweens() {
  for (auto& t : twList) t.Kill();
  twList.clear();
}

// May be called at every UpdateArea: one flag lets the sizes and the seed be set a single time,
// the other keeps the listeners from being added twice.
void AreaCtl::Activate() {
  if (!sized_) {
    sized_ = true;
    ringSize = RingSizeFor(GameMgr::Checkpoint().ID);
    // The same global seed and level ID give the same series of draws. The cast to uint32_t keeps
    // a negative ID from spreading into the upper half of the number.
    random_.Seed(plat::Random::GlobalSeed(),
                 (uint64_t(0xA4EA) << 32) | uint32_t(GameMgr::Checkpoint().ID));
    for (auto& ring : Live(allAreaRingCtlList)) ring->UpdateSize();
  }
  if (!listening_) {
    listening_ = true;
    EventMgr::Add(GameEvent::AllBallStop, this, &AreaCtl::Event_AllBallStop);
    EventMgr::Add(GameEvent::AreaPlayEnd, this, &AreaCtl::Event_AreaPlayEnd);
  }
}

// The tweens must be killed here because their getters and setters capture this.
void AreaCtl::OnDestroy() {
  if (listening_) {
    EventMgr::Remove(GameEvent::AllBallStop, this, &AreaCtl::Event_AllBallStop);
    EventMgr::Remove(GameEvent::AreaPlayEnd, this, &AreaCtl::Event_AreaPlayEnd);
  }
  listening_ = false;
  KillTweens();
  ClearTestLines();
}

void AreaCtl::UpdateArea(bool isFixedPos, float fixed_x, float fixed_z) {
  // Early normal levels, up to and including HideAreaCheckpoint, have no area; other level types
  // get one whatever their number.
  const ::Checkpoint& level = GameMgr::Checkpoint();
  if (level.CheckpointType == CheckpointType::Normal && level.ID <= LocalDataMgr::HideAreaCheckpoint)
    return;
  if (!PlayingVideo()) PlayView::Get().ReportEvent("target_ring_count", "", "");
  PlayView::Get().PlaySE(SE::circle_pop_up);
  // Rings entered at the old spot are closed and forgotten before the area moves, so they cannot
  // count as the result of the next shot.
  for (auto& ring : Live(intoAreaRingCtlList)) ring->OutAnimation(false);
  intoAreaRingCtlList.clear();
  KillTweens();
  // UpdatePos may find no spot; the area then appears again where it was.
  if (isFixedPos) SetPos({fixed_x, 0, fixed_z});
  else UpdatePos();

  gameObject().SetActive(true);
  Activate();
  // Both values start from 0 for the tweens below; without an engine nothing could raise them, so
  // they jump to their final value.
  cg.alpha = 0;
  rect.scale = 0;
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) {
    cg.alpha = 1;
    rect.scale = 1;
    return;
  }
  twList.push_back(engine->tweens()
                       .Fade(&gameObject(), [this] { return cg.alpha; },
                             [this](double a) { cg.alpha = a; }, 1.0, 0.5)
                       .SetEase(plat::Ease::Linear));
  twList.push_back(engine->tweens()
                       .Float(&gameObject(), [this] { return rect.scale; },
                              [this](double s) { rect.scale = s; }, 1.0, 0.5)
                       .SetEase(plat::Ease::OutBounce));
}

// Draws a line through each ball and the aim point of its nearest pocket and collects the points
// where two lines cross on the cloth, so a chosen spot is in line with two balls and their
// pockets. If there is no crossing it tries a random point in a zone next to the busiest one. Each
// way out without SetPos leaves the area in place.
void AreaCtl::UpdatePos() {
  ClearTestLines();
  GameMgr* mgr = GameMgr::Instance();
  auto table = Table();
  if (!mgr || !table) return;
  const plat::Rect inner = table->tableInSize;
  struct PocketLine {
    Vec3 point, dir;
  };
  std::vector<PocketLine> lines;
  std::vector<Vec3> candidates;
  for (auto& ball : mgr->GetBallCtlList()) {
    Vec3 b = ball->transform().position();
    std::shared_ptr<BallBagCtl> pocket;
    double best = 0;
    for (auto& w : table->ballBagCtlList) {
      auto bag = w.lock();
      if (!bag) continue;
      double d = Vec3::Distance(bag->GetAutoAimPoint(), b);
      // The first pocket is taken without a comparison, so best needs no large starting value; on
      // a tie the earlier pocket stays.
      if (!pocket || d < best) {
        pocket = bag;
        best = d;
      }
    }
    if (!pocket) continue;
    Vec3 aim = pocket->GetAutoAimPoint();
    // The direction points from the pocket to the ball and on past it.
    PocketLine line{b, (b - aim).Normalized()};
    // Comparing with earlier lines alone tests each pair once, up to 6 pairs for 4 balls; the new
    // line is added after the loop so that it is not tested against itself.
    for (const PocketLine& earlier : lines) {
      Vec3 at;
      if (Tools::LineLineIntersection(at, line.point, line.dir, earlier.point, earlier.dir) &&
          Inside(inner, at))
        candidates.push_back(at);
    }
    lines.push_back(line);
    // The drawn line reaches past the ball at one end and past the pocket at the other.
    if (OpenTest) DrawTestLine(b + line.dir * kTestLineReach, aim - line.dir * kTestLineReach);
  }
  if (!candidates.empty()) {
    // A point where three lines meet is in the list three times and so has a greater chance of
    // being drawn.
    int i = random_.Range(0, static_cast<int>(candidates.size()));
    Vec3 at = candidates[i];
    SetPos({at.x, 0, at.z});
    return;
  }
  // No pair of pocket lines crosses on the cloth: a random spot next to the busiest zone.
  BlockMgr* blocks = BlockMgr::Instance();
  BlockCtl* busiest = blocks ? blocks->GetMaxCountBlock() : nullptr;
  if (!busiest) return;
  std::vector<std::shared_ptr<BlockCtl>> near;
  for (auto& w : busiest->nearBlockList)
    if (auto z = w.lock(); z && !z->destroyed()) near.push_back(std::move(z));
  if (near.empty()) return;
  auto zone = near[random_.Range(0, static_cast<int>(near.size()))];
  Vec3 c = zone->transform().position();
  // The zone is treated as a box centred on its position, with its local scale as the full side
  // lengths.
  Vec3 half = zone->transform().localScale() * 0.5;
  // A zone may reach beyond the inner table, so points outside it are thrown away and drawn again,
  // up to kFallbackTries times.
  for (int i = 0; i < kFallbackTries; ++i) {
    Vec3 p{random_.Range(c.x - half.x, c.x + half.x), 0, random_.Range(c.z - half.z, c.z + half.z)};
    if (Inside(inner, p)) {
      SetPos(p);
      return;
    }
  }
  plat::Log::Info("AreaCtl: no free spot found near the busiest zone; the area stays put");
}

void AreaCtl::ClearTestLines() {
  for (auto& w : lineList)
    if (auto line = w.lock(); line && !line->destroying()) line->scene().Destroy(line.get());
  lineList.clear();
}

void AreaCtl::DrawTestLine(Vec3 from, Vec3 to) {
  plat::GameObject* go = scene().CreateObject("AreaTestLine", &gameObject());
  auto* line = go->AddComponent<plat::LineRenderer>();
  line->SetLine(from, to);
  line->width = 0.08;
  line->startColor = line->endColor = {1, 0.3f, 0.9f, 0.9f};
  line->sortingOrder = 8;
  lineList.push_back(go->handle());
}

// The list works like a stack: the ring entered last is the one shown as active, and the one
// before it is animated out but stays listed so that OutArea can return to it.
void AreaCtl::InArea(AreaRingCtl* ring) {
  if (!ring) return;
  auto rings = Live(intoAreaRingCtlList);
  if (!rings.empty()) rings.back()->OutAnimation(true);
  intoAreaRingCtlList.push_back(std::static_pointer_cast<AreaRingCtl>(ring->shared_from_this()));
  ring->InAnimation();
}

void AreaCtl::OutArea(AreaRingCtl* ring) {
  auto it = std::find_if(intoAreaRingCtlList.begin(), intoAreaRingCtlList.end(),
                         [ring](const std::weak_ptr<AreaRingCtl>& w) { return w.lock().get() == ring; });
  // A ring that is not listed, for example because UpdateArea has cleared the list meanwhile, is
  // ignored.
  if (it == intoAreaRingCtlList.end()) return;
  intoAreaRingCtlList.erase(it);
  ring->OutAnimation(true);
  // After entering A and then B, leaving B makes A the active ring again.
  auto rings = Live(intoAreaRingCtlList);
  if (!rings.empty()) rings.back()->InAnimation();
}

// Returns -1 when no ring is entered.
int AreaCtl::CurrentRing() const {
  auto rings = Live(intoAreaRingCtlList);
  return rings.empty() ? -1 : rings.back()->ringIndex;
}

Vec3 AreaCtl::GetPos() const { return transform().position(); }

void AreaCtl::SetPos(Vec3 pos) { transform().SetPosition(pos); }

void AreaCtl::OpenBreathingLamp() {
  for (auto& ring : Live(allAreaRingCtlList)) ring->OpenBreathingLamp();
}

void AreaCtl::CloseBreathingLamp() {
  for (auto& ring : Live(allAreaRingCtlList)) ring->CloseBreathingLamp();
}

// The flag changes when the fade starts, not when it ends, so repeated calls do not start a second
// fade.
void AreaCtl::RingBrightAnimaiton() {
  if (isBright) return;
  isBright = true;
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) {
    highlightRing.alpha = 1;
    return;
  }
  twList.push_back(engine->tweens().Fade(
      &gameObject(), [this] { return highlightRing.alpha; },
      [this](double a) { highlightRing.alpha = a; }, 1.0, 0.5));
}

void AreaCtl::RingDarkAnimaiton() {
  if (!isBright) return;
  isBright = false;
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) {
    highlightRing.alpha = 0;
    return;
  }
  twList.push_back(engine->tweens()
                       .Fade(&gameObject(), [this] { return highlightRing.alpha; },
                             [this](double a) { highlightRing.alpha = a; }, 0.0, 1.5)
                       .SetEase(plat::Ease::Linear));
}

void AreaCtl::PointerPressed() { pointerPressed_ = true; }

void AreaCtl::Update() {
  // The press is taken and reset on every update, so one made while the ring is dark or a window
  // is open is dropped and does not act later.
  bool pressed = std::exchange(pointerPressed_, false);
  if (isBright && pressed && !PlayView::Get().TopWindowOpen()) RingDarkAnimaiton();
}

// AreaWait is raised before the effect and AreaPlayEnd from the effect's callback, so the next
// area does not appear while the effect is still playing.
void AreaCtl::Event_AllBallStop(const EventPayload&) {
  auto rings = Live(intoAreaRingCtlList);
  if (rings.empty()) {
    EventMgr::Tigger(GameEvent::AreaPlayEnd);
    return;
  }
  auto ring = rings.back();
  const int index = ring->ringIndex;
  EventMgr::Tigger(GameEvent::AreaWait, int32_t(index));
  ring->Luminescence();
  if (!PlayingVideo()) PlayView::Get().ReportEvent(RingEventName(index), "", "");
  GameMgr* mgr = GameMgr::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  // The effect plays at the main ball, or at the area itself without one, and is raised to height
  // 1 above the cloth.
  Vec3 at = main ? main->transform().position() : GetPos();
  at.y = 1;
  std::weak_ptr<plat::GameObject> self = gameObject().handle();
  PlayView::Get().PlayAreaRing(index, at, [self] {
    // The level may have been left while the effect played: nothing to close then.
    auto obj = self.lock();
    if (!obj || obj->destroyed() || obj->destroying()) return;
    EventMgr::Tigger(GameEvent::AreaPlayEnd);
  });
  PlayView::Get().ShowAreaReward(LocalDataMgr::GetAreaBaseReward(GameMgr::Checkpoint().ID, index), at);
}

void AreaCtl::Event_AreaPlayEnd(const EventPayload&) {
  GameMgr* mgr = GameMgr::Instance();
  // After a win or during a replay no new area is chosen here.
  if (!mgr || mgr->isPlayVideo || mgr->Win) return;
  UpdateArea(false, 0, 0);
}

plat::Rect AreaCtl::ClothScreenRect(const plat::Camera& camera) const {
  auto table = Table();
  plat::Rect in = table ? table->tableInSize : plat::Rect{};
  // The table's inner rectangle is widened by one ball radius on each side before it is converted.
  const double r = LocalDataMgr::BallRadius;
  plat::Vec2 a = camera.WorldToScreen({in.x - r, 0, in.y + r});
  plat::Vec2 b = camera.WorldToScreen({in.x + in.width + r, 0, in.y - in.height - r});
  // The minimum and the absolute difference give a proper rectangle whichever way the screen axes
  // run: y values of 100 and 700 give a top of 100 and a height of 600 in either order.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void AreaCtl::Draw(plat::Renderer& renderer, const plat::Camera& camera) {
  if (highlightRing.alpha <= 0 || rect.size <= 0 || cg.alpha <= 0) return;
  // Includes the area's own scale, so the highlight grows together with the pop-up animation.
  const double ppu = camera.PixelsPerUnit() * rect.scale;
  plat::Vec2 c = camera.WorldToScreen(GetPos());
  plat::Rect clip = ClothScreenRect(camera);
  // The clip keeps the ring from being drawn over the table's surroundings and must be taken off
  // again below, or later drawing would be cut as well.
  renderer.SetClipRect(&clip);
  plat::Color gold{1, 0.9f, 0.45f, static_cast<float>(0.9 * highlightRing.alpha * cg.alpha)};
  // The ring lies just outside the area: a size of 12 gives a radius of 6.3 units before scaling.
  renderer.DrawCircle(c, (rect.size / 2 + 0.3) * ppu, 0.25 * ppu, gold);
  renderer.SetClipRect(nullptr);
}
