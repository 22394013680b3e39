/*
 * Lets a press on the landing area drag it over the table and keeps a ring marker and an invisible
 * cover aligned with the camera. Show registers for the shot event, lays out the cover and marker
 * and starts the area's pulse; Hide undoes this and reports to onHidden. A press inside the area
 * records an offset and sets isDrag, and Update then moves the area each frame until the press
 * ends or something it needs is gone. Area, table and camera are looked up anew on each use, so
 * the window holds no stale reference to them.
 */
#include "screens/GP_MoveAreaWindow.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerListener.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "screens/HandleOf.h"
#include "screens/RingImage.h"
#include "screens/UIMgr.h"
#include "screens/UITools.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/TableCtl.h"

using plat::Vec2;
using plat::Vec3;

GP_MoveAreaWindow* GP_MoveAreaWindow::Create(plat::GameObject* canvas) {
  plat::UiBuilder b(canvas->scene(), nullptr);
  plat::RectTransform* rt = b.MakeFill(canvas, "GP_MoveAreaWindow");
  plat::GameObject* root = &rt->gameObject();
  root->SetActive(false);
  root->AddComponent<plat::CanvasGroup>();
  // A clear cover over the table takes the presses there while the window is open, so the
  // table cannot be aimed; the play screen's controls around it (the power bar that fires and
  // so closes the window, the move-area toggle, the aids) stay in reach.
  plat::GameObject* cover = canvas->scene().CreateObject("Cover", root);
  auto* coverRt = cover->AddComponent<plat::RectTransform>();
  coverRt->SetAnchors({0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5});
  cover->AddComponent<plat::Image>()->color = plat::Color::Clear();
  // The component is reached from the pointer callbacks through a weak handle, so a late event on
  // a destroyed window does nothing.
  auto* w = root->AddComponent<GP_MoveAreaWindow>();
  std::weak_ptr<GP_MoveAreaWindow> self = HandleOf(w);
  auto* listener = root->AddComponent<plat::PointerListener>();
  listener->onDown = [self](const plat::PointerEvent& e) {
    if (auto s = self.lock()) s->OnPointerDown(e.position);
  };
  listener->onUp = [self](const plat::PointerEvent&) {
    if (auto s = self.lock()) s->OnPointerUp();
  };
  plat::GameObject* marker = canvas->scene().CreateObject("DragImage", root);
  auto* markerRt = marker->AddComponent<plat::RectTransform>();
  markerRt->sizeDelta = {110, 110};
  markerRt->SetAnchors({0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5});
  auto* ring = marker->AddComponent<RingImage>();
  ring->color = {1, 1, 1, 0.9f};
  ring->thickness = 8;
  ring->fill = 0.35;
  // The marker lies over the area, so it must let presses through to what is below it.
  ring->raycastTarget = false;
  w->dragImage = HandleOf(markerRt);
  w->cover_ = HandleOf(coverRt);
  return w;
}

// The rectangle's y is its far edge and its height runs towards smaller z. With x -5, y 10, width
// 10 and height 20, the point (7, 3, -12) becomes (5, 0, -10). The centre alone is clamped, so the
// outer ring may reach past the inner rectangle.
Vec3 GP_MoveAreaWindow::AreaPoint(Vec3 p, const plat::Rect& inner) {
  return {std::clamp(p.x, inner.x, inner.x + inner.width), 0,
          std::clamp(p.z, inner.y - inner.height, inner.y)};
}

// Gives null when there is no game, table or area, or when the area is destroyed or inactive.
// Callers take null as nothing to drag or mark.
std::shared_ptr<AreaCtl> GP_MoveAreaWindow::Area() {
  GameMgr* mgr = GameMgr::Instance();
  auto table = mgr ? mgr->GetTable() : nullptr;
  auto area = table ? table->areaCtl.lock() : nullptr;
  return area && !area->destroyed() && area->gameObject().activeInHierarchy() ? area : nullptr;
}

void GP_MoveAreaWindow::PlaceMarker() {
  auto area = Area();
  auto marker = dragImage.lock();
  MainCamera* cam = MainCamera::Instance();
  if (area && marker && cam)
    UITools::SetScreenPosition(*marker, cam->camera.WorldToScreen(area->GetPos()));
}

void GP_MoveAreaWindow::FitCover() {
  auto cover = cover_.lock();
  GameMgr* mgr = GameMgr::Instance();
  auto table = mgr ? mgr->GetTable() : nullptr;
  MainCamera* cam = MainCamera::Instance();
  plat::RectTransform* parent = cover ? cover->ParentRect() : nullptr;
  // Leaving before `fitted_` is written means a fit that could not be made is tried again on the
  // next frame.
  if (!cover || !table || !cam || !parent) return;
  // The inner rectangle grown by 1 on every side: the cushions belong to the table too.
  const plat::Rect& in = table->tableInSize;
  Vec2 a = cam->camera.WorldToScreen({in.x - 1, 0, in.y + 1});
  Vec2 b = cam->camera.WorldToScreen({in.x + in.width + 1, 0, in.y - in.height - 1});
  const plat::UiMapping m = parent->Mapping();
  const plat::Rect p = parent->ScreenRect();
  // Laid again only when the table's corners or the parent's layout moved (a new screen shape).
  const std::array<double, 12> fitted{a.x, a.y, b.x, b.y, m.origin.x, m.origin.y, m.sx, m.sy,
                                      p.x, p.y, p.width, p.height};
  if (fitted == fitted_) return;
  fitted_ = fitted;
  Vec2 la = m.ToLocal(a), lb = m.ToLocal(b);
  // Absolute differences make the size independent of which way the screen and local axes run.
  // Local corners (-500, 900) and (500, -900) give 1000 by 1800.
  cover->sizeDelta = {std::abs(lb.x - la.x), std::abs(lb.y - la.y)};
  UITools::SetScreenPosition(*cover, {(a.x + b.x) / 2, (a.y + b.y) / 2});
}

void GP_MoveAreaWindow::Show(bool isFade, float fadeTime, UICallback call) {
  // The flag keeps a second Show on an open window from registering the handler twice.
  if (!listening_) {
    EventMgr::Add(GameEvent::Pow, this, &GP_MoveAreaWindow::Event_Pow);
    listening_ = true;
  }
  isDrag = false;
  WindowBase::Show(isFade, fadeTime, std::move(call));
  FitCover();
  PlaceMarker();
  if (auto area = Area()) area->OpenBreathingLamp();
}

void GP_MoveAreaWindow::Hide(bool isFade, float fadeTime, UICallback call) {
  if (listening_) {
    EventMgr::Remove(GameEvent::Pow, this, &GP_MoveAreaWindow::Event_Pow);
    listening_ = false;
  }
  isDrag = false;
  if (auto area = Area()) area->CloseBreathingLamp();
  WindowBase::Hide(isFade, fadeTime, std::move(call));
  // Runs on return from the base Hide, apart from `call`, which is handed to the base.
  if (onHidden) onHidden();
}

void GP_MoveAreaWindow::OnDestroy() {
  if (listening_) EventMgr::Remove(GameEvent::Pow, this, &GP_MoveAreaWindow::Event_Pow);
  listening_ = false;
}

void GP_MoveAreaWindow::OnPointerDown(Vec2 screen) {
  auto area = Area();
  MainCamera* cam = MainCamera::Instance();
  if (!area || !cam) return;
  // The area is touched inside its outer ring (the rings are zones on the cloth, not bodies).
  Vec3 p = cam->camera.ScreenToWorld(screen);
  Vec3 c = area->GetPos();
  // The size is a diameter, so a size of 4 at scale 0.5 gives a touch radius of 1 world unit.
  double radius = area->rect.size / 2 * area->rect.scale;
  if (std::hypot(p.x - c.x, p.z - c.z) > radius) return;
  Vec2 at = cam->camera.WorldToScreen(c);
  // Keeps the area from jumping under the finger. A touch at (300, 400) with the area at (310,
  // 395) stores (10, -5), and moving the touch to (320, 400) aims the area at (330, 395).
  offset = {at.x - screen.x, at.y - screen.y, 0};
  isDrag = true;
}

void GP_MoveAreaWindow::OnPointerUp() { isDrag = false; }

void GP_MoveAreaWindow::Update() {
  FitCover();  // the screen may change shape while the window is open
  if (!isDrag) return;
  auto area = Area();
  GameMgr* mgr = GameMgr::Instance();
  auto table = mgr ? mgr->GetTable() : nullptr;
  MainCamera* cam = MainCamera::Instance();
  auto touch = scene().System<plat::UiSystem>().PointerPosition(0);
  // A vanished touch, area, table or camera ends the drag here, so it does not depend on a release
  // being reported.
  if (!area || !table || !cam || !touch) {
    isDrag = false;
    return;
  }
  Vec3 p = cam->camera.ScreenToWorld({touch->x + offset.x, touch->y + offset.y});
  area->SetPos(AreaPoint(p, table->tableInSize));
  // The marker follows after the area has moved, since it reads the clamped position back from the
  // area.
  PlaceMarker();
}

void GP_MoveAreaWindow::Event_Pow(const EventPayload&) {
  Hide(true, UIMgr::WindowFadeTime, {});
}
