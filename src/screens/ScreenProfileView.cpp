/*
 * Passes the profile's effects to ScreenView, its volumes to AudioMgr and its app events to the
 * installed PlayView. Volumes are narrowed to float, and are dropped when no AudioMgr exists.
 */
#include "screens/ScreenProfileView.h"

#include "presentation/AudioMgr.h"
#include "screens/ScreenView.h"
#include "tableplay/PlayView.h"

void ScreenProfileView::ShowEffect(int effectId, int64_t count) {
  ScreenView::ShowEffect(effectId, count);
}

void ScreenProfileView::SetBGMVolume(double volume) {
  if (AudioMgr* a = AudioMgr::Instance()) a->SetVolumeBGM(float(volume));
}

void ScreenProfileView::SetSEVolume(double volume) {
  if (AudioMgr* a = AudioMgr::Instance()) a->SetVolumeSE(float(volume));
}

void ScreenProfileView::AppEvent(const std::string& name, int32_t checkpointId) {
  PlayView::Get().ReportEvent(name, "CheckpointID", std::to_string(checkpointId));
}
