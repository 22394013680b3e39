/*
 * Looks up the scene's cue for table play.
 */
#include "tableplay/CueView.h"

#include "platform/core/SceneCached.h"

CueView* CueView::Instance() {
  static plat::SceneCached<CueView> cache(kPath);
  return cache.Get();
}
