/*
 * Shows one ball as a slot to press: Init binds the ball and picks its picture, OnToggle passes it
 * to AutoAim, and Clear unbinds and hides. The ball is held weakly, so a press after it is gone
 * only makes the click sound.
 */
#include "screens/BallSlot.h"

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "presentation/AudioMgr.h"
#include "screens/UIMgr.h"
#include "tableplay/BallCtl.h"
#include "tableplay/GameMgr.h"

void BallSlot::Init(const std::shared_ptr<BallCtl>& ball) {
  ctl = ball;
  gameObject().SetActive(true);
  if (auto t = toggle.lock()) t->SetIsOnWithoutNotify(false);
  auto img = image.lock();
  if (!img || !ball) return;
  const int n = LocalDataMgr::GetBallNumber(ball->Ball.Type, ball->Ball.Color);
  UIMgr* ui = UIMgr::Instance();
  // A number outside the sprite list, or a missing UIMgr, gives no sprite, which leads to the disc
  // below.
  img->sprite = ui && n >= 0 && n < int(ui->ballSpriteList.size()) ? ui->ballSpriteList[size_t(n)]
                                                                     : nullptr;
  // Without icon pictures the slot is a disc in the ball's colour.
  if (!img->sprite) {
    plat::Color c = LocalDataMgr::GetBallColor(ball->Ball.Type, ball->Ball.Color);
    img->color = c;
    img->cornerRadius = 30;
  }
}

void BallSlot::Clear() {
  ctl.reset();
  gameObject().SetActive(false);
}

void BallSlot::OnToggle(bool isOn) {
  if (!isOn) return;
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // Switched off again at once, so the toggle works like a button and the next press arrives as
  // `isOn` again.
  if (auto t = toggle.lock()) t->SetIsOnWithoutNotify(false);
  auto ball = ctl.lock();
  GameMgr* game = GameMgr::Instance();
  if (ball && game) game->AutoAim(ball.get());
}
