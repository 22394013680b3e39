/*
 * Builds the question with its two buttons and wires them: Quit asks the running engine to end,
 * and Stay fades the window out and leaves everything else as it was.
 */
#include "screens/QuitWindow.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "screens/HandleOf.h"
#include "screens/TextIds.h"
#include "screens/UIMgr.h"
#include "screens/WindowArt.h"

QuitWindow* QuitWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "QuitWindow");
  auto* w = root->AddComponent<QuitWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {760, 560}, TextIds::QuitTitle)->gameObject();
  WindowArt::Label(frame, r, TextIds::QuitQuestion, {0, 90}, 44, plat::UiStyle::Cream);
  // The buttons receive a weak handle, so their listeners neither own the window nor hold a bare
  // pointer to it.
  std::weak_ptr<QuitWindow> self = HandleOf(w);
  WindowArt::Row(frame, r, -110, 340, {280, 120},
                 {{"Quit", TextIds::Quit, plat::UiArt::ButtonKind::Gold,
                   IfAlive(self, &QuitWindow::OnBtn_Quit)},
                  {"Stay", TextIds::Stay, plat::UiArt::ButtonKind::Navy,
                   IfAlive(self, &QuitWindow::OnBtn_Stay)}});
  return w;
}

void QuitWindow::OnBtn_Quit() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // The window is not hidden here and stays up until the program ends. With no current engine the
  // press only makes its sound.
  if (plat::Engine* engine = plat::Engine::Current()) engine->Quit();
}

void QuitWindow::OnBtn_Stay() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  Hide(true, UIMgr::WindowFadeTime, {});
}
