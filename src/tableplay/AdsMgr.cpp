#include "tableplay/AdsMgr.h"

#include "platform/store/Log.h"

namespace {
int interstitials = 0;
}

void AdsMgr::Init() { plat::Log::Info("AdsMgr: advertising not built; Init does nothing"); }

void AdsMgr::ShowInterstitialAd() {
  ++interstitials;
  plat::Log::Info("AdsMgr: interstitial advertisement asked for (advertising not built)");
}

int AdsMgr::InterstitialCount() { return interstitials; }

void AdsMgr::ResetCount() { interstitials = 0; }
