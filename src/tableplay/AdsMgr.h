#pragma once
// Stand-in for the advertising manager until the ads module exists: it only logs.
#include <string>

/// The calls table play makes into advertising. The real manager replaces this file.
class AdsMgr {
 public:
  /// Starts the advertising service (logged only).
  static void Init();
  /// Shows an interstitial advertisement (logged only).
  static void ShowInterstitialAd();
  /// How many interstitials were asked for in this process (the load rule is tested by it).
  static int InterstitialCount();
  static void ResetCount();
};
