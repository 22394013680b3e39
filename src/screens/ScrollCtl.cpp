/*
 * Turns a released swipe into a page turn. Update reads the last reported scroll position, Snap
 * tweens the strip, and the tween's end tells the owner and recentres it. Init must supply the
 * side conditions, because an unset one counts as forbidden.
 */
#include "screens/ScrollCtl.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

void ScrollCtl::Init(std::function<void(int)> begin, std::function<void(int)> call,
                     std::function<bool()> left, std::function<bool()> right) {
  scrollBeginCall = std::move(begin);
  scrollCall = std::move(call);
  scrollLeftCond = std::move(left);
  scrollRightCond = std::move(right);
}

void ScrollCtl::ClearTW() {
  tw.Kill();
  tw = {};
}

// With singleSize 1080 the strip rests at -1080, the next page is at -2160 and the previous at 0.
// `dir` 0 means a snap back, which reports no turn.
void ScrollCtl::Snap(double x, int dir) {
  auto rt = rect.lock();
  plat::Engine* engine = plat::Engine::Current();
  if (!rt || !engine) return;
  std::weak_ptr<plat::RectTransform> w = rt;
  auto self = std::static_pointer_cast<ScrollCtl>(shared_from_this());
  std::weak_ptr<ScrollCtl> weakSelf = self;
  tw = engine->tweens().Float(
      &rt->gameObject(), [w] { auto r = w.lock(); return r ? r->anchoredPosition.x : 0.0; },
      [w](double v) { if (auto r = w.lock()) r->anchoredPosition.x = v; }, x, 0.25);
  tw.OnComplete([weakSelf, w, dir] {
    auto me = weakSelf.lock();
    if (!me) return;
    me->tw = {};
    // The owner redraws before the strip jumps to the middle, both in one callback, so the jump is
    // not seen.
    if (dir != 0 && me->scrollCall) me->scrollCall(dir);
    if (auto r = w.lock()) r->anchoredPosition = {-me->singleSize, 0};
  });
}

void ScrollCtl::Update() {
  auto rt = rect.lock();
  if (!rt) return;
  bool released = scene().System<plat::UiSystem>().PrimaryReleasedThisFrame();
  bool snapping = tw && tw.IsActive();
  // A point of (0, 0) counts as no scroll, and a release during a snap is ignored.
  if (released && !(point.x == 0 && point.y == 0) && !snapping) {
    if (point.x >= 0.55) {
      if (Cond(scrollRightCond)) {
        if (scrollBeginCall) scrollBeginCall(1);
        Snap(-2.0 * singleSize, 1);
      }
    } else if (point.x > 0.45) {
      Snap(-singleSize, 0);
    } else if (Cond(scrollLeftCond)) {
      if (scrollBeginCall) scrollBeginCall(-1);
      Snap(0, -1);
    }
  }
  // A pull towards a side that is not allowed is undone at once.
  if (!Cond(scrollLeftCond) && rt->anchoredPosition.x > -singleSize)
    rt->anchoredPosition = {-singleSize, 0};
  // At 1080, x = -1200 leans towards the next page and x = -1000 towards the previous.
  if (!Cond(scrollRightCond) && rt->anchoredPosition.x < -singleSize)
    rt->anchoredPosition = {-singleSize, 0};
}
