/*
 * Runs the control layer of a replay. Create builds five buttons from a table and keeps handles to
 * the play caption and the shot label. Previous, next and camera are passed on to VideoPlayMgr,
 * while play and pause are handled here through isPlaying and the global time scale, which must
 * change together. Leaving restores normal time, fades the panel out and only then clears the
 * level and opens the replay browser.
 */
#include "screens/VideoOperatePanel.h"

#include "foundation/GameState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "replays/VideoPlayMgr.h"
#include "screens/HandleOf.h"
#include "screens/UIMgr.h"
#include "screens/VideoPanel.h"
#include "tableplay/GameMgr.h"

namespace {

void Click() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
}

}  // namespace

VideoOperatePanel* VideoOperatePanel::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::UiBuilder b(canvas->scene(), r);
  plat::GameObject* root = &b.MakeFill(canvas, "VideoOperatePanel")->gameObject();
  // Made inactive before the component is added, so the panel starts hidden until it is shown.
  root->SetActive(false);
  auto* panel = root->AddComponent<VideoOperatePanel>();
  std::weak_ptr<VideoOperatePanel> self = HandleOf(panel);
  // The row of controls in the bottom band, under the table.
  struct Control {
    const char* name;
    const char* label;
    void (VideoOperatePanel::*fn)();
  };
  // The order counts: the loop below treats index 1 as the play button, whose caption changes, and
  // index 4 as the quit button, which gets the navy style.
  const Control controls[] = {{"Btn_Previous", "◀◀", &VideoOperatePanel::OnBtn_Previous},
                              {"Btn_Play", "||", &VideoOperatePanel::OnBtn_Play},
                              {"Btn_Next", "▶▶", &VideoOperatePanel::OnBtn_Next},
                              {"Btn_Camera", "◎", &VideoOperatePanel::OnBtn_Camera},
                              {"Btn_Quit", "✕", &VideoOperatePanel::OnBtn_Quit}};
  for (int i = 0; i < 5; ++i) {
    // The x positions run from -400 to 400 in steps of 200, so buttons 170 wide have 30 between
    // them.
    plat::Button* button = b.MakeButton(root, controls[i].name, controls[i].label, {170, 150},
                                        {-400.0 + 200.0 * i, -800},
                                        i == 4 ? plat::UiArt::ButtonKind::Navy
                                               : plat::UiArt::ButtonKind::Gold);
    button->AddListener(IfAlive(self, controls[i].fn));
    if (i == 1)
      if (auto* t = button->gameObject().GetComponentInChildren<plat::Text>(true))
        panel->text_btn_play = HandleOf(t);
  }
  plat::Text* page = b.MakeText(root, "Text_Page", "", {400, 90}, {0, 820}, 60,
                                plat::UiStyle::GoldLight);
  page->bold = true;
  page->shadow = true;
  panel->text_page = HandleOf(page);
  return panel;
}

void VideoOperatePanel::OnEnable() {
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &VideoOperatePanel::Event_ClearCheckpoint);
  // The caption is brought in line with isPlaying at each showing, as the flag outlives a hide.
  UpdateButton();
}

void VideoOperatePanel::OnDisable() {
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &VideoOperatePanel::Event_ClearCheckpoint);
}

void VideoOperatePanel::UpdateButton() {
  if (auto t = text_btn_play.lock()) t->text = isPlaying ? "||" : "▶";
}

void VideoOperatePanel::OnBtn_Play() {
  Click();
  isPlaying = !isPlaying;
  // The time scale is global, so a pause stops everything that runs on scaled time, not just the
  // replay.
  plat::Time::SetTimeScale(isPlaying ? 1 : 0);
  UpdateButton();
}

void VideoOperatePanel::OnBtn_Previous() {
  Click();
  // Stepping leaves isPlaying and the time scale as they are, so a paused replay stays paused as
  // far as this panel is concerned.
  if (VideoPlayMgr* player = VideoPlayMgr::Instance()) player->Previous();
}

void VideoOperatePanel::OnBtn_Next() {
  Click();
  if (VideoPlayMgr* player = VideoPlayMgr::Instance()) player->Next();
}

void VideoOperatePanel::OnBtn_Camera() {
  Click();
  if (VideoPlayMgr* player = VideoPlayMgr::Instance()) player->NextCamera();
}

void VideoOperatePanel::OnBtn_Quit() {
  Click();
  // Running again first: the fade out and everything after it run on scaled time.
  Event_ClearCheckpoint({});
  Hide(true, UIMgr::PanelFadeTime, [] {
    // The level is cleared before the state becomes Title and the browser opens, so listeners to
    // the event still see the state the replay ran in. The callback captures nothing and looks up
    // each manager when it runs, skipping those that are gone.
    EventMgr::Tigger(GameEvent::ClearCheckpoint);
    if (GameMgr* game = GameMgr::Instance()) game->GameState = GameState::Title;
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBGM(BGM::bgm_lobby);
    UIMgr* ui = UIMgr::Instance();
    if (auto browser = ui ? ui->videoPanel.lock() : nullptr)
      browser->Show(true, UIMgr::PanelFadeTime, {});
  });
}

// Reached from the quit button and from the event. Running it twice is harmless, since it sets
// fixed values and does not toggle.
void VideoOperatePanel::Event_ClearCheckpoint(const EventPayload&) {
  // A replay left while paused does not leave the game frozen.
  isPlaying = true;
  plat::Time::SetTimeScale(1);
  UpdateButton();
}
