/*
 * Keeps the pause reasons as bits and switches the time scale and music ducking when that set
 * stops or starts being empty.
 */
#include "screens/GamePause.h"

#include "platform/core/Time.h"
#include "platform/store/GameContext.h"
#include "presentation/AudioMgr.h"

GamePause::State& GamePause::S() { return plat::GameContext::Current().Get<State>(); }

void GamePause::Set(Reason reason, bool on) {
  State& s = S();
  const unsigned before = s.reasons;
  if (on) s.reasons |= unsigned(reason);
  else s.reasons &= ~unsigned(reason);
  // Adding Menu to Focus goes from 1 to 3 and returns here; going on would overwrite savedScale
  // with 0.
  if ((before != 0) == (s.reasons != 0)) return;
  if (s.reasons != 0) {
    s.savedScale = plat::Time::timeScale();
    plat::Time::SetTimeScale(0);
  } else {
    plat::Time::SetTimeScale(s.savedScale);
  }
  if (AudioMgr* audio = AudioMgr::Instance()) audio->SetDucked(s.reasons != 0);
}
