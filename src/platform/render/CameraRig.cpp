/*
 * Moves a shown centre and zoom towards the framing the live set-up asks for, held inside the base
 * view. LateUpdate runs Step, which takes its goal from Wanted, blends or follows towards it and
 * stores the clamped result. View reads that stored state and carries it over to the camera it is
 * given. Activate changes priorities and restarts the blend, so the picture itself moves only at
 * the next Step.
 */
#include "platform/render/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace plat {

namespace {

/// Eases a blend in and out (0 and 1 with zero slope).
double Smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

/// The base view's width over its height.
double Aspect(const Camera& base) {
  return base.viewport.y > 0 && base.viewport.x > 0 ? base.viewport.x / base.viewport.y : 1;
}

/// A view `zoom` times closer than `base`, centred as near `centre` as it can be while it stays
/// inside the base view.
Camera Inside(const Camera& base, Vec3 centre, double zoom) {
  // A zoom below 1 would make the spans below negative, and std::clamp needs a low bound no higher
  // than its high one.
  if (!std::isfinite(zoom) || zoom < 1) zoom = 1;
  Camera c = base;
  c.orthographicHalfHeight = base.orthographicHalfHeight / zoom;
  // With a base half-height of 10, zoom 2 leaves 5, so the centre may stray 5 along z and 5 times
  // the aspect along x.
  double spanZ = base.orthographicHalfHeight - c.orthographicHalfHeight;
  double spanX = spanZ * Aspect(base);
  double x = std::isfinite(centre.x) ? centre.x : base.position.x;
  double z = std::isfinite(centre.z) ? centre.z : base.position.z;
  c.position.x = std::clamp(x, base.position.x - spanX, base.position.x + spanX);
  c.position.z = std::clamp(z, base.position.z - spanZ, base.position.z + spanZ);
  return c;
}

}  // namespace

void CameraRig::Activate(int index) {
  if (index < 0 || index >= int(cameras.size())) return;
  int before = Live();
  for (int i = 0; i < int(cameras.size()); ++i) cameras[i].priority = i == index ? 1 : 0;
  // The blend starts from the view as it stands, even midway through another blend, so the picture
  // does not jump. Before the first Step there is no view to start from.
  if (started_ && Live() != before) {
    fromCentre_ = centre_;
    fromZoom_ = zoom_;
    blend_ = 0;
  }
}

int CameraRig::Live() const {
  int best = -1;
  for (int i = 0; i < int(cameras.size()); ++i)
    if (best < 0 || cameras[i].priority > cameras[best].priority) best = i;
  return best;
}

void CameraRig::SetTarget(int index, std::weak_ptr<GameObject> target) {
  // Each index is a bit of the 32-bit target mask, and Wanted shifts by it.
  if (index < 0 || index >= 32) return;
  if (int(group_.size()) <= index) group_.resize(index + 1);
  group_[index] = std::move(target);
}

std::shared_ptr<GameObject> CameraRig::Target(int index) const {
  if (index < 0 || index >= int(group_.size())) return nullptr;
  auto t = group_[index].lock();
  return t && !t->destroyed() && t->activeInHierarchy() ? t : nullptr;
}

Camera CameraRig::Wanted() const {
  int live = Live();
  if (live < 0) return base;
  const VirtualCamera& v = cameras[live];
  double zoom = std::max(1.0, v.zoom);
  if (v.targets == 0) return Inside(base, base.position, zoom);
  bool any = false;
  Vec3 lo, hi;
  for (int i = 0; i < int(group_.size()); ++i) {
    if (!(v.targets & (1u << i))) continue;
    auto t = Target(i);
    if (!t) continue;
    Vec3 p = t->transform().position();
    lo = any ? Vec3{std::min(lo.x, p.x), 0, std::min(lo.z, p.z)} : p;
    hi = any ? Vec3{std::max(hi.x, p.x), 0, std::max(hi.z, p.z)} : p;
    any = true;
  }
  // Targets all gone (a pocketed ball): the view holds where it is.
  if (!any) return Inside(base, started_ ? centre_ : base.position, started_ ? zoom_ : zoom);
  double halfX = (hi.x - lo.x) / 2 + v.padding;
  double halfZ = (hi.z - lo.z) / 2 + v.padding;
  if (halfX > 0) zoom = std::min(zoom, base.orthographicHalfHeight * Aspect(base) / halfX);
  // Targets 12 apart along z with padding 2 need half of 8, so a base half-height of 10 allows
  // zoom 1.25. A result below 1 is raised to 1 by Inside.
  if (halfZ > 0) zoom = std::min(zoom, base.orthographicHalfHeight / halfZ);
  return Inside(base, (lo + hi) * 0.5, zoom);
}

Camera CameraRig::View(const Camera& onto) const {
  if (!isActiveAndEnabled() || !started_) return onto;
  // The rig's place relative to its base, carried over to the view asked for.
  Vec3 offset = centre_ - base.position;
  return Inside(onto, onto.position + offset, zoom_);
}

void CameraRig::Step(double dt) {
  if (!(base.orthographicHalfHeight > 0)) return;
  if (!started_) {
    centre_ = fromCentre_ = base.position;
    zoom_ = fromZoom_ = 1;
    blend_ = 0;
    started_ = true;
  }
  Camera want = Wanted();
  double wantZoom = want.orthographicHalfHeight > 0
                        ? base.orthographicHalfHeight / want.orthographicHalfHeight
                        : 1;
  if (blend_ < 1) {
    blend_ = blendTime > 0 ? blend_ + std::max(0.0, dt) / blendTime : 1;
    if (blend_ > 1 - 1e-9) blend_ = 1;  // sums of frame times fall a hair short
    double s = Smooth(blend_);
    centre_ = fromCentre_ + (want.position - fromCentre_) * s;
    zoom_ = fromZoom_ + (wantZoom - fromZoom_) * s;
  } else if (dt > 0) {
    // The exponential makes the lag independent of the frame rate: two half steps towards a still
    // goal end where one whole step does.
    double k = damping > 0 ? 1 - std::exp(-dt / damping) : 1;
    centre_ += (want.position - centre_) * k;
    zoom_ += (wantZoom - zoom_) * k;
  }
  // The clamped view is stored back, so the next step starts from what can be shown and not from a
  // place outside the base.
  Camera kept = Inside(base, centre_, zoom_);
  centre_ = kept.position;
  zoom_ = base.orthographicHalfHeight / kept.orthographicHalfHeight;
}

void CameraRig::OnEnable() { started_ = false; }

void CameraRig::LateUpdate() { Step(Time::deltaTime()); }

}  // namespace plat
