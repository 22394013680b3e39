/*
 * Turns a pull on the power bar into a shot. A taken press sets isTouch, and while it holds,
 * Update passes the slider's value to the label, the table cue and the path preview. The release
 * starts a routine that snaps the cue forward, strikes and starts the follow-through. In the
 * Operate state pending_ refuses another press until the shot is judged or cancelled, and fired_
 * tells an undo whether the strike can still be dropped. Shot tweens must be ended before the cue
 * is reset, or their later steps would move it again.
 */
#include "aiming/GP_PowCtl.h"

#include <cmath>

#include "aiming/ClubsCtl.h"
#include "aiming/PowSlider.h"
#include "foundation/GameState.h"
#include "leveldata/CheckpointType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progress/UserDataMgr.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/PlayView.h"

using plat::Vec3;

plat::Color GP_PowCtl::PowColor(double v) {
  // Upper bounds are inclusive: 0.25 is still white, 0.26 is green.
  if (v <= 0.25) return plat::Color::White();
  if (v <= 0.5) return {0, 1, 0, 1};
  if (v <= 0.75) return {1, 235 / 255.f, 4 / 255.f, 1};
  return {1, 0, 0, 1};
}

std::string GP_PowCtl::PowText(double v) {
  // Single precision like the slider's value, so 0.29 reads 29.
  int n = static_cast<int>(static_cast<float>(v) * 100.0f);
  // The cast truncates, so 0.009 gives n = 0 and an empty label.
  return n <= 0 ? std::string() : std::to_string(n) + "%";
}

void GP_PowCtl::Awake() {
  EventMgr::Add(GameEvent::Pow, this, &GP_PowCtl::Event_Pow);
  EventMgr::Add(GameEvent::AreaPlayEnd, this, &GP_PowCtl::Event_AreaPlayEnd);
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &GP_PowCtl::Event_ClearCheckpoint);
  EventMgr::Add(GameEvent::UO_SelectClubs, this, &GP_PowCtl::Event_SelectClubs);
  EventMgr::Add(GameEvent::RegretBallCall, this, &GP_PowCtl::Event_RegretBallCall);
  // Update overwrites this tint while the bar is held, so it is kept here for OnRelease to
  // restore.
  if (auto back = image_back.lock()) oldColor = back->color;
}

void GP_PowCtl::OnDestroy() {
  EventMgr::Remove(GameEvent::Pow, this, &GP_PowCtl::Event_Pow);
  EventMgr::Remove(GameEvent::AreaPlayEnd, this, &GP_PowCtl::Event_AreaPlayEnd);
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &GP_PowCtl::Event_ClearCheckpoint);
  EventMgr::Remove(GameEvent::UO_SelectClubs, this, &GP_PowCtl::Event_SelectClubs);
  EventMgr::Remove(GameEvent::RegretBallCall, this, &GP_PowCtl::Event_RegretBallCall);
}

void GP_PowCtl::OnEnable() { UpdateUI_ClubsSprite(); }

// Without a slider the power reads 0, which OnRelease takes as no shot in the Operate state.
double GP_PowCtl::Value() const {
  auto s = slider_pow.lock();
  return s ? s->value() : 0;
}

void GP_PowCtl::SetValue(double v) {
  if (auto s = slider_pow.lock()) s->SetValue(v);
}

bool GP_PowCtl::OnPress() {
  GameMgr* mgr = GameMgr::Instance();
  if (!mgr) return false;
  if (mgr->GameState == GameState::Guide_MovePow) {
    isTouch = true;
    EventMgr::Tigger<GameEvent::Guide_MovePow>();
    return true;
  }
  bool accepts = view->AcceptsPowerBar();
  if (mgr->GameState != GameState::Operate || !accepts || pending_) return false;
  isTouch = true;
  return true;
}

void GP_PowCtl::Update() {
  if (!isTouch) return;
  double v = Value();
  if (auto holder = clubs.lock()) {
    auto* ui = scene().FindSystem<plat::UiSystem>();
    auto pos = ui ? ui->PointerPosition(0) : std::nullopt;
    if (pos)
      if (plat::RectTransform* parent = holder->ParentRect()) {
        double localY = parent->Mapping().ToLocal(*pos).y;
        plat::Rect pr = parent->rect();
        // anchoredPosition counts from the anchor, so the anchor's own height in the parent is
        // subtracted. With a parent rect from y -200, height 400 and anchorMin.y 1, anchorY is
        // 200: a finger at 150 gives -50, and one at 230 gives 30, which is held at 0.
        double anchorY = pr.y + pr.height * holder->anchorMin.y;
        holder->anchoredPosition.y = std::min(0.0, localY - anchorY);
      }
  }
  plat::Color c = PowColor(v);
  if (auto label = text_powValue.lock()) {
    label->color = c;
    label->text = PowText(v);
  }
  if (auto back = image_back.lock()) back->color = {c.r, c.g, c.b, 0.16f};
  // Power 0.5 draws the cue back to pivot 1.15, full power to 1.25.
  if (ClubsCtl* cue = ClubsCtl::Instance()) cue->SetClubsPivot(v / 5 + kRestPivot);
  view->SimulatePath(v);
}

void GP_PowCtl::OnRelease() {
  isTouch = false;
  if (auto holder = clubs.lock())
    if (auto* engine = plat::Engine::Current()) {
      auto* rt = holder.get();
      // The setter holds only a weak reference, so a holder destroyed during the slide is skipped.
      // This tween is not put in twList, so ClearTweens does not cut it short.
      std::weak_ptr<plat::RectTransform> weak = holder;
      engine->tweens().Float(&rt->gameObject(), [rt] { return rt->anchoredPosition.y; },
                             [weak](double y) {
                               if (auto h = weak.lock()) h->anchoredPosition = {0, y};
                             },
                             0, 0.1);
    }
  if (auto back = image_back.lock()) back->color = oldColor;
  GameMgr* mgr = GameMgr::Instance();
  if (!mgr) return;
  if (mgr->GameState == GameState::Operate) {
    // A press let go without any pull is not a shot.
    if (Value() <= 0) return;
  } else if (mgr->GameState == GameState::Guide_MovePow) {
    // The guide shot has a fixed power of 0.5, however far the bar was pulled.
    SetValue(0.5);
  } else {
    return;
  }
  pending_ = true;
  // The flag may still be true from the previous shot, and then an undo could not cancel this one.
  fired_ = false;
  routine_ = StartRoutine(PowHanlder());
}

void GP_PowCtl::PlaceTableClubs(double pivot, Vec3 p) {
  if (ClubsCtl* cue = ClubsCtl::Instance()) {
    cue->SetClubsPivot(pivot);
    cue->UpdateClubs(p);
  }
}

plat::Routine GP_PowCtl::PowHanlder() {
  GameMgr* mgr = GameMgr::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  if (!main) co_return;
  // Both cue tweens use this copy, so the follow-through stays where the ball was struck and does
  // not chase it.
  Vec3 p = main->transform().position();
  // Released before the wait, so the suspended routine does not keep the ball alive.
  main.reset();
  double v = Value();
  plat::Engine* engine = plat::Engine::Current();
  std::weak_ptr<plat::GameObject> self = gameObject().handle();
  if (engine) {
    // At power 0.5 the pivot runs from 1.12 to 1.02. The wait below lasts the same 0.08 seconds,
    // so the strike falls as the cue arrives.
    twList.push_back(engine->tweens()
                         .Float(&gameObject(), [v] { return v / 5 + kStrikePivot; },
                                [this, p](double y) { PlaceTableClubs(y, p); }, kStrikePivot,
                                0.08)
                         .SetEase(plat::Ease::InQuad));
  }
  co_await plat::WaitSeconds{0.08};
  // Between the release and now the table may have been cleared or taken back; then the
  // shot is dropped (CancelPendingShot stops this routine, this is the last guard).
  mgr = GameMgr::Instance();
  if (!mgr || (mgr->GameState != GameState::Operate &&
               mgr->GameState != GameState::Guide_MovePow))
    co_return;
  ClubsCtl* cue = ClubsCtl::Instance();
  if (!cue) co_return;
  plat::Vec2 spin = cue->aimingPoint;
  auto type = GameMgr::Checkpoint().CheckpointType;
  // An aiming point of exactly {0, 0} counts as no spin; level types other than Normal and Hero
  // report nothing.
  if (!(spin == plat::Vec2{0, 0})) {
    if (type == CheckpointType::Normal)
      PlayView::Get().ReportEvent("combo_cue_ball_spin_count", "", "");
    else if (type == CheckpointType::Hero)
      PlayView::Get().ReportEvent("hero_cue_ball_spin_count", "", "");
  }
  // Set before the strike, so whatever reacts to it already finds the shot fired.
  fired_ = true;
  cue->Pow(v);
  SetValue(0);
  if (engine) {
    twList.push_back(engine->tweens().Float(
        &gameObject(), [] { return kStrikePivot; },
        [this, p](double y) { PlaceTableClubs(y, p); }, kFollowPivot, 0.8)
                         .SetEase(plat::Ease::Linear));
    if (auto group = tableClubsGroup.lock()) {
      twList.push_back(
          plat::CanvasGroup::FadeTo(engine->tweens(), &gameObject(), group, 0, 0.8));
    }
  }
}

// Running tweens are not stopped here, so the event handlers end them before calling this.
void GP_PowCtl::ResetData() {
  if (ClubsCtl* cue = ClubsCtl::Instance()) cue->SetClubsPivot(kRestPivot);
  if (auto group = tableClubsGroup.lock()) group->alpha = 1;
}

void GP_PowCtl::ClearTweens() {
  // The list is emptied before the kills, so a tween's final step cannot disturb the loop by
  // changing twList.
  auto list = std::move(twList);
  twList.clear();
  for (auto& tw : list) tw.Kill(true);
}

void GP_PowCtl::CancelPendingShot() {
  // pending_ stays true after the strike too, so clearing the level during the follow-through also
  // ends its tweens.
  if (!pending_) return;
  StopRoutine(routine_);
  routine_ = {};
  pending_ = false;
  ClearTweens();
  SetValue(0);
}

void GP_PowCtl::UpdateUI_ClubsSprite() {
  auto container = clubsContainer.lock();
  if (!container) return;
  // The old picture goes first, so the container does not hold two at once; if no template matches
  // the new path, it stays empty.
  if (auto old = go_clubs.lock(); old && !old->destroying()) scene().DestroyImmediate(old.get());
  go_clubs.reset();
  std::string path = ClubsCtl::kClubsPrefab + std::to_string(UserDataMgr::UserData().NowClubs);
  plat::GameObject* made = plat::TemplateRegistry::Instantiate(path, scene(), container.get());
  if (!made) return;
  go_clubs = made->handle();
  if (auto* rt = made->GetComponent<plat::RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0.5, 1};
    rt->anchoredPosition = {0, 0};
  }
  // The picture extends from its pivot toward negative x. The quarter turn points it toward
  // negative y, so the tip stays at the anchor and the cue hangs below.
  made->transform().SetLocalRotation(plat::Quat::AxisAngle({0, 0, 1}, M_PI / 2));
}

void GP_PowCtl::Event_Pow(const EventPayload&) {
  if (auto label = text_powValue.lock()) label->text.clear();
}

void GP_PowCtl::Event_AreaPlayEnd(const EventPayload&) {
  ClearTweens();
  if (pending_) StopRoutine(routine_);
  routine_ = {};
  pending_ = false;
  GameMgr* mgr = GameMgr::Instance();
  // After a win the cue is left as the ended tweens put it, without returning to the ball.
  if (!mgr || mgr->Win) return;
  if (auto main = mgr->GetMainBallCtl())
    if (ClubsCtl* cue = ClubsCtl::Instance()) cue->UpdateClubs(main->transform().position());
  ResetData();
}

void GP_PowCtl::Event_ClearCheckpoint(const EventPayload&) {
  CancelPendingShot();
  ResetData();
}

void GP_PowCtl::Event_SelectClubs(const EventPayload&) { UpdateUI_ClubsSprite(); }

// fired_ stays true from a strike until the next shot starts, so taking back a played shot changes
// nothing here.
void GP_PowCtl::Event_RegretBallCall(const EventPayload&) {
  // An undo rebuilds the table: a strike still snapping forward must not hit the new one.
  if (!fired_) {
    CancelPendingShot();
    ResetData();
  }
}
