#pragma once
// Where level files lie, and reading them with a check of every field.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "leveldata/BallColor.h"
#include "leveldata/BallType.h"
#include "leveldata/Checkpoint.h"
#include "leveldata/CheckpointType.h"
#include "platform/core/Math.h"

/// Level files: one Checkpoint as plain JSON per file. Before a level is used its text is
/// checked field by field, so that a broken file is reported in full (one log line per
/// problem, naming the file and the field) and refused instead of half-built.
class LevelReader {
 public:
  /// What a file is expected to hold, when that is known from its name.
  struct Expect {
    std::optional<int32_t> id;
    std::optional<CheckpointType> type;
  };

  /// Ball positions and the landing-area centre must lie within this many units of the centre.
  static constexpr double MaxCoordinate = 100;
  /// A hero level has up to three stars, one per condition.
  static constexpr size_t MaxConditions = 3;
  /// Balls a level may hold, on the table and waiting together: a full rack refilled once
  /// over is 31; beyond this placing balls and playing shots grow slow for no sensible level.
  static constexpr size_t MaxBalls = 64;
  /// Where a ball's centre may lie on the standard table (layout 1): its 21.5 × 43 cloth
  /// shrunk by a ball radius (x left edge, y far edge in world z, width, height), as
  /// `TableCtl.tableInSize`.
  static constexpr plat::Rect StandardBallArea{-10.25, 21, 20.5, 42};
  /// The most balls that can lie in `area` (centres inside it) without overlapping: an upper
  /// bound from the densest packing of unit discs, so only levels that truly cannot fit exceed it.
  static size_t Capacity(const plat::Rect& area);

  /// Resource folder of a kind: "Json/Checkpoint", "Json/CondPoint", "Json/GuideCheckpoint".
  static std::string GetFolder(CheckpointType type);
  /// Resource path of a level: folder + "/Checkpoint_" + id.
  static std::string GetPath(CheckpointType type, int id);
  /// Number of level files of a kind in the resource store.
  static int Count(CheckpointType type);

  /// Table layouts that have a table template; levels naming another layout are refused.
  static void SetTableLayouts(std::set<int32_t> layouts);
  static const std::set<int32_t>& GetTableLayouts();

  /// Whether a ball of this kind and colour exists (has a template): the cue ball and the black
  /// ball without colour, solids and stripes in one of the seven colours.
  static bool IsKnownBall(BallType type, BallColor color);

  /// Every problem of a level text, each as `level "<name>": <field>: <what>`; empty when sound.
  static std::vector<std::string> Check(const std::string& text, const std::string& name,
                                        const Expect& expect = {});
  /// The level of a text, with its balls numbered 1..n; none (each problem logged) when the
  /// check finds any problem.
  static std::optional<Checkpoint> Parse(const std::string& text, const std::string& name,
                                         const Expect& expect = {});
  /// Reads and checks level `id` of `type` from the resource store; none (logged) when the
  /// file is missing or broken.
  static std::optional<Checkpoint> Load(CheckpointType type, int id);
  /// Where the balls of a sound level stand, for the level check: balls whose centre is off
  /// the cloth and balls on the table at the start that overlap (each `level "<name>": ...`).
  /// The game moves such balls to free spots; a level should not need that.
  static std::vector<std::string> CheckPlacement(const Checkpoint& level, const std::string& name);

 private:
  /// The running game's known table layouts.
  static std::set<int32_t>& TableLayouts();
};
