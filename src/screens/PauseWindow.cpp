/*
 * Builds the pause window and ties the Menu pause reason to its time on screen: Open sets it,
 * while Hide and OnDisable clear it. Both buttons close the window through Hide.
 */
#include "screens/PauseWindow.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiStyle.h"
#include "screens/BackNav.h"
#include "screens/GamePause.h"
#include "presentation/AudioMgr.h"
#include "screens/HandleOf.h"
#include "screens/TextIds.h"
#include "screens/UIMgr.h"
#include "screens/WindowArt.h"

PauseWindow* PauseWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "PauseWindow");
  auto* w = root->AddComponent<PauseWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {760, 620}, TextIds::Paused)->gameObject();
  WindowArt::Label(frame, r, TextIds::PauseHint, {0, 110}, 38, plat::UiStyle::Cream);
  std::weak_ptr<PauseWindow> self = HandleOf(w);
  WindowArt::Action(frame, r, "Resume", TextIds::Resume, {0, -20}, plat::UiArt::ButtonKind::Gold,
                    IfAlive(self, &PauseWindow::OnBtn_Resume), {420, 120});
  WindowArt::Action(frame, r, "Leave", TextIds::LeaveLevel, {0, -170}, plat::UiArt::ButtonKind::Navy,
                    IfAlive(self, &PauseWindow::OnBtn_Leave), {420, 110});
  return w;
}

void PauseWindow::Open() {
  GamePause::Set(GamePause::Reason::Menu, true);
  Show(false, 0, {});
}

void PauseWindow::OnBtn_Resume() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  Hide(true, UIMgr::WindowFadeTime, {});
}

void PauseWindow::OnBtn_Leave() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // Closes without a fade, so the pause reason is cleared before the level is left.
  Hide(false, 0, {});
  BackNav::LeaveLevel();
}

void PauseWindow::Hide(bool isFade, float fadeTime, UICallback call) {
  // This has to come before the fade starts, because a fade cannot advance while the pause holds
  // the clock.
  GamePause::Set(GamePause::Reason::Menu, false);
  WindowBase::Hide(isFade, fadeTime, std::move(call));
}

// Covers a window disabled without Hide, which would otherwise leave the Menu reason set. After
// Hide it merely sets false again.
void PauseWindow::OnDisable() { GamePause::Set(GamePause::Reason::Menu, false); }
