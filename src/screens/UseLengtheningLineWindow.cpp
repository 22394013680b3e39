/*
 * Shows what the longer aim line looks like and settles the aid when the window closes. Create
 * draws the sample lines, and Show restarts the growing tween on the content frame. The close
 * button only hides the window; the request to GameMgr is made in OnDisable, so it follows however
 * the window is closed. A cleared level sets cancelled_ before hiding, which turns that request
 * off.
 */
#include "screens/UseLengtheningLineWindow.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "screens/GamePanel.h"
#include "screens/HandleOf.h"
#include "screens/TextIds.h"
#include "screens/UIMgr.h"
#include "screens/WindowArt.h"
#include "tableplay/GameMgr.h"

using plat::UiStyle;

UseLengtheningLineWindow* UseLengtheningLineWindow::Create(plat::GameObject* canvas,
                                                           plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "UseLengtheningLineWindow");
  auto* w = root->AddComponent<UseLengtheningLineWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {860, 700}, TextIds::LongerLine)->gameObject();
  w->frame = frame->handle();
  // A short and a long aim line side by side: what the aid changes.
  plat::UiBuilder b(root->scene(), r);
  plat::Image* ball = b.MakeImage(frame, "CueBall", {70, 70}, {-300, 110}, nullptr, plat::Color::White());
  // Half of the 70 side, which rounds the square into a circle.
  ball->cornerRadius = 35;
  b.MakeImage(frame, "ShortLine", {200, 8}, {-160, 140}, nullptr, {1, 1, 1, 0.45f});
  b.MakeImage(frame, "LongLine", {560, 10}, {20, 80}, nullptr, UiStyle::GoldLight);
  WindowArt::Label(frame, r, TextIds::LongerLineInfo, {0, -40}, 34, UiStyle::Cream);
  std::weak_ptr<UseLengtheningLineWindow> self = HandleOf(w);
  WindowArt::Action(frame, r, "Close", TextIds::Go, {0, -220}, plat::UiArt::ButtonKind::Gold,
                    IfAlive(self, &UseLengtheningLineWindow::OnBtn_Close), {320, 120});
  return w;
}

void UseLengtheningLineWindow::Show(bool isFade, float fadeTime, UICallback call) {
  WindowBase::Show(isFade, fadeTime, std::move(call));
  auto f = frame.lock();
  plat::Engine* engine = plat::Engine::Current();
  if (!f || !engine) return;
  // A tween left from an earlier opening would keep writing the scale, so it is stopped before the
  // content is set back to zero.
  tw.Kill();
  f->transform().SetLocalScale({0, 0, 1});
  tw = engine->tweens().Scale(*f, {1, 1, 1}, 0.6).SetEase(plat::Ease::OutBounce);
}

void UseLengtheningLineWindow::OnBtn_Close() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  Hide(true, UIMgr::WindowFadeTime, {});
}

void UseLengtheningLineWindow::OnEnable() {
  // Reset at each opening; otherwise one cleared level would cancel every later use of the window.
  cancelled_ = false;
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &UseLengtheningLineWindow::Event_ClearCheckpoint);
}

void UseLengtheningLineWindow::Event_ClearCheckpoint(const EventPayload&) {
  // Must come before Hide, because OnDisable reads the flag when the window goes inactive.
  cancelled_ = true;
  Hide(false, 0, {});
}

void UseLengtheningLineWindow::OnDisable() {
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &UseLengtheningLineWindow::Event_ClearCheckpoint);
  tw.Kill(true);
  // The content is left at full size even if the window closes in the middle of growing.
  if (auto f = frame.lock()) f->transform().SetLocalScale({1, 1, 1});
  // Quitting the game with the window open decides nothing either.
  if (gameObject().scene().ended()) return;
  GameMgr* game = GameMgr::Instance();
  // The order of the tests matters: UseLengtheningLine has an effect of its own and must not be
  // called after a cancel.
  const bool acted = !cancelled_ && game && game->UseLengtheningLine();
  UIMgr* ui = UIMgr::Instance();
  // The play screen is told in the cancelled case too, with false, so its toggle does not wait for
  // an answer.
  if (auto panel = ui ? ui->gamePanel.lock() : nullptr) panel->LengtheningLineDecided(acted);
}
