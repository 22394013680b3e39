#pragma once
// Tutorial steps, stored by number in the profile.
#include <cstdint>

/// One step of the tutorial or of a one-off hint; `None` means "no prerequisite".
enum class GuideStep : int32_t {
  None = 0,
  StartBall = 100,
  SelectComboCheckpoint = 1000,
  SelectMap = 1001,
  SelectCheckpoint = 1002,
  SelectHeroCheckpoint = 1003,
  BuyTable = 1004,
  ClickBuyClubs = 1005,
  ClickUseClubs = 1006,
};
