#pragma once
// What a passed normal level tells the rest of the game.
#include <cstdint>

/// Payload of UO_PassCheckpoint, raised as std::shared_ptr<PassCheckpointParameter>.
struct PassCheckpointParameter {
  int32_t Checkpoint = 0;
  /// The crown was earned for the first time in this pass.
  bool GetCrown = false;
};
