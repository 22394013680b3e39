/*
 * Looks AudioMgr up on each call and keeps no pointer.
 */
#include "presentation/EffectSound.h"

#include "presentation/AudioMgr.h"

void EffectSound::Play(SE se) {
  if (se == SE::none) return;
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(se);
}
