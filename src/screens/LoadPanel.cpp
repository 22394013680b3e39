#include "screens/LoadPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/RectTransform.h"

namespace {

// Tweens an element's anchored x to `to`, linear.
void SlideX(const std::weak_ptr<plat::RectTransform>& target, double to, double seconds) {
  auto rt = target.lock();
  plat::Engine* engine = plat::Engine::Current();
  if (!rt || !engine) return;
  std::weak_ptr<plat::RectTransform> w = rt;
  engine->tweens()
      .Float(&rt->gameObject(), [w] { auto r = w.lock(); return r ? r->anchoredPosition.x : 0.0; },
             [w](double x) { if (auto r = w.lock()) r->anchoredPosition.x = x; }, to, seconds)
      .SetEase(plat::Ease::Linear);
}

}  // namespace

void LoadPanel::Awake() {
  PanelBase::Awake();
  if (auto b = ball_1.lock()) old_pos_1 = b->anchoredPosition;
  if (auto b = ball_2.lock()) old_pos_2 = b->anchoredPosition;
}

void LoadPanel::Show(UICallback inCall, UICallback out) {
  outCall = std::move(out);
  PanelBase::Show(true, 0.3f, std::move(inCall));
  if (routine_) StopRoutine(routine_);
  routine_ = StartRoutine(Transition());
}

plat::Routine LoadPanel::Transition() {
  SlideX(ball_1, 400, 0.6);
  co_await plat::WaitSeconds{0.6};
  SlideX(ball_2, 0, 0.6);
  if (auto rot = bgRotateCtl.lock()) rot->SetEnabled(true);
  co_await plat::WaitSeconds{0.6};
  routine_ = {};
  if (auto call = outCall) call();
}

void LoadPanel::OnDisable() {
  plat::Engine* engine = plat::Engine::Current();
  auto reset = [engine](const std::weak_ptr<plat::RectTransform>& w, plat::Vec2 pos) {
    auto rt = w.lock();
    if (!rt) return;
    if (engine) engine->tweens().KillAll(&rt->gameObject());
    rt->anchoredPosition = pos;
  };
  reset(ball_1, old_pos_1);
  reset(ball_2, old_pos_2);
  if (auto rot = bgRotateCtl.lock()) rot->SetEnabled(false);
  routine_ = {};
}
