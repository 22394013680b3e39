/*
 * Shows the results of a won level, stores the level as a replay and pays out its gold. Each
 * showing starts in OnEnable, which reads the round manager once, fills the labels and sets the
 * replay going behind the window. Both buttons then pay from the captured totalGold and go out
 * through LeaveLevel. They share paid_, so one showing pays at most once, whichever button comes
 * first. LeaveLevel hides the play screen, raises ClearCheckpoint and only then hides this window.
 */
#include "screens/BattleReportWindow.h"

#include <algorithm>

#include "foundation/Tools.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiStyle.h"
#include "presentation/EffectMgr.h"
#include "presentation/UIEffect_GoldPrompt.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"
#include "replays/VideoPlayMgr.h"
#include "screens/VideoOperatePanel.h"
#include "scoring/RoundMgr.h"
#include "screens/GamePanel.h"
#include "screens/HandleOf.h"
#include "screens/RewardAd.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/TitleCommonPanel.h"
#include "screens/UIMgr.h"
#include "screens/TextIds.h"
#include "screens/WindowArt.h"
#include "screens/LanguageText.h"
#include "tableplay/GameMgr.h"
#include "tableplay/PoolPhysics.h"
#include "presentation/AudioMgr.h"

using plat::UiStyle;

BattleReportWindow* BattleReportWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "BattleReportWindow");
  auto* w = root->AddComponent<BattleReportWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {860, 900}, TextIds::LevelClear)->gameObject();
  w->text_checkpoint = HandleOf(WindowArt::Label(frame, r, "", {0, 250}, 48, UiStyle::Cream));
  plat::Text* crown = WindowArt::Label(frame, r, TextIds::Crown, {0, 150}, 56, UiStyle::GoldLight);
  crown->bold = true;
  // The crown label gets its own group so that OnEnable can show or hide it through alpha alone.
  w->cg_crown = HandleOf(crown->gameObject().AddComponent<plat::CanvasGroup>());
  WindowArt::Label(frame, r, TextIds::Gold, {-180, 40}, 36, UiStyle::Cream);
  w->text_totleGold = HandleOf(WindowArt::Label(frame, r, "0", {-180, -30}, 64, UiStyle::Gold));
  WindowArt::Label(frame, r, TextIds::BestCombo, {180, 40}, 36, UiStyle::Cream);
  w->text_combo = HandleOf(WindowArt::Label(frame, r, "0", {180, -30}, 64, UiStyle::Gold));
  std::weak_ptr<BattleReportWindow> self = HandleOf(w);
  WindowArt::Row(frame, r, -300, 380, {340, 120},
                 {{"Collect", TextIds::Collect, plat::UiArt::ButtonKind::Gold,
                   IfAlive(self, &BattleReportWindow::OnBtn_Collect)},
                  {"Ads", TextIds::TripleAd, plat::UiArt::ButtonKind::Green,
                   IfAlive(self, &BattleReportWindow::OnBtn_Ads)}});
  return w;
}

void BattleReportWindow::OnEnable() {
  // Without this reset a second win would find paid_ still true from the last one, and neither
  // button would pay or close the window.
  paid_ = false;
  RoundMgr* rounds = RoundMgr::Instance();
  const int id = GameMgr::Checkpoint().ID;
  if (auto t = text_checkpoint.lock()) t->text = LanguageText::Format(TextIds::Level, {std::to_string(id)});
  // With no round manager the window still opens: no crown, 0 gold and a best combo of 0.
  bool crown = rounds && rounds->GetCrown();
  if (AudioMgr* audio = AudioMgr::Instance())
    audio->PlaySE(crown ? SE::one_cue_clear : SE::more_cue_clear);
  if (auto cg = cg_crown.lock()) cg->alpha = crown ? 1.0f : 0.0f;
  totalGold = rounds ? rounds->GetTotalGold() : 0;
  if (auto t = text_totleGold.lock()) t->text = Tools::Convert_Gold(totalGold);
  // The highest combo of any round, not their sum: rounds with 2, 5 and 3 show 5. Empty entries
  // are skipped, and an empty list shows 0.
  int best = 0;
  if (rounds)
    for (auto& round : rounds->GetRoundList())
      if (round) best = std::max(best, round->GetCombo());
  if (auto t = text_combo.lock()) t->text = std::to_string(best);

  // The level is kept as a replay.
  GameMgr* game = GameMgr::Instance();
  // The replay is made with the sub-step count of the running game; the built-in constant serves
  // only when there is no game manager.
  auto video = VideoDataMgr::NewVideo(id, CheckpointType::Normal, rounds,
                                      game ? game->PhysicsSubSteps() : PoolPhysics::kSubSteps);
  // Set before AddVideoData, so the record already carries its crown when it is handed over.
  video->Crown = crown;
  VideoDataMgr::AddVideoData(video);

  // The table stays behind the window without the play screen.
  UIMgr* mgr = UIMgr::Instance();
  if (auto panel = mgr ? mgr->gamePanel.lock() : nullptr) panel->Hide(false, 0, {});
  // The level just won plays again on the table behind the window, without its controls.
  if (VideoPlayMgr* player = VideoPlayMgr::Instance()) player->PlayVideo(video);
  // Comes after PlayVideo, so that controls brought up by starting the replay would be hidden as
  // well.
  if (auto controls = mgr ? mgr->videoOperatePanel.lock() : nullptr) controls->Hide(false, 0, {});
}

void BattleReportWindow::OnDisable() { if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBGM(BGM::bgm_lobby); }

void BattleReportWindow::LeaveLevel() {
  UIMgr* mgr = UIMgr::Instance();
  std::weak_ptr<BattleReportWindow> self = HandleOf(this);
  // This step may run after the window is gone. The weak handle then skips only the window's own
  // Hide; ClearCheckpoint is raised in either case.
  auto then = [self] {
    EventMgr::Tigger<GameEvent::ClearCheckpoint>();
    if (auto s = self.lock()) s->Hide();
  };
  // Without a play screen there is no hide to wait for, so the step runs directly; otherwise the
  // window would never close.
  if (auto panel = mgr ? mgr->gamePanel.lock() : nullptr) panel->Hide(false, 0, then);
  else then();
}

void BattleReportWindow::OnBtn_Collect() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // The check follows the click sound, so a second tap still sounds but changes nothing.
  if (paid_) return;
  paid_ = true;
  // Copied before leaving, so the amount paid does not depend on what the ClearCheckpoint
  // listeners do to this window.
  int64_t gold = totalGold;
  LeaveLevel();
  UserDataMgr::AddGold(gold, true);
}

void BattleReportWindow::OnBtn_Ads() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  if (paid_) return;
  std::weak_ptr<BattleReportWindow> self = HandleOf(this);
  // paid_ is set in the callback and not here, so an advertisement that never calls back leaves
  // both buttons working. The callback checks it again because the gold may have been collected in
  // the meantime.
  RewardAd::Show([self] {
    auto s = self.lock();
    if (!s || s->paid_) return;
    s->paid_ = true;
    int64_t gold = s->totalGold;
    // With totalGold at 120 this adds 360, while the prompt below gets the plain 120 and the
    // factor 3.
    UserDataMgr::AddGold(3 * gold, false);
    s->LeaveLevel();
    if (EffectMgr* fx = EffectMgr::Instance())
      if (auto* g = fx->CreateUIEffectAs<UIEffect_GoldPrompt>(UIEffectType::GoldPrompt))
        g->Play(gold, 3);
  });
}

// The callback captures nothing, so it needs no check that this window still exists when the half
// second is over.
void BattleReportWindow::Hide() {
  // The level choice comes with the map screens; until then the way back is the title.
  WindowBase::Hide(true, 0.5f, [] { SelectCheckpointPanel::ShowAfterLevel(); });
}
