#pragma once
// Re-plays stored replays headless and checks that every shot comes out as it was played.
#include <string>
#include <vector>

/// `velvetcue --headless --replay-check [--data-dir DIR] [--replay K]`.
///
/// Reads the profile's replay lists (recent ones first, then the favourites) and re-plays each
/// (or only the K-th, from 0) through VideoPlayMgr in a fresh engine once per frame time (1/60 s
/// and 1/30 s), each at the physics sub-step count it was recorded with. For every shot it
/// prints one JSON line: the replay's sub-step count, the balls pocketed in order (target then
/// other balls, by number), a hash of every ball's resting place, and whether both equal the
/// stored record bit for bit; a replay with an unknown physics mark gets one line saying so.
/// Exit code: 0 when every shot of every replay matched, 1 on any difference (or a replay that
/// did not finish or cannot be played), 2 when there is no replay to check.
class ReplayCheck {
 public:
  struct Options {
    std::string dataDir;  ///< profile folder; empty: the default folder
    int replay = -1;      ///< index into recent + favourites; -1 checks them all
    std::vector<double> frameTimes{1.0 / 60.0, 1.0 / 30.0};
  };
  static int Run(const Options& options);
};
