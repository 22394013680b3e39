#pragma once
// Plays one level without a player: a picture of it, or one shot with its events logged.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

/// `velvetcue --level N [--hero|--guide] [--shoot|--aim DIRX,DIRZ,POWER[,SPINX,SPINY]] [--long-line]
/// [--screenshot FILE [--after-frames K]] [--screenshot-every K DIR] [--headless] [--seed N]
/// [--size WxH] [--data-dir DIR]`.
class LevelRun {
 public:
  struct Options {
    int level = 0;
    int kind = 0;  ///< CheckpointType: 0 normal, 1 hero, 2 tutorial
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string screenshot;
    /// Frames played after loading (after the shot with --shoot) before the picture; unset:
    /// 30 without a shot (the opening fades end), none after one. With a window: frames after
    /// the window opens (40 when unset); the level first plays 30.
    std::optional<int> afterFrames;
    int everyFrames = 0;  ///< with everyDir: a picture every this many frames of the shot
    std::string everyDir;
    bool shoot = false;
    bool aim = false;       ///< turn the cue and set the spin (dire, power, spin) without shooting
    bool longLine = false;  ///< with aim: the longer aim line is on
    plat::Vec3 dire;
    double power = 0;
    plat::Vec2 spin;
    int width = 720, height = 1280;
    double maxSeconds = 120;  ///< wall time after which the run stops (and fails)
    int language = -1;  ///< 0 Chinese, 1 English, 2 Portuguese; -1 the profile's
    int layout = -1;    ///< 0 left-handed, 1 right-handed; -1 the profile's
    std::string profile; ///< a ready-made profile put in place first (DemoProfile); empty: none
    std::string window; ///< a window to open before the picture (see the program's help)
    int camera = -1;         ///< window "replay": the camera set-up for the picture; -1 as it goes
    int replaySeconds = -1;  ///< window "replay": seconds played before the pause; -1: 4
  };

  /// Runs the level; the process exit code (1 when the level or a picture failed).
  static int Run(const Options& options);
};
