/*
 * Splits a caption into one text per character and sends a staggered up-and-down wave through the
 * letters when a combo is reported. SetCaption creates the letters and Init stores their resting
 * places, which ClearAnimation later restores. Wave starts the letters one by one as a routine,
 * while the movement itself runs in the engine's tweens, so stopping means ending both.
 */
#include "screens/GP_NormalModeFrame.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"

namespace {

constexpr double kLift = 25, kHalfTime = 0.18, kStagger = 0.06;

// Tweens a letter's anchored y by `dy` from where it is now; `then` runs when it arrives.
void Bob(const std::weak_ptr<plat::RectTransform>& letter, double dy, std::function<void()> then) {
  auto rt = letter.lock();
  plat::Engine* engine = plat::Engine::Current();
  if (!rt || !engine) return;
  std::weak_ptr<plat::RectTransform> w = rt;
  auto tween = engine->tweens().Float(
      &rt->gameObject(), [w] { auto r = w.lock(); return r ? r->anchoredPosition.y : 0.0; },
      [w](double y) { if (auto r = w.lock()) r->anchoredPosition.y = y; },
      rt->anchoredPosition.y + dy, kHalfTime);
  if (then) tween.OnComplete(std::move(then));
}

}  // namespace

void GP_NormalModeFrame::Init() {
  // Lost letters still get an entry, which keeps both lists matched index by index for
  // ClearAnimation.
  comboTextPosList.clear();
  for (auto& w : comboTextList) {
    auto rt = w.lock();
    comboTextPosList.push_back(rt ? rt->anchoredPosition : plat::Vec2{});
  }
}

void GP_NormalModeFrame::SetCaption(const std::string& caption) {
  // Wave walks comboTextList across its waits, so it has to be stopped before the list is emptied
  // below.
  ClearAnimation();
  for (auto& w : comboTextList)
    if (auto rt = w.lock()) gameObject().scene().DestroyImmediate(&rt->gameObject());
  comboTextList.clear();
  caption_ = caption;
  // One piece per character: a byte that does not continue a UTF-8 sequence starts one.
  std::vector<std::string> letters;
  for (unsigned char c : caption) {
    // The bytes C3 A9 form one letter: C3 starts it and A9 is appended. The empty test covers a
    // caption that begins with a continuation byte, where back() would have nothing to return.
    if ((c & 0xC0) != 0x80 || letters.empty()) letters.emplace_back();
    letters.back().push_back(char(c));
  }
  plat::UiBuilder b(gameObject().scene(), nullptr);
  const double step = 26;
  // Five letters start at -52 and end at 52. The inner condition keeps an empty caption from
  // wrapping the unsigned size below zero.
  const double first = -step * double(letters.size() - (letters.empty() ? 0 : 1)) / 2;
  for (size_t i = 0; i < letters.size(); ++i) {
    plat::Text* letter = b.MakeText(&gameObject(), "Letter" + std::to_string(i), letters[i],
                                    {30, 50}, {first + step * double(i), 0}, 28,
                                    plat::UiStyle::Cream);
    letter->bold = true;
    // A wide letter (a Chinese character) may stand out of its narrow place.
    letter->shrinkToFit = false;
    comboTextList.push_back(std::static_pointer_cast<plat::RectTransform>(
        letter->rectTransform()->shared_from_this()));
  }
  Init();
}

void GP_NormalModeFrame::OnEnable() {
  EventMgr::Add(GameEvent::Combo, this, &GP_NormalModeFrame::Event_Combo);
}

void GP_NormalModeFrame::OnDisable() {
  EventMgr::Remove(GameEvent::Combo, this, &GP_NormalModeFrame::Event_Combo);
  ClearAnimation();
}

void GP_NormalModeFrame::Event_Combo(const EventPayload&) { ComboAnimation(); }

void GP_NormalModeFrame::ComboAnimation() {
  if (wave_) return;
  // `wave_` is released once the last letter has been started and one stagger has passed, while
  // letters may still be moving. Their tweens are ended here so a new wave starts from rest.
  ClearAnimation();
  wave_ = StartRoutine(Wave());
}

void GP_NormalModeFrame::ClearAnimation() {
  if (wave_) StopRoutine(wave_);
  wave_ = {};
  plat::Engine* engine = plat::Engine::Current();
  for (size_t i = 0; i < comboTextList.size(); ++i) {
    auto rt = comboTextList[i].lock();
    if (!rt) continue;
    // Tweens go first, as a live one would overwrite the restored position.
    if (engine) engine->tweens().KillAll(&rt->gameObject());
    if (i < comboTextPosList.size()) rt->anchoredPosition = comboTextPosList[i];
  }
}

plat::Routine GP_NormalModeFrame::Wave() {
  for (auto& letter : comboTextList) {
    std::weak_ptr<plat::RectTransform> w = letter;
    Bob(w, kLift, [w] { Bob(w, -kLift, {}); });
    co_await plat::WaitSeconds{kStagger};
  }
  wave_ = {};
}
