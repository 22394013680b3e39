/*
 * Builds the see-through window shown over the table and closes it on a touch. Update polls the
 * primary pointer each frame and compares it with wasPressed_, so closing depends on a press
 * starting, not on one being held.
 */
#include "screens/SeeLatentBallWindow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/UiSystem.h"
#include "screens/GamePanel.h"
#include "screens/TextIds.h"
#include "screens/UIMgr.h"
#include "screens/WindowArt.h"

SeeLatentBallWindow* SeeLatentBallWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "SeeLatentBallWindow");
  // The table stays in full view: only a light veil.
  root->GetComponent<plat::Image>()->color = {0, 0, 0, 0.18f};
  auto* w = root->AddComponent<SeeLatentBallWindow>();
  plat::Text* title = WindowArt::Label(root, r, TextIds::LatentTitle, {0, 0}, 40, plat::UiStyle::GoldLight);
  title->rectTransform()->SetAnchors({0.5, 1}, {0.5, 1}, {0.5, 0.5});
  title->rectTransform()->anchoredPosition = {0, -300};
  title->outline = 2;
  plat::Text* hint = WindowArt::Label(root, r, TextIds::TapToClose, {0, 0}, 30, plat::UiStyle::Cream);
  hint->rectTransform()->SetAnchors({0.5, 0}, {0.5, 0}, {0.5, 0.5});
  hint->outline = 2;
  hint->rectTransform()->anchoredPosition = {0, 300};
  return w;
}

// Starting as pressed means that a touch still down from opening the window does not close it in
// the first Update; the pointer must be seen released once before a press counts.
void SeeLatentBallWindow::OnEnable() { wasPressed_ = true; }

void SeeLatentBallWindow::Update() {
  bool pressed = gameObject().scene().System<plat::UiSystem>().PrimaryPressed();
  // Only a press that starts while the window is open closes it.
  if (pressed && !wasPressed_) {
    UIMgr* ui = UIMgr::Instance();
    // The play screen's view is closed together with the window; without a UIMgr or panel, only
    // the window hides.
    if (auto panel = ui ? ui->gamePanel.lock() : nullptr) panel->CloseSeeLatentBall();
    Hide(false, 0, {});
  }
  wasPressed_ = pressed;
}
