#pragma once
// One straight aim line on the table: pulled back before solids, tiled along its length.
#include <memory>

#include "aiming/ClubsCtl.h"
#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class LineRenderer;
class Texture;
}  // namespace plat

/// Draws one aim line through a LineRenderer on its own object. The colours it is made with are
/// kept and restored before every redraw; the dash texture repeats 1.2 times per world unit.
class AimLineCtl : public plat::Component, public ClubsCtl::Line {
 public:
  /// Texture repeats per world unit along the line.
  static constexpr double kTilesPerUnit = 1.2;

  /// The drawn line (on this object).
  std::weak_ptr<plat::LineRenderer> line;
  /// Colours as authored; restored by ResetColors.
  plat::Color startColor = plat::Color::White();
  plat::Color endColor = plat::Color::White();
  /// Length of the line's rectangle in interface units: fixedWidth, or the world length over
  /// the world-interface scale (kept for the world-space label the line may carry).
  double rectWidth = 0;
  /// World units per interface unit of the table's world-space interface.
  double worldUiScale = 0.01;

  /// Adds a LineRenderer to `obj` (drawn with `texture`, may be null) and the controller.
  static AimLineCtl* Create(plat::GameObject& obj, std::shared_ptr<plat::Texture> texture,
                            plat::Color start, plat::Color end, double width);

  void SetPos(plat::Vec3 startPos, plat::Vec3 endPos, double fixedWidth) override;
  void SetActive(bool active) override;
  bool IsActive() const override { return active_; }
  void SetColors(plat::Color start, plat::Color end) override;
  void ResetColors() override;
  void SetRendererEnabled(bool on) override;

  /// Captures the colours and subscribes to ClearCheckpoint.
  void Awake() override;
  void OnDestroy() override;
  /// Both points go to the origin.
  void Event_ClearCheckpoint(const EventPayload& payload);

 private:
  void Refresh();
  bool active_ = true;
  bool rendererOn_ = true;
};
