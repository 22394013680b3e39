/*
 * Builds and runs the result window of a hero level. Show reads the latest round, fills the
 * condition rows and stars from it, and lays out the bottom buttons according to whether a next
 * level may be entered. A win is also stored as a video and played back on the table behind the
 * window, while a loss stops before that. The buttons then lead out through the game panel to
 * level selection, or through Replay into the same or the following level. The current checkpoint
 * supplies the id throughout, so it must still be the finished level when a button is pressed.
 */
#include "screens/HeroBattleReportWindow.h"

#include <algorithm>

#include "foundation/Tools.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiStyle.h"
#include "progress/VideoDataMgr.h"
#include "replays/VideoPlayMgr.h"
#include "screens/VideoOperatePanel.h"
#include "scoring/RoundMgr.h"
#include "screens/GamePanel.h"
#include "screens/CheckpointCondSlot.h"
#include "screens/HandleOf.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/TitleCommonPanel.h"
#include "screens/UIMgr.h"
#include "screens/TextIds.h"
#include "screens/WindowArt.h"
#include "screens/LanguageText.h"
#include "screens/LevelEntry.h"
#include "tableplay/GameMgr.h"
#include "tableplay/PoolPhysics.h"
#include "presentation/AudioMgr.h"

using plat::Color;
using plat::UiStyle;

namespace {
constexpr int kStars = 3;
constexpr double kRowStep = 250;  // between the buttons of the bottom row
constexpr Color kStarOff{1, 1, 1, 0.18f};
}  // namespace

HeroBattleReportWindow* HeroBattleReportWindow::Create(plat::GameObject* canvas,
                                                       plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "HeroBattleReportWindow");
  auto* w = root->AddComponent<HeroBattleReportWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {860, 960}, TextIds::HeroLevelTitle)->gameObject();
  w->text_checkpoint = HandleOf(WindowArt::Label(frame, r, "", {0, 270}, 44, UiStyle::Cream));
  plat::Text* won = WindowArt::Label(frame, r, TextIds::Victory, {0, 170}, 80, UiStyle::GoldLight);
  won->bold = true;
  plat::Text* lost = WindowArt::Label(frame, r, TextIds::Defeat, {0, 170}, 80, Color::Bytes(232, 96, 96));
  lost->bold = true;
  w->go_winFrame = HandleOf(&won->gameObject());
  w->go_lostFrame = HandleOf(&lost->gameObject());
  // The stars stand at x = -130, 0 and 130 and start unlit; Show colours them.
  for (int i = 0; i < kStars; ++i)
    w->starList.push_back(
        HandleOf(WindowArt::Label(frame, r, "\u2605", {(i - 1) * 130.0, 70}, 100, kStarOff)));
  // The rows go down in steps of 70, at y = -40, -110 and -180.
  for (int i = 0; i < kStars; ++i) {
    CheckpointCondSlot* row = CheckpointCondSlot::Create(frame, 780, -40 - i * 70.0);
    row->fontSize = 30;
    w->condSlotList.push_back(HandleOf(row));
  }
  std::weak_ptr<HeroBattleReportWindow> self = HandleOf(w);
  std::vector<plat::Button*> row = WindowArt::Row(
      frame, r, -300, kRowStep, {230, 110},
      {{"Return", TextIds::Return, plat::UiArt::ButtonKind::Navy,
        IfAlive(self, &HeroBattleReportWindow::OnBtn_Return)},
       {"ResetPlay", TextIds::Retry, plat::UiArt::ButtonKind::Gold,
        IfAlive(self, &HeroBattleReportWindow::OnBtn_ResetPlay)},
       {"Next", TextIds::Next, plat::UiArt::ButtonKind::Green,
        IfAlive(self, &HeroBattleReportWindow::OnBtn_Next)}});
  // Next must stay the last entry of the row: go_btn_next is taken from the back, and Show leaves
  // out the last button when it centres the others.
  w->go_btn_next = HandleOf(&row.back()->gameObject());
  for (plat::Button* b : row)
    w->rowButtons_.push_back(HandleOf(b->gameObject().GetComponent<plat::RectTransform>()));
  return w;
}

void HeroBattleReportWindow::Show(bool win) {
  isWin = win;
  WindowBase::Show(true, UIMgr::WindowFadeTime, {});
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBGM(BGM::none);
  RoundMgr* rounds = RoundMgr::Instance();
  // Without a round the window still opens, with no star lit and the condition rows hidden.
  auto round = rounds ? rounds->GetLatelyRound() : nullptr;
  // A lost level earns no star, whatever was met during play.
  if (round && !win)
    for (auto& cond : round->CondList) cond.IsComplete = false;
  // On a loss the flags were cleared in the round itself just above, so the count is 0 and the
  // rows filled below show the same failure.
  int earned = 0;
  if (round)
    for (auto& cond : round->CondList) earned += cond.IsComplete ? 1 : 0;
  // Stars light from the left by count and do not match the rows one to one: with the first and
  // third conditions met, the first and second stars light.
  litStars_ = std::min<int>(earned, int(starList.size()));
  for (size_t i = 0; i < condSlotList.size(); ++i)
    if (auto row = condSlotList[i].lock()) {
      if (round && i < round->CondList.size()) row->Init(round->CondList[i]);
      else row->Hide();
    }
  for (size_t i = 0; i < starList.size(); ++i)
    if (auto s = starList[i].lock()) s->color = int(i) < earned ? UiStyle::Gold : kStarOff;

  const int id = GameMgr::Checkpoint().ID;
  GameMgr* game = GameMgr::Instance();
  // Next needs a win and an id below MaxHeroCheckpoint, so id + 1 stays within it: with a maximum
  // of 20, level 19 offers Next and level 20 does not.
  const bool next = win && game && id < game->MaxHeroCheckpoint;
  if (auto g = go_btn_next.lock()) g->SetActive(next);
  // Without the next button the other two sit in the middle.
  const size_t shown = next ? rowButtons_.size() : rowButtons_.size() - 1;
  // Placed again at each opening, because the same window may show three buttons after one level
  // and two after another. Just x changes; the height from Create stays.
  for (size_t i = 0; i < shown; ++i)
    if (auto rt = rowButtons_[i].lock())
      rt->anchoredPosition.x = WindowArt::RowX(i, shown, kRowStep);
  if (auto g = go_winFrame.lock()) g->SetActive(win);
  if (auto g = go_lostFrame.lock()) g->SetActive(!win);
  if (auto t = text_checkpoint.lock()) t->text = LanguageText::Format(TextIds::HeroLevel, {std::to_string(id)});
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(win ? SE::hero_win : SE::hero_lose);
  if (!win) return;

  // The video takes the game's current physics sub-step count, or the default constant when there
  // is no GameMgr. The star count is set before the video is stored and played.
  auto video = VideoDataMgr::NewVideo(id, CheckpointType::Hero, rounds,
                                      game ? game->PhysicsSubSteps() : PoolPhysics::kSubSteps);
  video->StarCount = earned;
  VideoDataMgr::AddVideoData(video);
  UIMgr* mgr = UIMgr::Instance();
  if (auto panel = mgr ? mgr->gamePanel.lock() : nullptr) panel->Hide(false, 0, {});
  // The level just won plays again on the table behind the window, without its controls.
  if (VideoPlayMgr* player = VideoPlayMgr::Instance()) player->PlayVideo(video);
  if (auto controls = mgr ? mgr->videoOperatePanel.lock() : nullptr) controls->Hide(false, 0, {});
}

void HeroBattleReportWindow::OnBtn_Return() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBGM(BGM::bgm_lobby);
  UIMgr* mgr = UIMgr::Instance();
  std::weak_ptr<HeroBattleReportWindow> self = HandleOf(this);
  // Clears the checkpoint first, then fades this window for 0.5 s and opens level selection from
  // the fade's callback. The weak handle covers the window being destroyed while the game panel
  // hides; the clear event is sent even then.
  auto then = [self] {
    EventMgr::Tigger<GameEvent::ClearCheckpoint>();
    if (auto s = self.lock())
      s->Hide(true, 0.5f, [] { SelectCheckpointPanel::ShowAfterLevel(); });
  };
  // The game panel gets the rest as its hide callback; with no panel it runs directly, so the
  // return does not depend on one.
  if (auto panel = mgr ? mgr->gamePanel.lock() : nullptr) panel->Hide(false, 0, then);
  else then();
}

void HeroBattleReportWindow::Replay(int id) {
  // Entry comes first: unless the result is Entered, nothing on screen changes and the player can
  // still choose another button. The current checkpoint type is passed on, so retry and next stay
  // in the same kind of level.
  if (LevelEntry::Enter(id, true, GameMgr::Checkpoint().CheckpointType) !=
      LevelEntry::Result::Entered)
    return;
  UIMgr* mgr = UIMgr::Instance();
  if (auto panel = mgr ? mgr->gamePanel.lock() : nullptr) panel->Show(false, 0, {});
  Hide(true, UIMgr::WindowFadeTime, {});
}

void HeroBattleReportWindow::OnBtn_ResetPlay() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  Replay(GameMgr::Checkpoint().ID);
}

void HeroBattleReportWindow::OnBtn_Next() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // No upper limit is checked here; Show keeps the button hidden when id + 1 would exceed the
  // highest level.
  Replay(GameMgr::Checkpoint().ID + 1);
}
