/*
 * Turns drags and taps into a shot direction, shows what that direction would hit, and fires the
 * shot. Touch callbacks end in SetPowDire, which stores a flat unit vector in powDire and calls
 * UpdateAimLine; that places the cue image, sweeps a ball-sized sphere along powDire and draws the
 * lines and ghost ball from the hit. Pow uses the same powDire and aimingPoint for its impulse and
 * then sends the Pow event, whose handler here hides the aim. AreaPlayEnd brings the aim back
 * unless the game is won. Visuals are weak pointers locked at each use, so the geometry also works
 * without them.
 */
#include "aiming/ClubsCtl.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneCached.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Log.h"
#include "platform/ui/RectTransform.h"
#include "progress/UserDataMgr.h"
#include "scoring/RoundMgr.h"
#include "tableplay/BallCtlBase.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/MainCamera.h"
#include "tableplay/PlayView.h"
#include "tableplay/PowParameter.h"

using plat::Vec2;
using plat::Vec3;

namespace {

// Angle in degrees between a direction and world forward (0, 0, 1).
double AngleToForward(Vec3 d) {
  // A direction of almost no length counts as forward, which avoids dividing by zero. The clamp
  // keeps rounding from pushing the cosine past 1, where acos would return NaN.
  double len = d.Length();
  if (len < 1e-12) return 0;
  double c = std::clamp(d.z / len, -1.0, 1.0);
  return std::acos(c) * 180.0 / M_PI;
}

std::shared_ptr<ClubsCtl::Line> Lock(const std::weak_ptr<ClubsCtl::Line>& w) { return w.lock(); }

// True when the object or one of its parents carries the tag.
bool Tagged(const plat::GameObject* o, const std::string& tag) {
  for (; o; o = o->parent())
    if (o->tag() == tag) return true;
  return false;
}

}  // namespace

ClubsCtl* ClubsCtl::Instance() {
  static plat::SceneCached<ClubsCtl> cache(kPath);
  return cache.Get();
}

uint32_t ClubsCtl::AimLayerMask() {
  return ~((1u << LayerMgr::Tigger) | (1u << LayerMgr::TableBottom) | (1u << LayerMgr::Tube));
}

Vec3 ClubsCtl::RotateVer(Vec3 dir, double angle) {
  return plat::Quat::AxisAngle(Vec3::Up(), angle * M_PI / 180.0).Rotate(dir);
}

double ClubsCtl::TruncatePower(double powValue) {
  // Scaled in single precision, as the power bar delivers it, so 0.29 stays 29 hundredths.
  float scaled = static_cast<float>(powValue) * 100.0f;
  // The cast drops the fraction: 0.299 becomes 29.9, then 29, and 0.29 is returned.
  return static_cast<int>(scaled) / 100.0;
}

// The limits are exclusive: 0.124 gives hit_01, 0.125 gives hit_02, and 0.875 or more keeps the
// default 8. The cast at the end needs hit_01 to hit_08 to be consecutive in SE.
SE ClubsCtl::HitSound(double p) {
  int n = 8;
  const double limits[] = {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875};
  for (int i = 0; i < 7; ++i)
    if (p < limits[i]) {
      n = i + 1;
      break;
    }
  return static_cast<SE>(int(SE::hit_01) + n - 1);
}

// acos gives no side, so the sign comes from x: (0, 0, 1) gives 0, (-1, 0, 0) gives 90 and (1, 0,
// 0) gives -90.
double ClubsCtl::ClubsAngle(Vec3 dire) {
  double a = AngleToForward(dire);
  return dire.x <= 0 ? a : -a;
}

double ClubsCtl::DragYaw(Vec3 dire, Vec2 touch, Vec2 holder, bool aimBall) {
  // Screen y grows downward: the vertical delta is turned to point up, and a touch below the
  // cue ball has the larger y. Turning then works like a wheel around the ball.
  double dx = dire.x / 10, dy = -dire.y / 10;
  // Example: a move of (20, 5) with the touch below and right of the holder starts as dx 2, dy
  // -0.5, and both signs flip to -2 and 0.5. The larger size wins, so the yaw is -2 degrees, or
  // -0.2 when aiming at a ball. A tie goes to dy.
  if (touch.y > holder.y) dx = -dx;
  if (touch.x > holder.x) dy = -dy;
  double k = aimBall ? 0.1 : 1;
  return std::abs(dx) > std::abs(dy) ? dx * k : dy * k;
}

// Each handler added here is removed in OnDestroy with the same event and method; keep the two
// lists in step, since the subscriptions refer to this object.
void ClubsCtl::Awake() {
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &ClubsCtl::Event_ClearCheckpoint);
  EventMgr::Add(GameEvent::Pow, this, &ClubsCtl::Event_Pow);
  EventMgr::Add(GameEvent::AreaPlayEnd, this, &ClubsCtl::Event_AreaPlayEnd);
  EventMgr::Add(GameEvent::UO_UseLengtheningLine, this, &ClubsCtl::Event_UseLengtheningLine);
  EventMgr::Add(GameEvent::UO_SelectClubs, this, &ClubsCtl::Event_SelectClubs);
}

void ClubsCtl::OnEnable() { UpdateUI_ClubsSprite(); }

void ClubsCtl::OnDestroy() {
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &ClubsCtl::Event_ClearCheckpoint);
  EventMgr::Remove(GameEvent::Pow, this, &ClubsCtl::Event_Pow);
  EventMgr::Remove(GameEvent::AreaPlayEnd, this, &ClubsCtl::Event_AreaPlayEnd);
  EventMgr::Remove(GameEvent::UO_UseLengtheningLine, this, &ClubsCtl::Event_UseLengtheningLine);
  EventMgr::Remove(GameEvent::UO_SelectClubs, this, &ClubsCtl::Event_SelectClubs);
}

bool ClubsCtl::UpdateAimLine() {
  GameMgr* mgr = GameMgr::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  if (!main || !main->gameObject().activeInHierarchy()) return false;
  Vec3 c = main->rgd ? main->rgd->position() : main->transform().position();
  // The cue is placed before the cast, so it follows powDire even when the cast hits nothing.
  UpdateClubs(c);
  // The red look of an earlier illegal aim is cleared first; the illegal branch at the end sets it
  // again if it still applies.
  auxiliarySphereColor = plat::Color::White();
  auto line = Lock(aimLineCtl);
  auto incidence = Lock(auxiliaryLine_incidence);
  if (line) line->ResetColors();
  if (incidence) incidence->ResetColors();
  aimIllegal = false;
  auto hit = main->scene().System<plat::PhysicsWorld>().SphereCast(
      c, LocalDataMgr::BallRadius, powDire, 100, AimLayerMask());
  if (!hit) return true;
  // The hit distance is how far the sphere's centre travels, so this is the cue ball's centre at
  // first contact. It relies on powDire having length 1.
  Vec3 ghost = c + powDire * hit->distance;
  // About 0.45 units (1 / 2.2) are cut from both ends, so the line starts and stops short of the
  // two ball centres.
  if (line) line->SetPos(c + powDire / 2.2, ghost - powDire / 2.2, -1);
  ShowAuxiliary_Sphere(ghost);
  // A cushion or other non-ball is a legal aim, but there is no struck ball whose path could be
  // drawn.
  if (!hit->gameObject || hit->gameObject->tag() != TagMgr::Ball) {
    if (incidence) incidence->SetActive(false);
    isAimBall = false;
    return true;
  }
  isAimBall = true;
  auto* ball = hit->gameObject->GetComponent<BallCtlBase>();
  BallType target = RoundMgr::Instance() ? RoundMgr::Instance()->GetTargetBallType()
                                         : BallType::None;
  // A ball is refused only when its type is known, a target type is set and the two differ.
  bool legal = !ball || target == BallType::None || ball->Ball.Type == target;
  if (legal) {
    if (incidence && ball && (!line || line->IsActive())) {
      plat::Color col = LocalDataMgr::GetBallColor(ball->Ball.Type, ball->Ball.Color);
      plat::Color clear = col;
      clear.a = 0;
      // The line starts in the struck ball's colour and fades to the same colour at zero alpha.
      incidence->SetColors(col, clear);
      incidence->SetActive(true);
      Vec3 t = ball->rgd ? ball->rgd->position() : ball->transform().position();
      // The struck ball is pushed along the line from the ghost ball's centre through its own, so
      // this direction is its predicted path. The line begins 1.48 units from the ghost's centre
      // and ends `reach` beyond the struck ball's centre.
      Vec3 d = (t - ghost).Normalized();
      double reach = LocalDataMgr::GetAuxiliaryLineMaxDistance() + LocalDataMgr::BallRadius;
      incidence->SetPos(ghost + d * 1.48, t + d * reach, -1);
    }
    return true;
  }
  aimIllegal = true;
  auxiliarySphereColor = plat::Color{1, 0, 0, 1};
  if (line) line->SetColors(kIllegalLineColor, kIllegalLineColor);
  if (incidence) incidence->SetActive(false);
  // The curve belongs to an earlier legal aim. Returning false then keeps SetPowDire from asking
  // for a new one.
  view->HideBendLine();
  return false;
}

void ClubsCtl::SetPowDire(Vec3 dire, bool isPoint) {
  if (isPoint) {
    GameMgr* mgr = GameMgr::Instance();
    auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
    if (!main) {
      plat::Log::Warning("ClubsCtl.SetPowDire: no cue ball to aim from; direction kept");
      return;
    }
    Vec3 c = main->transform().position();
    dire = dire - c;
  }
  // Height is dropped before normalizing, so powDire stays on the table plane at full length. A
  // tap exactly over the ball's centre leaves no direction, and the old one is kept.
  dire.y = 0;
  Vec3 unit = dire.Normalized();
  if (unit == Vec3::Zero()) {
    plat::Log::Warning("ClubsCtl.SetPowDire: zero direction ignored");
    return;
  }
  powDire = unit;
  if (UpdateAimLine()) view->SimulatePath(-1);
}

Vec3 ClubsCtl::GetHitBallPoint() const {
  GameMgr* mgr = GameMgr::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  Vec3 c = main ? (main->rgd ? main->rgd->position() : main->transform().position())
                : Vec3::Zero();
  // The sideways axis is the shot direction turned a quarter turn about up, so aimingPoint.x stays
  // across the shot whichever way the cue points. Without a cue ball the offsets count from the
  // world origin.
  Vec3 side = RotateVer(powDire, 90).Normalized();
  return c + Vec3{0, aimingPoint.y, 0} + side * aimingPoint.x;
}

void ClubsCtl::Pow(double powValue) {
  GameMgr* mgr = GameMgr::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  if (!main || !main->rgd) {
    plat::Log::Error("ClubsCtl.Pow: no cue ball on the table; the shot is not fired");
    return;
  }
  // The truncated power drives the impulse, the sound and the event's parameter alike, so what is
  // reported matches what was fired.
  double p = TruncatePower(powValue);
  // A replay must strike with the recorded cue, because the cue's Pow changes the impulse.
  int32_t cue = mgr->isPlayVideo ? videoClubsID : UserDataMgr::UserData().NowClubs;
  mgr->RestTable();
  main->rgd->AddForceAtPosition(ShotImpulse(p, cue), StrikePoint(), plat::ForceMode::Impulse);
  auto parameter = std::make_shared<PowParameter>();
  parameter->PowDire = powDire;
  parameter->PowValue = p;
  parameter->AimingPoint = aimingPoint;
  PlayView::Get().PlaySE(HitSound(p));
  EventMgr::Tigger<GameEvent::Pow>(parameter);
}

Vec3 ClubsCtl::ShotImpulse(double p, int32_t clubsId) const {
  auto clubsConfig = LocalDataMgr::GetClubsConfig(clubsId);
  // Linear in p: a cue with Pow 2 gives (3 + ClubsMaxPow) * p, so p 0.5 gives half the full
  // impulse.
  Vec3 impulse = powDire * ((clubsConfig.Pow * 1.5 + LocalDataMgr::ClubsMaxPow) * p);
  impulse.y = 0;
  return impulse;
}

Vec3 ClubsCtl::StrikePoint() const { return GetHitBallPoint() - Vec3{0, 0.032, 0}; }

void ClubsCtl::UpdateClubs(Vec3 worldPos) {
  auto holder = clubs.lock();
  MainCamera* cam = MainCamera::Instance();
  if (!holder || !cam) return;
  holderScreen_ = cam->camera.WorldToScreen(worldPos);
  holderWorld_ = worldPos;
  holderPlaced_ = true;
  // The clip is the holder's parent, so it has to be resized before the parent's mapping and
  // rectangle are read below.
  FitClubsClip(cam->camera);
  // The holder is anchored at a point of its parent; its anchored position is the pivot's
  // offset from that point in the parent's units.
  if (plat::RectTransform* parent = holder->ParentRect()) {
    Vec2 local = parent->Mapping().ToLocal(holderScreen_);
    plat::Rect pr = parent->rect();
    // Example: a parent with x -200 and width 400 and an anchor of 0.5 has its anchor point at 0,
    // so a local x of 50 gives an anchored x of 50.
    Vec2 anchor{pr.x + pr.width * holder->anchorMin.x, pr.y + pr.height * holder->anchorMin.y};
    holder->anchoredPosition = local - anchor;
  }
  double angle = ClubsAngle(powDire);
  holder->transform().SetLocalRotation(plat::Quat::AxisAngle({0, 0, 1}, angle * M_PI / 180.0));
}

void ClubsCtl::LateUpdate() {
  MainCamera* cam = MainCamera::Instance();
  auto holder = clubs.lock();
  plat::RectTransform* parent = holder ? holder->ParentRect() : nullptr;
  if (!holderPlaced_ || !cam || !parent) return;
  // Where the holder stands through its parent's current layout, against where the camera now
  // shows its ball (the layout may follow a new screen size only at the next drawing, so this
  // is checked again every frame).
  Vec2 at = parent->Mapping().ToScreen(holder->PivotInParent());
  // Half a pixel of tolerance ignores rounding differences. The last world point is reused, so
  // powDire and the lines are not touched.
  if ((at - cam->camera.WorldToScreen(holderWorld_)).Length() > 0.5) UpdateClubs(holderWorld_);
}

void ClubsCtl::FitClubsClip(const plat::Camera& camera) {
  auto clip = clubsClip.lock();
  plat::RectTransform* parent = clip ? clip->ParentRect() : nullptr;
  if (!parent) return;
  // The whole width, from the far rail's outer edge to the near one's.
  plat::UiMapping map = parent->Mapping();
  double far = map.ToLocal(camera.WorldToScreen({0, 0, MainCamera::kTableHalfLength})).y;
  double near = map.ToLocal(camera.WorldToScreen({0, 0, -MainCamera::kTableHalfLength})).y;
  plat::Rect pr = parent->rect();
  clip->SetAnchors({0, 0}, {1, 0}, {0.5, 0});
  // The anchors span the parent's bottom edge, so a width delta of 0 means full width. Example:
  // far 300, near -300 and a parent bottom of -400 give a height of 600, raised by 100. Using abs
  // and min makes the result independent of which end is higher on screen.
  clip->sizeDelta = {0, std::abs(far - near)};
  clip->anchoredPosition = {0, std::min(far, near) - pr.y};
}

void ClubsCtl::SetClubsPivot(double y) {
  if (auto holder = clubs.lock()) holder->pivot.y = y;
}

void ClubsCtl::UpdateUI_ClubsSprite() {
  auto container = clubsContainer.lock();
  if (!container) return;
  // The old image goes at once, so two cues never share the container; one already being destroyed
  // is left alone. If the new template is missing, the container stays without a cue and go_clubs
  // stays empty.
  if (auto old = go_clubs.lock(); old && !old->destroying()) scene().DestroyImmediate(old.get());
  go_clubs.reset();
  std::string path = kClubsPrefab + std::to_string(UserDataMgr::UserData().NowClubs);
  plat::GameObject* made = plat::TemplateRegistry::Instantiate(path, scene(), container.get());
  if (!made) return;  // the registry logged the missing template
  go_clubs = made->handle();
  if (auto* rt = made->GetComponent<plat::RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0.5, 1};
    rt->anchoredPosition = {0, 0};
  }
  // A cue image lies along its width with the tip at the right; the quarter turn points the tip
  // up, which matches angle 0 in ClubsAngle.
  made->transform().SetLocalRotation(plat::Quat::AxisAngle({0, 0, 1}, M_PI / 2));
}

void ClubsCtl::ShowAuxiliary_Sphere(Vec3 pos) {
  // Position and flag are stored even during a replay, so SetReplayLook(false) can show the ghost
  // ball again in the right place.
  auxiliarySpherePos = pos;
  auxiliarySphereShown = true;
  if (auto ghost = auxiliary_sphere.lock()) {
    ghost->transform().SetPosition(pos);
    ghost->SetActive(!replayLook);
  }
}

void ClubsCtl::HideAuxiliary_Sphere() {
  auxiliarySphereShown = false;
  if (auto ghost = auxiliary_sphere.lock()) ghost->SetActive(false);
}

void ClubsCtl::TouchDragCall(Vec3 dire, Vec2 touch) {
  // DragYaw needs a centre to turn around. Before the holder has been placed, the cue ball's
  // screen position stands in, or (0, 0) without a camera or ball.
  Vec2 holder = holderPlaced_ ? holderScreen_ : Vec2{};
  if (!holderPlaced_)
    if (MainCamera* cam = MainCamera::Instance()) {
      GameMgr* mgr = GameMgr::Instance();
      auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
      if (main) holder = cam->camera.WorldToScreen(main->transform().position());
    }
  double yaw = DragYaw(dire, touch, holder, isAimBall);
  SetPowDire(RotateVer(powDire, yaw), false);
}

void ClubsCtl::TouchClickCall(Vec2 touch) {
  MainCamera* cam = MainCamera::Instance();
  if (!cam) return;
  Vec3 p = cam->camera.ScreenToWorld(touch);
  SetPowDire({p.x, 0, p.z}, true);
}

bool ClubsCtl::IsAimingTouch(Vec2 screen) const {
  if (!view->AcceptsInput()) return false;
  MainCamera* cam = MainCamera::Instance();
  if (!cam) return false;
  plat::Ray ray = cam->camera.ScreenPointToRay(screen);
  // Every layer but "ignore raycast" (2), triggers included: companions are triggers.
  auto hits = scene().System<plat::PhysicsWorld>().RaycastAll(ray.origin, ray.direction,
                                                              plat::PhysicsWorld::kInfinity,
                                                              ~(1u << 2));
  // The whole hit list is scanned before the table counts, because a companion anywhere along the
  // ray rules out aiming, whatever the order of the hits.
  bool table = false;
  for (auto& hit : hits) {
    if (!hit.gameObject) continue;
    if (hit.gameObject->tag() == TagMgr::BallIncidentalCtl) return false;
    if (Tagged(hit.gameObject, TagMgr::Table)) table = true;
  }
  return table;
}

bool ClubsCtl::AcceptsTouch(Vec2 screen) {
  // The press is passed on first, so companions hear of it even when the touch does not aim.
  if (GameMgr* mgr = GameMgr::Instance()) mgr->PointerPressed(screen);
  return IsAimingTouch(screen);
}

void ClubsCtl::ResetData() {
  gameObject().SetActive(true);
  if (auto line = Lock(aimLineCtl)) line->SetActive(true);
}

void ClubsCtl::SetOperateUIActive(bool active) {
  gameObject().SetActive(active);
  if (auto line = Lock(aimLineCtl)) line->SetActive(active);
  if (auto incidence = Lock(auxiliaryLine_incidence)) incidence->SetActive(active);
  if (auto ghost = auxiliary_sphere.lock()) ghost->SetActive(active && !replayLook);
  if (!active) view->HideBendLine();
}

void ClubsCtl::SetReplayLook(bool replay) {
  replayLook = replay;
  if (replay) view->HideBendLine();
  // Drawing is switched off instead of deactivating the lines, because a deactivated line loses
  // its points and UpdateAimLine checks IsActive before drawing the incidence line.
  if (auto line = Lock(aimLineCtl)) line->SetRendererEnabled(!replay);
  if (auto incidence = Lock(auxiliaryLine_incidence)) incidence->SetRendererEnabled(!replay);
  if (auto ghost = auxiliary_sphere.lock())
    ghost->SetActive(!replay && auxiliarySphereShown && gameObject().activeSelf());
}

void ClubsCtl::Event_ClearCheckpoint(const EventPayload&) {
  HideAuxiliary_Sphere();
  ResetData();
}

void ClubsCtl::Event_Pow(const EventPayload&) {
  // The order matters: UpdateAimLine can switch the ghost ball and incidence line on, so hiding
  // has to come last.
  UpdateAimLine();
  SetOperateUIActive(false);
}

void ClubsCtl::Event_AreaPlayEnd(const EventPayload&) {
  GameMgr* mgr = GameMgr::Instance();
  // After a win the cue stays hidden until something else, such as ClearCheckpoint, shows it
  // again.
  if (mgr && mgr->Win) return;
  UpdateAimLine();
  ResetData();
}

// Redrawing reads GetAuxiliaryLineMaxDistance afresh, so a changed reach shows without a new aim.
void ClubsCtl::Event_UseLengtheningLine(const EventPayload&) { UpdateAimLine(); }

void ClubsCtl::Event_SelectClubs(const EventPayload&) { UpdateUI_ClubsSprite(); }
