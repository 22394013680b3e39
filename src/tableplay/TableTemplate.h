#pragma once
// The table template "Prefabs/Table/Table_1": geometry, colliders, pockets and controllers.
#include <vector>

#include "leveldata/BallBagType.h"
#include "leveldata/EdgeType.h"
#include "platform/core/Math.h"

namespace plat {
class GameObject;
class Scene;
}  // namespace plat

/// Builds the pool table and the blocker zones of the main scene.
///
/// The table is centred on the world origin with its long axis along z (screen up). One unit
/// is one ball diameter: the cloth between the cushion noses is 21.5 × 43 (2:1), and with the
/// cushions and wooden rails the whole table is 26.3 × 47.8, inside the 27-unit-wide portrait
/// view. Ball centres are at y = 0, the bed top at y = -0.5, the cushion noses at 63.5 % of a
/// ball diameter above the bed.
///
/// Pocket and cushion names follow the level data, which names them as if the table lay on its
/// side with the "Top" rail up: here the "Top" long rail is the left one (x < 0) and the "Left"
/// short rail is the far one (z > 0). So LeftTop is the far-left corner, Top the left side
/// pocket, RightTop the near-left corner; LeftBottom, Bottom, RightBottom mirror them on the
/// right (x > 0).
class TableTemplate {
 public:
  static constexpr const char* kPath = "Prefabs/Table/Table_1";

  static constexpr double kHalfWidth = 10.75;   ///< cloth half-width (x) at the cushion noses
  static constexpr double kHalfLength = 21.5;   ///< cloth half-length (z)
  static constexpr double kCushionDepth = 0.85; ///< cushion band from nose to rail
  static constexpr double kRailWidth = 1.55;    ///< wooden rail outside the cushions
  static constexpr double kBedTop = -0.5;
  static constexpr double kNoseHeight = kBedTop + 0.635;  ///< cushion nose above ball centres
  /// Horizontal distance from a ball's centre to a cushion's nose line when it touches it.
  static double NoseReach();
  static constexpr double kCornerMouth = 2.0;   ///< between the jaw tips
  static constexpr double kSideMouth = 2.2;
  static constexpr double kCornerJawAngle = 142;  ///< nose-to-jaw-face angle, degrees
  static constexpr double kSideJawAngle = 104;
  static constexpr double kTubeDepth = 7;       ///< from the bed down to the tube bottom

  /// One pocket's shape on the table plane (y = 0 unless said otherwise).
  struct Pocket {
    BallBagType type;
    plat::Vec3 mouth;        ///< middle of the line between the jaw tips
    plat::Vec3 inward;       ///< unit direction from the mouth into the pocket
    double mouthWidth;
    plat::Vec3 tipA, tipB;   ///< jaw tips (ends of the cushion noses)
    plat::Vec3 faceA, faceB; ///< unit directions of the jaw faces from the tips into the rail
    plat::Vec3 hole;         ///< centre of the hole and of its tube
    double holeRadius;       ///< drawn hole
    double triggerRadius;    ///< the mouth trigger sphere around `hole`
    plat::Vec3 autoAimPoint; ///< what auto-aim and the landing area aim at
    plat::Vec3 intoPoint;    ///< where a dropping ball is drawn to (sunk into the tube)
  };

  /// One cushion: its nose between two jaw tips, and its outward normal.
  struct Cushion {
    EdgeType type;
    plat::Vec3 from, to;     ///< nose ends (jaw tips)
    plat::Vec3 outward;      ///< unit normal from the cloth into the cushion
  };

  /// The six pockets in the order of `TableCtl.ballBagCtlList`.
  static const std::vector<Pocket>& Pockets();
  static const std::vector<Cushion>& Cushions();
  /// Where a ball's centre may lie on the cloth: the noses' rectangle shrunk by a radius,
  /// as `tableInSize` wants it (x left edge, y far edge, width, height).
  static plat::Rect TableInSize();

  /// Registers the template (idempotent).
  static void Register();
  /// Builds the table under `parent` (nullptr: a root), inactive parts as a new level needs.
  static plat::GameObject* Build(plat::Scene& scene, plat::GameObject* parent);
  /// Builds "BlockMgr" under `mgrs` with a 3 × 6 grid of blocker zones over the cloth, each
  /// listing itself and its (up to eight) neighbours. Returns the BlockMgr object.
  static plat::GameObject* BuildBlockMgr(plat::Scene& scene, plat::GameObject* mgrs);
  static constexpr int kBlockColumns = 3;
  static constexpr int kBlockRows = 6;
};
