#pragma once
// The landing area: three rings on the cloth that pay for where the cue ball comes to rest.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Math.h"
#include "platform/core/Tween.h"
#include "platform/render/Renderable.h"
#include "platform/store/Random.h"

namespace plat {
class GameObject;
}  // namespace plat
class AreaRingCtl;
class TableCtl;

/// On the "Area" object of a table template (tag "Area"), inactive until a level uses it. It is
/// placed before every shot, tells the referee which ring the cue ball rests in (AreaWait) and
/// closes the shot (AreaPlayEnd) after the ring's effect. It draws the highlight ring; each
/// ring draws itself. Everything it draws stays on the cloth.
class AreaCtl : public plat::Renderable {
 public:
  /// The area's opacity group (alpha over every ring).
  struct FadeGroup {
    double alpha = 1;
  };
  /// The area's visual size (outer diameter in world units) and scale.
  struct Size {
    double size = 0;
    double scale = 1;
  };
  /// An image seen only through its opacity.
  struct Picture {
    double alpha = 0;
  };

  /// Debug switch: the pocket-to-ball lines of each placement are drawn.
  bool OpenTest = false;
  /// How far the debug lines reach from the ball and from the pocket aim point.
  static constexpr double kTestLineReach = 100;
  /// Tries at a point in a neighbour zone of the busiest blocker zone.
  static constexpr int kFallbackTries = 50;

  /// The debug lines drawn by the last placement.
  std::vector<std::weak_ptr<plat::GameObject>> lineList;
  FadeGroup cg;
  Size rect;
  std::vector<plat::Tween> twList;
  /// Rings the cue ball is in, in the order it entered them; the last one is the current ring.
  std::vector<std::weak_ptr<AreaRingCtl>> intoAreaRingCtlList;
  /// The three rings by index (set by the template).
  std::vector<std::weak_ptr<AreaRingCtl>> allAreaRingCtlList;
  /// The highlight ring is lit.
  bool isBright = false;
  Picture highlightRing;
  /// Ring widths in world units: the inner disc's diameter, then each band's width.
  std::array<float, 3> ringSize{6, 3, 3};

  /// Ring widths for a level number: a = (L - 1) / 25 up to level 250, else 10;
  /// [6 - 0.1 a, 3 - 0.05 a, 3 - 0.05 a].
  static std::array<float, 3> RingSizeFor(int level);
  /// Outer diameter of ring `k` for these widths.
  static double RingDiameter(const std::array<float, 3>& sizes, int k);

  /// Shows the area for the coming shot, at (fixed_x, 0, fixed_z) or at a computed spot.
  void UpdateArea(bool isFixedPos, float fixed_x, float fixed_z);
  /// Chooses a spot between balls and their pockets (see the .cpp).
  void UpdatePos();
  /// Called by the rings when the cue ball enters or leaves them.
  void InArea(AreaRingCtl* ring);
  void OutArea(AreaRingCtl* ring);
  plat::Vec3 GetPos() const;
  void SetPos(plat::Vec3 pos);
  /// Every ring pulses (area-move window open) / stops and gets its colour back.
  void OpenBreathingLamp();
  void CloseBreathingLamp();
  /// Lights the highlight ring (0.5 s) / fades it out (1.5 s, linear).
  void RingBrightAnimaiton();
  void RingDarkAnimaiton();
  /// The pointer went down this frame (the highlight ring goes dark on a press).
  void PointerPressed();
  /// The ring the cue ball is in now (the last entered), or -1.
  int CurrentRing() const;
  /// The cloth on screen, where everything the area draws is clipped to.
  plat::Rect ClothScreenRect(const plat::Camera& camera) const;

  void Update() override;
  void OnDestroy() override;
  void Draw(plat::Renderer& renderer, const plat::Camera& camera) override;

  void Event_AllBallStop(const EventPayload& payload);
  void Event_AreaPlayEnd(const EventPayload& payload);

 private:
  /// First activation in a level: ring sizes and event listening.
  void Activate();
  void KillTweens();
  void ClearTestLines();
  void DrawTestLine(plat::Vec3 from, plat::Vec3 to);
  std::shared_ptr<TableCtl> Table() const;

  bool listening_ = false;
  bool sized_ = false;
  bool pointerPressed_ = false;
  /// The placement's random numbers, restarted from the program seed and level at activation.
  plat::Random random_;
};
