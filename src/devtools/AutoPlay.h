#pragma once
// A bot that plays a level headless, or re-fires a list of shots, one JSON line per shot.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

/// `velvetcue --headless --autoplay N [--hero|--guide] [--seed S] [--max-shots K] [--tries T]
/// [--save-shots FILE] [--shots FILE] [--save-replay --data-dir DIR] [--verbose]`.
///
/// Without --shots the bot chooses every shot: it lists pots of a target ball into a pocket
/// along free paths (at a few paces, with draw or follow, a hair off the line), kicks off one
/// cushion when the cue ball's path is blocked, and plain hits as a last resort; it tries the
/// most promising ones, each in a fresh run of the level that first re-fires the shots chosen
/// so far, and keeps the best outcome (a win, then a legal pot that leaves an easy next pot or
/// furthers a hero star). So a try shows exactly what the shot will do, and `--shots` of the
/// saved list gives the same lines in another process. Shots are fired only through
/// ClubsCtl.Pow. With --save-replay a win is stored as the newest replay of the profile, as the
/// result window stores it. Exit code: 0 won, 1 lost, stuck or at the shot cap, 2 bad command line or
/// shots file.
class AutoPlay {
 public:
  /// One shot as ClubsCtl.Pow takes it: direction on the table, power 0..1, spin point.
  struct Shot {
    plat::Vec3 dire;
    double power = 0;
    plat::Vec2 spin;
  };
  struct Options {
    int level = 0;
    int kind = 0;  ///< CheckpointType: 0 normal, 1 hero, 2 tutorial
    uint64_t seed = 1;
    int maxShots = 40;  ///< the bot gives up (and fails) after this many shots
    int tries = 40;     ///< shots tried on the table before each real one
    std::string saveShots;  ///< write the chosen shots here
    std::string shotsFile;  ///< re-fire these shots instead of choosing
    std::string dataDir;    ///< profile folder; empty keeps the profile in memory
    bool verbose = false;   ///< every tried shot on stderr
    double maxSeconds = 600;  ///< the bot gives up (and fails) after this much wall time
    bool saveReplay = false;  ///< a won level is stored as a replay in the profile folder
  };

  /// Plays (or re-fires) the level; the process exit code above.
  static int Run(const Options& options);
  /// Shots fired on a table by every run of this process so far, tries included.
  static int64_t ShotsFired();

  /// A shot as one line of a shots file: "DIRX,DIRZ,POWER,SPINX,SPINY", exact doubles.
  static std::string FormatShot(const Shot& shot);
  /// Parses a line written by FormatShot (also DIRX,DIRZ,POWER); none when malformed.
  static std::optional<Shot> ParseShot(const std::string& line);
  /// Reads a shots file (blank lines and lines starting with '#' are skipped); none, with a
  /// log line, when the file is missing or a line is malformed.
  static std::optional<std::vector<Shot>> ReadShots(const std::string& path);
};
