/*
 * Lets the player drag the cue ball to a new place. Show records the starting position, hides the
 * aiming controls and marks the game as dragging; Update moves the ball and its ring with the held
 * touch; Hide undoes what Show changed, hands the final position to GameMgr and aims again. The
 * flag placing_ ties the three together: Update does nothing without it, and Hide finishes a
 * placing only while it is set.
 */
#include "screens/DragMainBallWindow.h"

#include <algorithm>

#include "aiming/ClubsCtl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "screens/HandleOf.h"
#include "screens/RingImage.h"
#include "screens/UITools.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/MainCamera.h"
#include "tableplay/TableCtl.h"

using plat::Vec3;

DragMainBallWindow* DragMainBallWindow::Create(plat::GameObject* canvas) {
  plat::UiBuilder b(canvas->scene(), nullptr);
  plat::RectTransform* rt = b.MakeFill(canvas, "DragMainBallWindow");
  plat::GameObject* root = &rt->gameObject();
  root->SetActive(false);
  root->AddComponent<plat::CanvasGroup>();
  auto* w = root->AddComponent<DragMainBallWindow>();
  plat::GameObject* ringObj = canvas->scene().CreateObject("CircleMask", root);
  auto* ringRt = ringObj->AddComponent<plat::RectTransform>();
  ringRt->sizeDelta = {150, 150};
  ringRt->SetAnchors({0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5});
  auto* ring = ringObj->AddComponent<RingImage>();
  ring->color = {1, 0.93f, 0.6f, 0.95f};
  ring->thickness = 9;
  ring->raycastTarget = false;
  w->circleMask = HandleOf(ringRt);
  return w;
}

Vec3 DragMainBallWindow::DragPoint(Vec3 p, const plat::Rect& inner) {
  double x0 = inner.x - kMargin, x1 = inner.x + inner.width + kMargin;
  // The rectangle's y is its upper z edge and the height runs down from it. With y = 10 and height
  // = 20, z may lie between 10 - 20 - 1 = -11 and 10 + 1 = 11.
  double z1 = inner.y + kMargin, z0 = inner.y - inner.height - kMargin;
  return {std::clamp(p.x, x0, x1), 0, std::clamp(p.z, z0, z1)};
}

void DragMainBallWindow::PlaceRing(Vec3 world) {
  auto ring = circleMask.lock();
  MainCamera* cam = MainCamera::Instance();
  if (ring && cam) UITools::SetScreenPosition(*ring, cam->camera.WorldToScreen(world));
}

void DragMainBallWindow::Show(bool isFade, float fadeTime, UICallback call) {
  GameMgr* mgr = GameMgr::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  if (!main) return;  // nothing to place
  placing_ = true;
  dragged_ = false;
  pressScreen_.reset();
  mgr->DragMainBall = true;
  // Kept for Hide, which passes it to PlaceMainBall along with the new position.
  startPos_ = main->transform().position();
  if (ClubsCtl* clubs = ClubsCtl::Instance()) {
    clubs->SetOperateUIActive(false);
    if (auto holder = clubs->clubs.lock()) holder->gameObject().SetActive(false);
  }
  if (auto hint = dragHint.lock()) hint->SetActive(false);
  WindowBase::Show(isFade, fadeTime, std::move(call));
  PlaceRing(startPos_);
}

void DragMainBallWindow::Update() {
  if (!placing_) return;
  GameMgr* mgr = GameMgr::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  auto table = mgr ? mgr->GetTable() : nullptr;
  MainCamera* cam = MainCamera::Instance();
  auto& ui = scene().System<plat::UiSystem>();
  auto touch = ui.PointerPosition(0);
  if (touch && !dragged_) {
    // A touch that has not travelled yet leaves the ball where it lies (a tap moves nothing).
    if (!pressScreen_) pressScreen_ = *touch;
    dragged_ = (*touch - *pressScreen_).Length() >= plat::UiSystem::kDragThreshold;
  }
  if (main && table && cam && touch && dragged_) {
    Vec3 at = DragPoint(cam->camera.ScreenToWorld(*touch), table->tableInSize);
    // Straight onto the spot, no physics: it settles on a free spot when released.
    if (main->rgd) main->rgd->SetPosition(at);
    else main->transform().SetPosition(at);
    PlaceRing(at);
  }
  // Checked after the move, so a touch still reported in the release frame sets the final position
  // first. A lost ball or touch also closes the window, so the aiming controls do not stay hidden.
  if (!main || !touch || ui.PrimaryReleasedThisFrame()) Hide(false, 0, {});
}

void DragMainBallWindow::Hide(bool isFade, float fadeTime, UICallback call) {
  if (placing_) {
    // Cleared first, so a further Hide only closes the window and does not place the ball again.
    placing_ = false;
    GameMgr* mgr = GameMgr::Instance();
    if (mgr) mgr->DragMainBall = false;
    if (ClubsCtl* clubs = ClubsCtl::Instance()) {
      clubs->SetOperateUIActive(true);
      if (auto holder = clubs->clubs.lock()) holder->gameObject().SetActive(true);
    }
    auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
    if (mgr && main) {
      // Read from the same place Update wrote to: the body if there is one, otherwise the
      // transform.
      Vec3 at = main->rgd ? main->rgd->position() : main->transform().position();
      mgr->PlaceMainBall(at, startPos_);
      // Comes after PlaceMainBall, so that the aim starts from where the ball was put and not from
      // where it was dropped.
      mgr->AutoAim();
    }
  }
  WindowBase::Hide(isFade, fadeTime, std::move(call));
}
