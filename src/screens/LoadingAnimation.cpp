/*
 * Makes the letters in textList hop in waves. Update counts the time and starts a Wave routine at
 * each interval, and Wave walks the list with a pause between letters.
 */
#include "screens/LoadingAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/RectTransform.h"

namespace {

plat::Tween MoveY(const std::shared_ptr<plat::RectTransform>& rt, double to, double seconds) {
  std::weak_ptr<plat::RectTransform> w = rt;
  return plat::Engine::Current()->tweens().Float(
      &rt->gameObject(), [w] { auto r = w.lock(); return r ? r->anchoredPosition.y : 0.0; },
      [w](double y) { if (auto r = w.lock()) r->anchoredPosition.y = y; }, to, seconds);
}

}  // namespace

void LoadingAnimation::OnEnable() { timeCount = interval - 0.1f; }

void LoadingAnimation::Update() {
  timeCount += float(plat::Time::deltaTime());
  if (timeCount >= interval) {
    timeCount = 0;
    StartRoutine(Wave());
  }
}

plat::Routine LoadingAnimation::Wave() {
  // The size and the handle are read anew after each wait, since LoadPanel::SetCaption can replace
  // the letters meanwhile.
  for (size_t i = 0; i < textList.size(); ++i) {
    auto rt = textList[i].lock();
    if (rt && plat::Engine::Current()) {
      std::weak_ptr<plat::RectTransform> w = rt;
      // Both moves are relative to the current height, so interval must stay above the 0.36 s of a
      // hop, or the next one would start from a raised letter.
      MoveY(rt, rt->anchoredPosition.y + 25, 0.18).OnComplete([w] {
        if (auto r = w.lock()) MoveY(r, r->anchoredPosition.y - 25, 0.18);
      });
    }
    co_await plat::WaitSeconds{0.1};
  }
}
