/*
 * Shows a hero level's conditions in a window that takes the place of the table's own condition
 * display. Enabling it fills the rows and hides that display; disabling it clears the rows and
 * brings the display back, so the two callbacks must stay paired. Closing runs the base fade and a
 * shrink side by side, and the next enabling undoes the shrink.
 */
#include "screens/HeroCheckpointInfoWindow.h"

#include "screens/CheckpointCondSlot.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiStyle.h"
#include "scoring/RoundMgr.h"
#include "screens/HandleOf.h"
#include "screens/TextIds.h"
#include "screens/WindowArt.h"
#include "screens/LanguageText.h"
#include "tableplay/GameMgr.h"
#include "presentation/AudioMgr.h"
#include "tableplay/TableCtl.h"

using plat::UiStyle;

namespace {
constexpr int kRows = 3;
}

HeroCheckpointInfoWindow* HeroCheckpointInfoWindow::Create(plat::GameObject* canvas,
                                                           plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "HeroCheckpointInfoWindow");
  auto* w = root->AddComponent<HeroCheckpointInfoWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {900, 820}, TextIds::HeroGoals)->gameObject();
  // Rows sit 150 apart, at y = 170, 20 and -130.
  for (int i = 0; i < kRows; ++i)
    w->condSlotList.push_back(HandleOf(CheckpointCondSlot::Create(frame, 820, 170 - i * 150)));
  std::weak_ptr<HeroCheckpointInfoWindow> self = HandleOf(w);
  WindowArt::Action(frame, r, "Close", TextIds::Go, {0, -300}, plat::UiArt::ButtonKind::Gold,
                    IfAlive(self, &HeroCheckpointInfoWindow::OnBtn_Close), {320, 120});
  return w;
}

void HeroCheckpointInfoWindow::OnEnable() {
  RoundMgr* rounds = RoundMgr::Instance();
  auto round = rounds ? rounds->GetLatelyRound() : nullptr;
  const auto& conds = round ? round->CondList : GameMgr::Checkpoint().CheckpointCondList;
  for (size_t i = 0; i < condSlotList.size(); ++i)
    if (auto slot = condSlotList[i].lock()) {
      // Rows beyond the number of conditions are hidden: a level with two conditions leaves the
      // third row out.
      if (i < conds.size()) slot->Init(conds[i]);
      else slot->Hide();
    }
  // A faded close leaves the scale at 0, and a reopening may come while the shrink still runs. The
  // tween has to be stopped before the scale is set back to 1, or it would go on shrinking the
  // window.
  if (plat::Engine* engine = plat::Engine::Current()) engine->tweens().KillAll(&gameObject());
  transform().SetLocalScale({1, 1, 1});
  if (GameMgr* game = GameMgr::Instance())
    if (auto table = game->GetTable()) table->HideCheckpointCond();
}

void HeroCheckpointInfoWindow::OnDisable() {
  for (auto& w : condSlotList)
    if (auto slot = w.lock()) slot->Hide();
  if (GameMgr* game = GameMgr::Instance())
    if (auto table = game->GetTable()) table->ShowCheckpointCond();
}

void HeroCheckpointInfoWindow::Hide(bool isFade, float fadeTime, UICallback call) {
  // The base class takes the callback, so the shrink has no completion step of its own.
  WindowBase::Hide(isFade, fadeTime, std::move(call));
  plat::Engine* engine = plat::Engine::Current();
  if (!isFade || !engine) return;
  std::weak_ptr<plat::GameObject> obj = gameObject().handle();
  // The tween is registered under this object, which is how KillAll in OnEnable finds it. Its
  // lambdas hold a weak handle and do nothing harmful to a destroyed object: the getter then gives
  // 0 and the setter skips.
  engine->tweens().Float(
      &gameObject(), [obj] { auto o = obj.lock(); return o ? o->transform().localScale().x : 0.0; },
      [obj](double s) { if (auto o = obj.lock()) o->transform().SetLocalScale({s, s, 1}); }, 0,
      fadeTime);
}

void HeroCheckpointInfoWindow::OnBtn_Close() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  Hide(true, 0.8f, {});
}
