#pragma once
// Input state of the table: what the player may do right now.
#include <cstdint>

/// Held in the game manager; gates aiming, shooting and the shot-running checks.
enum class GameState : int32_t {
  Title = 0,           // no level in play (start-up, while clearing and loading, after a level)
  Operate = 1,         // the player may aim, set power and spin, select balls and use items
  Pow = 2,             // a shot is running: pockets count drops, the all-stopped check runs
  Guide_MoveLine = 3,  // tutorial step: the player must move the aim line
  Guide_MovePow = 4,   // tutorial step: the player must pull the power control
};
