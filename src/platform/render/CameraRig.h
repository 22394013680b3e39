#pragma once
// Virtual cameras by priority that frame a group of targets, blended smoothly from one set-up
// to the next, and drawn in place of the main camera while the rig is enabled.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace plat {

class GameObject;

/// One set-up of a camera rig: which targets of the look-at group it frames and how closely.
struct VirtualCamera {
  /// The rig shows the set-up with the highest priority (the first of equals).
  int priority = 0;
  /// The look-at group's targets it frames, one bit per target index (0: none, the base view).
  unsigned targets = 0;
  /// How much closer than the base view it comes at most (1: the base view itself).
  double zoom = 1;
  /// World units kept in view around the framed targets (the zoom gives way for them).
  double padding = 0;
};

/// A camera that works inside a base view (the main camera): the live set-up's framing of its
/// targets, reached with a smooth blend after a change of set-up and followed with a short lag.
/// The view never shows more than the base view nor anything outside it, so a picture painted
/// for the base view can be cut to it. Runs on scaled time: a time scale of 0 holds it still.
class CameraRig : public Component {
 public:
  /// The set-ups, in the order their owner switches them.
  std::vector<VirtualCamera> cameras;
  /// The main camera's view the rig works inside; the owner keeps it current.
  Camera base;
  /// Seconds a change of live set-up takes to blend.
  double blendTime = 0.8;
  /// Seconds in which the view closes most (63%) of the way to moving targets.
  double damping = 0.25;

  /// Makes set-up `index` the only one with priority 1 (all others 0); out of range: ignored.
  void Activate(int index);
  /// The set-up shown: the highest priority, the first of equals; -1 without set-ups.
  int Live() const;
  /// Puts `target` at `index` of the look-at group (the group grows as needed).
  void SetTarget(int index, std::weak_ptr<GameObject> target);
  /// The target at `index` (null when none or gone).
  std::shared_ptr<GameObject> Target(int index) const;

  /// The camera to draw with: `base` itself while the rig is disabled, else the rig's view
  /// inside `base` (same viewport).
  Camera View(const Camera& base) const;
  /// Where the live set-up wants the view now (centre and zoom), ignoring blend and lag.
  Camera Wanted() const;
  /// A blend between two set-ups is under way.
  bool Blending() const { return blend_ < 1; }

  /// Advances the blend and the follow by `dt` seconds (LateUpdate passes scaled frame time).
  void Step(double dt);
  /// A newly enabled rig starts from the base view.
  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::vector<std::weak_ptr<GameObject>> group_;
  Vec3 centre_;
  double zoom_ = 1;
  Vec3 fromCentre_;
  double fromZoom_ = 1;
  double blend_ = 1;
  bool started_ = false;
};

}  // namespace plat
