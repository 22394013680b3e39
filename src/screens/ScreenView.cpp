/*
 * Carries out table play's requests on the main scene's audio, effects and screens, one virtual
 * call per request. Install makes this class the current PlayView and ScreenProfileView the
 * current ProfileView; the latter comes back here for its prompt effects. The class adds no data
 * of its own, so targets are found afresh through the Instance calls and UIMgr's weak handles.
 * Methods that accept a completion callback either hand it to the effect or panel or run it
 * themselves, because the caller waits for it.
 */
#include "screens/ScreenView.h"

#include <set>

#include "aiming/ClubsCtl.h"
#include "platform/core/GameObject.h"
#include "platform/store/Log.h"
#include "presentation/AudioMgr.h"
#include "presentation/EffectMgr.h"
#include "presentation/UIEffect_GoldPrompt.h"
#include "presentation/UIEffect_Text.h"
#include "presentation/UIEffect_UsePhy.h"
#include "progress/ProfileView.h"
#include "screens/BattleReportWindow.h"
#include "screens/DragMainBallWindow.h"
#include "screens/GamePanel.h"
#include "screens/HeroBattleReportWindow.h"
#include "screens/HeroCheckpointInfoWindow.h"
#include "screens/ScreenProfileView.h"
#include "screens/TitleCommonPanel.h"
#include "screens/TryAgainWindow.h"
#include "screens/UIMgr.h"
#include "tableplay/HeadlessPlayView.h"

namespace {

// Logs a feature the screens do not have yet, once per feature.
void Unbuilt(const std::string& what) {
  // Shared by all calls for the life of the program; the key is the full text, so each unknown
  // effect id gets its own line.
  static std::set<std::string> seen;
  if (seen.insert(what).second) plat::Log::Info("screens: nothing shows " + what + " yet");
}

// Folds a missing UIMgr and an expired handle into one null result, and holds the target alive for
// the length of the call.
template <class T>
std::shared_ptr<T> Live(std::weak_ptr<T> UIMgr::*field) {
  UIMgr* mgr = UIMgr::Instance();
  return mgr ? (mgr->*field).lock() : nullptr;
}

}  // namespace

// Both views are set together, as the profile's effects are drawn by this class; Uninstall must
// clear both for the same reason.
void ScreenView::Install() {
  PlayView::Set(std::make_shared<ScreenView>());
  ProfileView::Set(std::make_shared<ScreenProfileView>());
}

void ScreenView::Uninstall() {
  PlayView::Set(nullptr);
  ProfileView::Set(nullptr);
}

void ScreenView::PlaySE(SE se) {
  if (AudioMgr* a = AudioMgr::Instance()) a->PlaySE(se);
}

void ScreenView::PlayBGM(BGM bgm) {
  if (AudioMgr* a = AudioMgr::Instance()) a->PlayBGM(bgm);
}

// The switch has no default: a kind added to PlayParticle shows nothing until it gets a case here.
void ScreenView::ShowParticle(PlayParticle kind, plat::Vec3 at) {
  EffectMgr* fx = EffectMgr::Instance();
  if (!fx) return;
  switch (kind) {
    case PlayParticle::Goal:
      fx->CreateParticleEffect(ParticleEffectType::Goal, at, {});
      return;
    case PlayParticle::SpecialBall:
      fx->CreateParticleEffect(ParticleEffectType::SpecialBall, at, {});
      return;
    case PlayParticle::HollowBall:
      fx->CreateParticleEffect(ParticleEffectType::HollowBall, at, {});
      return;
    case PlayParticle::BallSelect:
      fx->CreateParticleEffect(ParticleEffectType::BallSelect, at, {});
      return;
    case PlayParticle::MainBallProtectLight:
      if (auto* e = fx->CreateUIEffect(UIEffectType::MainBallProtectLight, {})) e->PlaceAtWorld(at);
      return;
  }
}

// The text must exist before it can be placed, so a failed creation ends the call. The amount is
// written with a plus sign: 50 shows as "+50".
void ScreenView::ShowComboReward(int64_t gold, plat::Vec3 at) {
  EffectMgr* fx = EffectMgr::Instance();
  auto* e = fx ? fx->CreateUIEffectAs<UIEffect_Text>(UIEffectType::Text) : nullptr;
  if (!e) return;
  e->PlaceAtWorld(at);
  e->Play("+" + std::to_string(gold));
}

// Ring 0 uses Area0, ring 1 uses Area1 and any other number, such as 2 or 5, uses Area2.
void ScreenView::PlayAreaRing(int ring, plat::Vec3 at, std::function<void()> done) {
  // Whoever waits for the effect goes on even when it cannot be shown.
  EffectMgr* fx = EffectMgr::Instance();
  ParticleEffectType type = ring == 0   ? ParticleEffectType::Area0
                            : ring == 1 ? ParticleEffectType::Area1
                                        : ParticleEffectType::Area2;
  // Returning here leaves `done` to the effect; running it as well would let the caller go on
  // twice.
  if (fx && fx->CreateParticleEffect(type, at, done)) return;
  if (done) done();
}

void ScreenView::ShowAreaReward(int64_t gold, plat::Vec3 at) { ShowComboReward(gold, at); }

void ScreenView::PlayAllCombo(std::function<void()> done) {
  // The effect takes the call; when it cannot be made the caller still goes on.
  if (EffectMgr* fx = EffectMgr::Instance())
    if (fx->CreateUIEffect(UIEffectType::AllCombo, done)) return;
  if (done) done();
}

void ScreenView::ShowTitlePanel() {
  if (auto t = Live(&UIMgr::titleCommonPanel)) t->Show(true, UIMgr::PanelFadeTime, {});
}

void ScreenView::HideTitlePanel() {
  if (auto t = Live(&UIMgr::titleCommonPanel))
    if (t->gameObject().activeSelf()) t->Hide(true, UIMgr::PanelFadeTime, {});
}

// The result tells the caller whether a title panel was there to take the level.
bool ScreenView::IntoCheckpoint(int id, CheckpointType type) {
  auto title = Live(&UIMgr::titleCommonPanel);
  if (!title) return false;
  title->IntoCheckpoint(id, false, type);
  return true;
}

void ScreenView::SetLifeText(int lives) {
  if (auto p = Live(&UIMgr::gamePanel)) p->SetLifeText(lives);
}

void ScreenView::HideUndoButton() {
  if (auto p = Live(&UIMgr::gamePanel)) p->HideUndoButton();
}

void ScreenView::ResetSpinPoint() {
  if (auto p = Live(&UIMgr::gamePanel)) p->ResetSpinPoint();
}

void ScreenView::ResetAimVisuals() {
  if (ClubsCtl* cue = ClubsCtl::Instance()) cue->ResetData();
}

void ScreenView::HideFirstGuide() {}

// A panel that is missing or not in view has nothing to fade, so `hidden` runs before this
// returns. Otherwise it is moved into the panel's Hide, and must not be used here afterwards.
void ScreenView::LeaveTutorial(std::function<void()> hidden) {
  auto panel = Live(&UIMgr::gamePanel);
  if (!panel || !panel->gameObject().activeInHierarchy()) {
    if (hidden) hidden();
    return;
  }
  panel->Hide(true, UIMgr::PanelFadeTime, std::move(hidden));
}

void ScreenView::ShowResult() {
  if (auto w = Live(&UIMgr::battleReportWindow)) w->Show(true, UIMgr::WindowFadeTime, {});
}

void ScreenView::ShowRetry() {
  if (auto w = Live(&UIMgr::tryAgainWindow)) w->Show(true, UIMgr::WindowFadeTime, {});
}

void ScreenView::ShowHeroResult(bool won) {
  if (auto w = Live(&UIMgr::heroBattleReportWindow)) w->Show(won);
}

void ScreenView::ShowHeroInfo() {
  if (auto w = Live(&UIMgr::heroCheckpointInfoWindow)) w->Show(true, UIMgr::WindowFadeTime, {});
}

void ScreenView::OpenCueBallMoveWindow() {
  if (auto w = Live(&UIMgr::dragMainBallWindow)) w->Show(false, 0, {});
}

// With no UIMgr there is no window to block play, so this is false.
bool ScreenView::TopWindowOpen() {
  UIMgr* mgr = UIMgr::Instance();
  return mgr && mgr->GetTopWindow() != nullptr;
}

// Borrows the headless view's reporting through a temporary object, so events are reported the
// same way with or without screens.
void ScreenView::ReportEvent(const std::string& name, const std::string& key,
                             const std::string& value) {
  HeadlessPlayView().ReportEvent(name, key, value);
}

// Static, so ScreenProfileView can call it without an instance. The id is cast directly to
// UIEffectType and has to equal one of its values to reach a case; others are logged. The count
// stays 64-bit for gold and becomes an int for the other prompts.
void ScreenView::ShowEffect(int effectId, int64_t count) {
  EffectMgr* fx = EffectMgr::Instance();
  if (!fx) return;
  auto type = static_cast<UIEffectType>(effectId);
  switch (type) {
    case UIEffectType::GoldPrompt:
      if (auto* g = fx->CreateUIEffectAs<UIEffect_GoldPrompt>(type)) g->Play(count, 1);
      return;
    case UIEffectType::UsePhy:
    case UIEffectType::AddItem_LengtheningLine:
    case UIEffectType::AddItem_RegretBall:
    case UIEffectType::AddItem_MoveMainBall:
      if (auto* u = fx->CreateUIEffectAs<UIEffect_UsePhy>(type)) u->Init(int(count));
      return;
    default:
      Unbuilt("the prompt effect " + std::to_string(effectId));
  }
}
