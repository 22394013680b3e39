/*
 * Guards the way into a level: energy is checked before anything loads, and it is taken only after
 * the load has been accepted.
 */
#include "screens/LevelEntry.h"

#include <string>

#include "platform/store/Log.h"
#include "presentation/Prompt.h"
#include "progress/UserDataMgr.h"
#include "screens/PhyNotEnoughWindow.h"
#include "screens/UIMgr.h"
#include "tableplay/GameMgr.h"

LevelEntry::Result LevelEntry::Enter(int id, bool updateArea, CheckpointType type,
                                     bool spendEnergy) {
  UIMgr* mgr = UIMgr::Instance();
  // This applies even when spendEnergy is false, so a free entry still needs at least one energy.
  // Without a UIMgr or window the result is the same, just with nothing shown.
  if (UserDataMgr::UserData().Phy <= 0) {
    if (auto w = mgr ? mgr->phyNotEnoughWindow.lock() : nullptr)
      w->Show(true, UIMgr::WindowFadeTime, {});
    return Result::NoEnergy;
  }
  GameMgr* game = GameMgr::Instance();
  if (!game || !game->LoadCheckpoint(id, updateArea, type, false)) {
    plat::Log::Warning("level " + std::to_string(id) + " not entered: its file cannot be used; no " +
                       "energy is spent");
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kUnreadableText);
    return Result::Unreadable;
  }
  // Spent only once the level is on its way.
  if (spendEnergy) UserDataMgr::AddPhy(-1);
  return Result::Entered;
}
