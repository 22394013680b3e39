#pragma once
// A cue drawn by code: tip, ferrule, shaft, joint, wrap and butt, turned with its parents.
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"

/// Colours of one cue.
struct ClubsLook {
  plat::Color shaft{0.93f, 0.84f, 0.66f, 1};
  plat::Color joint{0.85f, 0.75f, 0.35f, 1};
  plat::Color wrap{0.15f, 0.15f, 0.18f, 1};
  plat::Color wrapStripe{0.3f, 0.3f, 0.35f, 1};
  plat::Color butt{0.35f, 0.18f, 0.08f, 1};
  /// Stripes across the wrap (0: plain).
  int wrapStripes = 0;
};

/// Lies along its rectangle's width, tip at the right end (x max), butt at the left. Unlike a
/// plain image it turns with the z rotation of itself and of every parent, each about that
/// element's pivot, so a holder can swing it around the cue ball.
class ClubsImage : public plat::Graphic {
 public:
  ClubsLook look;
  /// The look of a cue id: distinct colours and wraps per cue.
  static ClubsLook LookOf(int clubsId);
  void Draw(plat::UiDrawContext& ctx, const plat::UiMapping& map, plat::Rect screenRect,
            float alpha) override;
  /// A point of this element's local units (pivot origin, y up) on the screen, turned by the
  /// rotations of this element and its parents.
  plat::Vec2 ToScreen(plat::Vec2 local) const;
};
