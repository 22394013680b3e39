/*
 * Builds the window offered when lives run out and carries out its three choices. Create lays out
 * the labels and buttons and keeps weak handles to the two texts that change, which OnEnable fills
 * from the current level and the reward constant. Each button plays the click sound first. The ad
 * adds lives to the running level, the retry enters the same level again, and quitting leaves it
 * through BackNav; each path hides the window once its action has gone through.
 */
#include "screens/TryAgainWindow.h"

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiStyle.h"
#include "screens/BackNav.h"
#include "screens/HandleOf.h"
#include "screens/RewardAd.h"
#include "screens/UIMgr.h"
#include "screens/TextIds.h"
#include "screens/WindowArt.h"
#include "screens/LanguageText.h"
#include "screens/LevelEntry.h"
#include "tableplay/GameMgr.h"
#include "presentation/AudioMgr.h"

using plat::UiStyle;

TryAgainWindow* TryAgainWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "TryAgainWindow");
  auto* w = root->AddComponent<TryAgainWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {860, 900}, TextIds::OutOfLives)->gameObject();
  w->text_checkpoint = HandleOf(WindowArt::Label(frame, r, "", {0, 230}, 48, UiStyle::Cream));
  WindowArt::Label(frame, r, "\u2665", {-60, 90}, 110, plat::Color::Bytes(232, 72, 84));
  plat::Text* add = WindowArt::Label(frame, r, "+3", {60, 90}, 80, UiStyle::GoldLight);
  add->bold = true;
  w->text_addLife = HandleOf(add);
  // The buttons hold a weak handle to the window, not a pointer, so a press after its destruction
  // finds nothing to call.
  std::weak_ptr<TryAgainWindow> self = HandleOf(w);
  WindowArt::Action(frame, r, "PlayAds", TextIds::LivesAd, {0, -70}, plat::UiArt::ButtonKind::Green,
                    IfAlive(self, &TryAgainWindow::OnBtn_PlayAds), {560, 120},
                    {std::to_string(LocalDataMgr::PlayAdsAddLife)});
  WindowArt::Row(frame, r, -250, 300, {260, 120},
                 {{"Reset", TextIds::Retry, plat::UiArt::ButtonKind::Gold,
                   IfAlive(self, &TryAgainWindow::OnBtn_Reset)},
                  {"Quit", TextIds::Quit, plat::UiArt::ButtonKind::Navy,
                   IfAlive(self, &TryAgainWindow::OnBtn_Quit)}});
  return w;
}

void TryAgainWindow::OnEnable() {
  // Replaces the caption given in Create, so the number shown is the same constant that the ad
  // callback adds.
  if (auto t = text_addLife.lock()) t->text = "+" + std::to_string(LocalDataMgr::PlayAdsAddLife);
  if (auto t = text_checkpoint.lock()) t->text = LanguageText::Format(TextIds::Level, {std::to_string(GameMgr::Checkpoint().ID)});
}

void TryAgainWindow::OnBtn_PlayAds() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  std::weak_ptr<TryAgainWindow> self = HandleOf(this);
  RewardAd::Show([self] {
    auto s = self.lock();
    // The ad may end after the window has been destroyed or hidden; then no life is added and
    // nothing is hidden.
    if (!s || !s->gameObject().activeInHierarchy()) return;
    if (GameMgr* game = GameMgr::Instance()) game->AddLife(LocalDataMgr::PlayAdsAddLife);
    s->Hide(true, UIMgr::WindowFadeTime, {});
  });
}

void TryAgainWindow::OnBtn_Reset() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // Only Entered hides the window. Any other result leaves it open, so the player can still choose
  // the ad or quit.
  if (LevelEntry::Enter(GameMgr::Checkpoint().ID, true, GameMgr::Checkpoint().CheckpointType) ==
      LevelEntry::Result::Entered)
    Hide(true, UIMgr::WindowFadeTime, {});
}

void TryAgainWindow::OnBtn_Quit() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  BackNav::LeaveLevel();
  Hide(true, UIMgr::WindowFadeTime, {});
}
