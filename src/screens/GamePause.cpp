#include "screens/GamePause.h"

#include "platform/core/Time.h"
#include "presentation/AudioMgr.h"

void GamePause::Set(Reason reason, bool on) {
  const unsigned before = reasons_;
  if (on) reasons_ |= unsigned(reason);
  else reasons_ &= ~unsigned(reason);
  if ((before != 0) == (reasons_ != 0)) return;
  if (reasons_ != 0) {
    savedScale_ = plat::Time::timeScale();
    plat::Time::SetTimeScale(0);
  } else {
    plat::Time::SetTimeScale(savedScale_);
  }
  if (AudioMgr* audio = AudioMgr::Instance()) audio->SetDucked(reasons_ != 0);
}
