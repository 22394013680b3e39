#pragma once
// Energy regeneration: one point per recovery period, up to the cap, on wall-clock time.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/store/DateTime.h"

/// Scene manager on "Mgrs/PhyMgr". Once a second it compares the clock (Tools::GetNowTme) with
/// the profile's LastReplyPhyTime and grants the points earned since, so time spent with the
/// game closed is caught up at the first check.
class PhyMgr : public plat::Component {
 public:
  static constexpr const char* kPath = "Mgrs/PhyMgr";

  /// The scene's PhyMgr, looked up once and cached until the scene ends; nullptr when absent.
  static PhyMgr* Instance();

  /// The first check happens on the first frame.
  void Awake() override;
  void Update() override;
  /// Advances the check timer by `seconds`; runs a check each time it reaches `interval`.
  void Tick(double seconds);

  /// One regeneration check at `now`: after a full period, restarts the timer at `now`
  /// (saving the profile) and grants min(periods passed, points missing to the cap).
  /// Returns the points granted.
  static int32_t Check(plat::DateTime now);

  /// Seconds between checks.
  double interval = 1;
  /// Seconds since the last check.
  double timeCount = 0;
};
