/*
 * Builds the title's settings window from the controls shared through SettingsWindow and adds its
 * own quit and close buttons. Quitting goes to the engine, while closing uses the handler that is
 * not defined here.
 */
#include "screens/UserSetWindow.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "presentation/AudioMgr.h"
#include "screens/HandleOf.h"
#include "screens/TextIds.h"
#include "screens/WindowArt.h"

UserSetWindow* UserSetWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "UserSetWindow");
  auto* w = root->AddComponent<UserSetWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {960, 720}, TextIds::Settings)->gameObject();
  BuildCommon(w, frame, r, 170);
  std::weak_ptr<UserSetWindow> self = HandleOf(w);
  // The two buttons stand 400 apart and are 360 wide, which leaves a gap of 40 between them.
  WindowArt::Action(frame, r, "Quit", TextIds::QuitGame, {-200, -230}, plat::UiArt::ButtonKind::Navy,
                    IfAlive(self, &UserSetWindow::OnBtn_Quit), {360, 110});
  WindowArt::Action(frame, r, "Close", TextIds::Close, {200, -230}, plat::UiArt::ButtonKind::Gold,
                    IfAlive(self, &UserSetWindow::OnBtn_Close), {360, 110});
  return w;
}

void UserSetWindow::OnBtn_Quit() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // Without a current engine the press only makes the sound.
  if (plat::Engine* engine = plat::Engine::Current()) engine->Quit();
}
