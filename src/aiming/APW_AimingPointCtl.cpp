/*
 * Turns a drag on the cue-ball picture into a spin offset. While a press is held, Update moves the
 * red point under the pointer, and Confirm derives the offset from where the point stands and
 * passes it to the cue controller and the view. SetPoint enters the same path from a given
 * position, and the shot event confirms once more before the spin window is hidden.
 */
#include "aiming/APW_AimingPointCtl.h"

#include "aiming/ClubsCtl.h"
#include "aiming/GP_PowCtl.h"
#include "aiming/PowSlider.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using plat::Vec2;

void APW_AimingPointCtl::Awake() {
  // A picture 420 wide gives 0.8 * 420 / 2 = 168.
  if (auto sprite = rect_sprite.lock()) redPointMaxDistance = kMaxNormalised * sprite->Size().x / 2;
}

Vec2 APW_AimingPointCtl::PickerPosition(plat::Vec3 d) {
  return {d.x > 0 ? -kOffsetX : kOffsetX, d.z > 0 ? -kOffsetY : kOffsetY};
}

void APW_AimingPointCtl::OnEnable() {
  EventMgr::Add(GameEvent::Pow, this, &APW_AimingPointCtl::Event_Pow);
  if (auto sprite = rect_sprite.lock())
    if (ClubsCtl* cue = ClubsCtl::Instance()) sprite->anchoredPosition = PickerPosition(cue->powDire);
}

void APW_AimingPointCtl::OnDisable() {
  EventMgr::Remove(GameEvent::Pow, this, &APW_AimingPointCtl::Event_Pow);
  // The release may not arrive once the picker is hidden, so the drag ends here and cannot resume
  // on the next enable.
  isTouch = false;
}

void APW_AimingPointCtl::OnPress() { isTouch = true; }

void APW_AimingPointCtl::OnRelease() { isTouch = false; }

void APW_AimingPointCtl::Update() {
  if (!isTouch) return;
  auto red = rect_redPoint.lock();
  auto sprite = rect_sprite.lock();
  auto* ui = scene().FindSystem<plat::UiSystem>();
  auto pos = ui ? ui->PointerPosition(0) : std::nullopt;
  if (!red || !sprite || !pos) return;
  // The red point is a child of the picture, anchored at its centre.
  Vec2 local = sprite->Mapping().ToLocal(*pos);
  plat::Rect r = sprite->rect();
  // Subtracting the middle of the rectangle makes the point relative to the centre wherever the
  // pivot sits.
  Vec2 p = local - Vec2{r.x + r.width / 2, r.y + r.height / 2};
  if (p.Length() > redPointMaxDistance) p = p * (redPointMaxDistance / p.Length());
  red->anchoredPosition = p;
  Confirm(true);
}

void APW_AimingPointCtl::Confirm(bool isSimulatePath) {
  auto red = rect_redPoint.lock();
  auto sprite = rect_sprite.lock();
  if (!red || !sprite) return;
  Vec2 size = sprite->Size();
  if (size.x <= 0 || size.y <= 0) return;
  // On a 420 picture a red point 168 right of centre gives a = 0.8, and so a spin of 0.4.
  double a = red->anchoredPosition.x / (size.x * 0.5);
  double c = red->anchoredPosition.y / (size.y * 0.5);
  aimingPoint = {a * 0.5, c * 0.5};
  if (ClubsCtl* cue = ClubsCtl::Instance()) cue->aimingPoint = aimingPoint;
  view->SetRedPoint(a, c);
  if (isSimulatePath) {
    auto bar = powCtl.lock();
    auto slider = bar ? bar->slider_pow.lock() : nullptr;
    double v = slider ? slider->value() : 0;
    view->SimulatePath(v > 0 ? v : 0.5);
  }
}

void APW_AimingPointCtl::SetPoint(Vec2 pos, bool isSimulatePath) {
  // {0.8, 0.6} has length 1 and becomes {0.64, 0.48}: the direction is kept.
  if (pos.Length() > kMaxNormalised) pos = pos * (kMaxNormalised / pos.Length());
  auto red = rect_redPoint.lock();
  auto sprite = rect_sprite.lock();
  if (!red || !sprite) return;
  Vec2 size = sprite->Size();
  red->anchoredPosition = {size.x * 0.5 * pos.x, size.y * 0.5 * pos.y};
  Confirm(isSimulatePath);
}

void APW_AimingPointCtl::Event_Pow(const EventPayload&) {
  Confirm(false);
  view->HideSpinWindow();
}
