#pragma once
// The trajectory preview's curved line: the cue ball's predicted path after its first contact.
#include <memory>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class LineRenderer;
class Texture;
}  // namespace plat

/// Draws a line through the points of the last preview with a tiled texture.
class BendLineCtl : public plat::Component {
 public:
  /// The line's material: its texture and how often it repeats (x along the whole line, y across).
  struct Material {
    std::shared_ptr<plat::Texture> texture;
    plat::Vec2 mainTextureScale{1, 1};
  };
  /// Texture repeats per world unit of the straight distance from the first to the last point.
  static constexpr double kTilesPerUnit = 1.2;

  /// The drawn line (on this object).
  std::weak_ptr<plat::LineRenderer> line;
  Material material;

  /// Adds the line (drawn with `texture`, may be null) and the controller to `obj`.
  static BendLineCtl* Create(plat::GameObject& obj, std::shared_ptr<plat::Texture> texture);

  /// Draws the line through `points` in order; with two or more, the tiling becomes
  /// (1.2 × distance(first, last), 1).
  void SetPos(const std::vector<plat::Vec3>& points);
  /// Removes every point (nothing is drawn).
  void Hide();
  /// The points drawn now.
  const std::vector<plat::Vec3>& Points() const;

  /// Listens to ClearCheckpoint from creation on.
  void Awake() override;
  void OnDestroy() override;
  void Event_ClearCheckpoint(const EventPayload& payload);

 private:
  std::vector<plat::Vec3> empty_;
};
