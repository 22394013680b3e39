/*
 * Logs advertising calls and counts the interstitials asked for.
 */
#include "tableplay/AdsMgr.h"

#include "platform/store/GameContext.h"
#include "platform/store/Log.h"

namespace {
// Interstitial advertisements asked for in one game.
struct Asked {
  int count = 0;
};
// The count lives in the current GameContext; the reference lets the callers below raise or reset
// it in place.
int& Interstitials() { return plat::GameContext::Current().Get<Asked>().count; }
}  // namespace

void AdsMgr::Init() { plat::Log::Info("AdsMgr: advertising not built; Init does nothing"); }

void AdsMgr::ShowInterstitialAd() {
  ++Interstitials();
  plat::Log::Info("AdsMgr: interstitial advertisement asked for (advertising not built)");
}

int AdsMgr::InterstitialCount() { return Interstitials(); }

void AdsMgr::ResetCount() { Interstitials() = 0; }
