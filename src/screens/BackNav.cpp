#include "screens/BackNav.h"

#include "foundation/EventMgr.h"
#include "platform/core/GameObject.h"
#include "screens/GamePanel.h"
#include "screens/LockMaskWindow.h"
#include "screens/PauseWindow.h"
#include "screens/QuitWindow.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/SelectMapPanel.h"
#include "screens/TitleCommonPanel.h"
#include "screens/UIMgr.h"
#include "screens/VideoOperatePanel.h"
#include "screens/VideoPanel.h"

namespace {

// A panel that is shown (it may still be fading).
bool Shown(const PanelBase* panel) { return panel && panel->gameObject().activeInHierarchy(); }

// A panel the player sees and can use: shown, and not fading in or out.
bool Settled(const PanelBase* panel) { return Shown(panel) && !panel->fading(); }

// The top window the player sees; the shot lock is not one.
WindowBase* TopWindow(UIMgr& mgr) {
  mgr.GetTopWindow();  // drops windows that are gone
  auto lock = mgr.lockMaskWindow.lock();
  for (auto it = mgr.openWindowList.rbegin(); it != mgr.openWindowList.rend(); ++it) {
    auto w = it->lock();
    if (w && w.get() != lock.get()) return w.get();
  }
  return nullptr;
}

}  // namespace

BackNav::Step BackNav::Back() {
  UIMgr* mgr = UIMgr::Instance();
  if (!mgr) return Step::None;
  if (WindowBase* top = TopWindow(*mgr)) {
    if (top->fading()) return Step::None;
    top->OnBack();
    return Step::ClosedWindow;
  }
  // A replay goes back to the replay browser, the browser to the title.
  if (auto controls = mgr->videoOperatePanel.lock(); Shown(controls.get())) {
    if (!Settled(controls.get())) return Step::None;
    controls->OnBtn_Quit();
    return Step::LeftReplay;
  }
  if (auto browser = mgr->videoPanel.lock(); Shown(browser.get())) {
    if (!Settled(browser.get())) return Step::None;
    browser->OnBtn_Return();
    return Step::ToTitle;
  }
  auto game = mgr->gamePanel.lock();
  if (Shown(game.get())) {
    auto pause = mgr->pauseWindow.lock();
    if (!Settled(game.get()) || !pause) return Step::None;
    pause->Open();
    return Step::Paused;
  }
  // The level choice and the map list go back to the title.
  if (auto levels = mgr->selectCheckpointPanel.lock(); Shown(levels.get())) {
    if (!Settled(levels.get())) return Step::None;
    levels->OnBtn_Return();
    return Step::ToTitle;
  }
  if (auto maps = mgr->selectMapPanel.lock(); Shown(maps.get())) {
    if (!Settled(maps.get())) return Step::None;
    maps->OnBtn_Return();
    return Step::ToTitle;
  }
  auto title = mgr->titleCommonPanel.lock();
  if (Settled(title.get())) {
    auto quit = mgr->quitWindow.lock();
    if (!quit) return Step::None;
    quit->Show(true, UIMgr::WindowFadeTime, {});
    return Step::AskedQuit;
  }
  return Step::None;
}

void BackNav::LeaveLevel() {
  UIMgr* mgr = UIMgr::Instance();
  if (auto panel = mgr ? mgr->gamePanel.lock() : nullptr)
    panel->Hide(true, UIMgr::PanelFadeTime, [] { ShowLevelChoice(); });
  else ShowLevelChoice();
  EventMgr::Tigger<GameEvent::ClearCheckpoint>();
}

void BackNav::ShowLevelChoice() { SelectCheckpointPanel::ShowAfterLevel(); }
