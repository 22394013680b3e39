/*
 * Routes requests from table play and the profile to whatever audio, effect and screen objects
 * exist at the moment of the call. Install hands one set of callbacks to PlayHooks and another to
 * UserDataMgr; some are small lambdas, the others point at the static methods here. Screen,
 * Particle and UIEffect choose their target by comparing names, ShowEffect by a numeric id. No
 * target is kept between calls, so a rebuilt scene needs no new Install.
 */
#include "screens/ScreenHooks.h"

#include <charconv>
#include <map>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/store/Log.h"
#include "presentation/AudioMgr.h"
#include "presentation/EffectMgr.h"
#include "presentation/UIEffect_GoldPrompt.h"
#include "presentation/UIEffect_Text.h"
#include "presentation/UIEffect_UsePhy.h"
#include "progress/UserDataMgr.h"
#include "screens/BattleReportWindow.h"
#include "screens/GamePanel.h"
#include "screens/HeroBattleReportWindow.h"
#include "screens/HeroCheckpointInfoWindow.h"
#include "screens/TitleCommonPanel.h"
#include "screens/TryAgainWindow.h"
#include "screens/UIMgr.h"
#include "tableplay/ClubsCtl.h"
#include "tableplay/PlayHooks.h"

namespace {

// Logs a name the screens do not handle yet, once per name.
void Unhandled(const std::string& what) {
  // Lives until the program ends and is keyed by the whole text, so "SetLifeText:3" and
  // "SetLifeText:4" would count as two entries. The insert reports true on first sight, which is
  // what lets the line be logged.
  static std::set<std::string> seen;
  if (seen.insert(what).second) plat::Log::Info("screens: nothing shows " + what + " yet");
}

// Takes a pointer to one of UIMgr's weak handles, so callers test a single result for both a
// missing UIMgr and a missing target. The returned shared_ptr keeps the target alive while the
// caller uses it.
template <class T>
std::shared_ptr<T> Live(std::weak_ptr<T> UIMgr::*field) {
  UIMgr* mgr = UIMgr::Instance();
  return mgr ? (mgr->*field).lock() : nullptr;
}

}  // namespace

void ScreenHooks::Install() {
  PlayHooks::Hooks h;
  h.playSE = [](const std::string& name) {
    if (AudioMgr* a = AudioMgr::Instance()) a->PlaySE(name);
  };
  h.playBGM = [](const std::string& name) {
    if (AudioMgr* a = AudioMgr::Instance()) a->PlayBGM(name);
  };
  h.particle = &ScreenHooks::Particle;
  h.uiText = &ScreenHooks::UIText;
  h.uiEffect = &ScreenHooks::UIEffect;
  h.screen = &ScreenHooks::Screen;
  h.topWindowOpen = &ScreenHooks::TopWindowOpen;
  // `hidden` must run even when there is no panel in view to hide, otherwise whoever waits for it
  // would stall. When the panel is in view, its Hide receives the callback instead.
  h.leaveTutorial = [](std::function<void()> hidden) {
    auto panel = Live(&UIMgr::gamePanel);
    if (!panel || !panel->gameObject().activeInHierarchy()) {
      if (hidden) hidden();
      return;
    }
    panel->Hide(true, UIMgr::PanelFadeTime, std::move(hidden));
  };
  // False tells the caller that no title panel was there to start the level.
  h.intoCheckpoint = [](int id, int type) {
    auto title = Live(&UIMgr::titleCommonPanel);
    if (!title) return false;
    title->IntoCheckpoint(id, false, static_cast<CheckpointType>(type));
    return true;
  };
  PlayHooks::Set(std::move(h));

  UserDataMgr::Hooks u;
  u.showEffect = &ScreenHooks::ShowEffect;
  u.setBGMVolume = [](double v) {
    if (AudioMgr* a = AudioMgr::Instance()) a->SetVolumeBGM(float(v));
  };
  u.setSEVolume = [](double v) {
    if (AudioMgr* a = AudioMgr::Instance()) a->SetVolumeSE(float(v));
  };
  // The profile's app events (first crown, three stars) go to the same reporting hook.
  u.appEvent = [](const std::string& name, int32_t checkpointId) {
    PlayHooks::Report(name, "CheckpointID", std::to_string(checkpointId));
  };
  UserDataMgr::SetHooks(std::move(u));
}

// Both sets are replaced by empty ones, so neither side keeps a callback into this class.
void ScreenHooks::Uninstall() {
  PlayHooks::Set({});
  UserDataMgr::SetHooks({});
}

// A branch that finds its target returns from inside the `if`. When the target is missing, most
// branches fall through to the log at the end, so a known name can be logged too. ResetAimVisuals
// and HideTitlePanel return in any case, since having nothing to reset or hide is normal for them.
void ScreenHooks::Screen(const std::string& name) {
  static const std::string kLife = "SetLifeText:";
  if (name == "ResultWindow") {
    if (auto w = Live(&UIMgr::battleReportWindow)) return w->Show(true, UIMgr::WindowFadeTime, {});
  } else if (name == "RetryWindow") {
    if (auto w = Live(&UIMgr::tryAgainWindow)) return w->Show(true, UIMgr::WindowFadeTime, {});
  } else if (name == "HeroResultWindow:won" || name == "HeroResultWindow:lost") {
    // Both names open the same window; the suffix becomes its argument, true for ":won" and false
    // for ":lost".
    if (auto w = Live(&UIMgr::heroBattleReportWindow)) return w->Show(name.ends_with(":won"));
  } else if (name == "HeroInfoWindow") {
    if (auto w = Live(&UIMgr::heroCheckpointInfoWindow))
      return w->Show(true, UIMgr::WindowFadeTime, {});
  } else if (name == "HideUndoButton") {
    if (auto p = Live(&UIMgr::gamePanel)) return p->HideUndoButton();
  } else if (name == "ResetSpinPoint") {
    if (auto p = Live(&UIMgr::gamePanel)) return p->ResetSpinPoint();
  } else if (name.starts_with(kLife)) {
    int life = 0;
    const char* first = name.data() + kLife.size();
    // Parsing must consume the whole rest of the name. "SetLifeText:5" gives 5 and ends at the
    // string's end; "SetLifeText:5x" stops early and "SetLifeText:" has no digits, so both are
    // refused with a warning.
    auto [end, ec] = std::from_chars(first, name.data() + name.size(), life);
    if (ec != std::errc() || end != name.data() + name.size()) {
      plat::Log::Warning("screens: bad life text request '" + name + "'");
      return;
    }
    if (auto p = Live(&UIMgr::gamePanel)) return p->SetLifeText(life);
  } else if (name == "ResetAimVisuals") {
    // A new level starts with the cue and its aim line shown.
    if (ClubsCtl* cue = ClubsCtl::Instance()) cue->ResetData();
    return;
  } else if (name == "HideTitlePanel") {
    if (auto t = Live(&UIMgr::titleCommonPanel))
      if (t->gameObject().activeSelf()) return t->Hide(true, UIMgr::PanelFadeTime, {});
    return;
  } else if (name == "TitlePanel") {
    if (auto t = Live(&UIMgr::titleCommonPanel)) return t->Show(true, UIMgr::PanelFadeTime, {});
  }
  Unhandled(name);
}

// Without an EffectMgr it returns before the name is looked at, so unknown names are not logged
// then. The guard light is missing from the table because it is made as an interface effect and
// then placed over the point.
void ScreenHooks::Particle(const std::string& name, plat::Vec3 pos) {
  EffectMgr* fx = EffectMgr::Instance();
  if (!fx) return;
  static const std::map<std::string, ParticleEffectType> kTypes = {
      {"Goal", ParticleEffectType::Goal},
      {"Goal_Special", ParticleEffectType::Goal_Special},
      {"Area0", ParticleEffectType::Area0},
      {"Area1", ParticleEffectType::Area1},
      {"Area2", ParticleEffectType::Area2},
      {"BallSelect", ParticleEffectType::BallSelect},
      {"SpecialBall", ParticleEffectType::SpecialBall},
      {"HollowBall", ParticleEffectType::HollowBall},
  };
  if (auto it = kTypes.find(name); it != kTypes.end()) {
    fx->CreateParticleEffect(it->second, pos, {});
  } else if (name == "MainBallProtectLight") {
    if (auto* e = fx->CreateUIEffect(UIEffectType::MainBallProtectLight, {})) e->PlaceAtWorld(pos);
  } else {
    Unhandled("the particle effect " + name);
  }
}

void ScreenHooks::UIText(const std::string& text, plat::Vec3 pos) {
  EffectMgr* fx = EffectMgr::Instance();
  auto* e = fx ? fx->CreateUIEffectAs<UIEffect_Text>(UIEffectType::Text) : nullptr;
  if (!e) return;
  e->PlaceAtWorld(pos);
  e->Play(text);
}

// `done` is either handed to the effect or run here. "AllCombo" without an EffectMgr matches
// neither branch and goes straight to the final call; an unknown name is logged first and then
// also completes at once.
void ScreenHooks::UIEffect(const std::string& name, std::function<void()> done) {
  EffectMgr* fx = EffectMgr::Instance();
  if (name == "AllCombo" && fx) {
    // The effect takes the call; when it cannot be made the caller still goes on.
    if (fx->CreateUIEffect(UIEffectType::AllCombo, done)) return;
  } else if (name != "AllCombo") {
    Unhandled("the interface effect " + name);
  }
  if (done) done();
}

// The id is cast straight to UIEffectType, so the enum's values have to match the ids the profile
// sends. Gold keeps its 64-bit count, while the other prompts receive it as an int. An id without
// a case is logged once.
void ScreenHooks::ShowEffect(int effectId, int64_t count) {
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
      Unhandled("the prompt effect " + std::to_string(effectId));
  }
}

// Without a UIMgr no window can be open, so the answer is false.
bool ScreenHooks::TopWindowOpen() {
  UIMgr* mgr = UIMgr::Instance();
  return mgr && mgr->GetTopWindow() != nullptr;
}
