/*
 * Scrolls by changing the content's anchoredPosition, with input, springing and coasting all
 * passing through SetContentPosition. Bounds of view and content are compared in the view's local
 * units, and CalculateOffset tells how far a proposed position breaks them. Drag notices place the
 * content directly, while LateUpdate measures the drag's speed and, after release, uses it to
 * coast or spring back. NotifyIfMoved then brings scrollbars and listeners up to date.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace plat {
namespace {

// How far content follows a finger that pulls it `overStretch` past its end.
double RubberDelta(double overStretch, double viewSize) {
  if (viewSize <= 0) return 0;
  // The result grows ever more slowly and stays below viewSize: a pull of 100 in a view of 100
  // gives about 35.5.
  return (1 - 1 / (std::fabs(overStretch) * 0.55 / viewSize + 1)) * viewSize *
         (overStretch < 0 ? -1 : 1);
}

// Critically damped spring toward `target` (the usual game-engine SmoothDamp).
double SmoothDamp(double current, double target, double& vel, double smoothTime, double dt) {
  // The floor keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001, smoothTime);
  double omega = 2 / smoothTime, x = omega * dt;
  double e = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
  double change = current - target;
  double temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * e;
  double out = target + (change + temp) * e;
  // True when the step reached or passed the target; landing exactly on it with zero speed
  // prevents oscillation. The division needs a dt above zero, which LateUpdate ensures.
  if ((target - current > 0) == (out > target)) {
    out = target;
    vel = (out - target) / dt;
  }
  return out;
}

double& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }

}  // namespace

bool ScrollRect::IsInteractable() const {
  return isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

RectTransform* ScrollRect::View() const {
  if (auto v = viewport.lock()) return v.get();
  return gameObject().GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = View();
  if (!v) return {};
  Rect r = v->rect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// `extra` tests a move before it is made. The local scale is applied about the pivot, so the
// result can be compared with ViewBounds.
ScrollRect::Bounds ScrollRect::ContentBounds(Vec2 extra) const {
  auto c = content.lock();
  if (!c) return {};
  Rect r = c->rect();
  Vec3 s = c->transform().localScale();
  Vec2 p = c->PivotInParent() + extra;
  Bounds b{{p.x + r.x * s.x, p.y + r.y * s.y},
           {p.x + (r.x + r.width) * s.x, p.y + (r.y + r.height) * s.y}};
  // Content smaller than the view counts as view-sized, spread around its pivot.
  Bounds v = ViewBounds();
  for (int a = 0; a < 2; ++a) {
    // Content 60 high in a view of 100 with pivot 1 gets all 40 extra units below it, so it rests
    // at the top. After this step the content is at least as large as the view on both axes.
    double extraSize = (Axis(v.max, a) - Axis(v.min, a)) - (Axis(b.max, a) - Axis(b.min, a));
    if (extraSize > 0) {
      double piv = Axis(c->pivot, a);
      Axis(b.min, a) -= extraSize * piv;
      Axis(b.max, a) += extraSize * (1 - piv);
    }
  }
  return b;
}

// For a view from 0 to 100, content from 10 to 310 yields -10, while content from -250 to 50
// yields 50. Disabled axes stay at zero.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 off;
  if (movementType == MovementType::Unrestricted) return off;
  Bounds b = ContentBounds(delta), v = ViewBounds();
  for (int a = 0; a < 2; ++a) {
    if (!(a == 0 ? horizontal : vertical)) continue;
    if (Axis(b.min, a) > Axis(v.min, a))
      Axis(off, a) = Axis(v.min, a) - Axis(b.min, a);
    else if (Axis(b.max, a) < Axis(v.max, a))
      Axis(off, a) = Axis(v.max, a) - Axis(b.max, a);
  }
  return off;
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds b = ContentBounds(), v = ViewBounds();
  Vec2 n;
  for (int a = 0; a < 2; ++a) {
    double span = (Axis(b.max, a) - Axis(b.min, a)) - (Axis(v.max, a) - Axis(v.min, a));
    // A view from 0 to 100 over content from -50 to 250 has a span of 200 and gives 0.25. Content
    // that fits has no span and reports 0 instead of dividing by it.
    Axis(n, a) = span <= 1e-9 ? 0 : (Axis(v.min, a) - Axis(b.min, a)) / span;
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  auto c = content.lock();
  if (!c) return;
  Bounds b = ContentBounds(), v = ViewBounds();
  Vec2 p = c->anchoredPosition;
  for (int a = 0; a < 2; ++a) {
    double span = (Axis(b.max, a) - Axis(b.min, a)) - (Axis(v.max, a) - Axis(v.min, a));
    if (span <= 1e-9 || !std::isfinite(Axis(n, a))) continue;
    // Solves normalizedPosition for the content's lower edge; the difference can be added to
    // anchoredPosition because both use the parent's units.
    double wantMin = Axis(v.min, a) - Axis(n, a) * span;
    Axis(p, a) += wantMin - Axis(b.min, a);
  }
  SetContentPosition(p);
  // Leftover speed would otherwise carry the content away from the requested place.
  velocity_ = {};
  NotifyIfMoved();
}

// Holds a disabled axis at its present value whatever the caller computed.
void ScrollRect::SetContentPosition(Vec2 p) {
  auto c = content.lock();
  if (!c) return;
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  c->anchoredPosition = p;
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  RectTransform* v = View();
  auto c = content.lock();
  if (!v || !c) return;
  // Measured in the view's units, because the view stays put while the content moves.
  pointerStart_ = v->Mapping().ToLocal(e.position);
  contentStart_ = c->anchoredPosition;
  velocity_ = {};
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  RectTransform* v = View();
  auto c = content.lock();
  if (!dragging_ || !v || !c) return;
  // Computed from the drag's start instead of summed per notice, so the rubber effect does not
  // accumulate.
  Vec2 p = contentStart_ + (v->Mapping().ToLocal(e.position) - pointerStart_);
  Vec2 off = CalculateOffset(p - c->anchoredPosition);
  p = p + off;
  if (movementType == MovementType::Elastic) {
    Bounds vb = ViewBounds();
    // At this point p sits exactly on the end and `off` points back inside. A finger 100 past the
    // end of a 100-unit view has an `off` of -100, which leaves the content about 35.5 beyond that
    // end.
    for (int a = 0; a < 2; ++a)
      if (Axis(off, a) != 0)
        Axis(p, a) -= RubberDelta(Axis(off, a), Axis(vb.max, a) - Axis(vb.min, a));
  }
  SetContentPosition(p);
  NotifyIfMoved();
}

// The velocity is left alone, since LateUpdate needs it for coasting.
void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::OnScroll(Vec2 steps) {
  auto c = content.lock();
  if (!c) return;
  Vec2 d = steps;
  // A view that scrolls along one axis also accepts wheel steps from the other, if its own axis
  // reports none.
  if (vertical && !horizontal && d.y == 0) d.y = d.x;
  if (horizontal && !vertical && d.x == 0) d.x = d.y;
  // Wheel up shows what is above: the content moves down.
  Vec2 p = c->anchoredPosition + Vec2{d.x, -d.y} * scrollSensitivity;
  if (movementType == MovementType::Clamped) p = p + CalculateOffset(p - c->anchoredPosition);
  SetContentPosition(p);
  NotifyIfMoved();
}

void ScrollRect::LateUpdate() {
  auto c = content.lock();
  double dt = Time::unscaledDeltaTime();
  if (!c || dt <= 0) return;
  Vec2 off = CalculateOffset({});
  if (!dragging_ && (off.x != 0 || off.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
    Vec2 p = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (!(a == 0 ? horizontal : vertical)) {
        Axis(velocity_, a) = 0;
        continue;
      }
      double& vel = Axis(velocity_, a);
      if (movementType == MovementType::Elastic && Axis(off, a) != 0) {
        // The target is the nearest allowed position, current plus offset; `vel` is carried from
        // frame to frame.
        Axis(p, a) = SmoothDamp(Axis(p, a), Axis(p, a) + Axis(off, a), vel, elasticity, dt);
        if (std::fabs(vel) < 1) vel = 0;
      } else if (inertia) {
        // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000 falls
        // to 135 after one second, however that second is divided.
        vel *= std::pow(decelerationRate, dt);
        if (std::fabs(vel) < 1) vel = 0;
        Axis(p, a) += vel * dt;
      } else {
        vel = 0;
      }
    }
    // A coasting step may run past an end, so the clamp follows the movement.
    if (movementType == MovementType::Clamped) p = p + CalculateOffset(p - c->anchoredPosition);
    SetContentPosition(p);
  }
  if (dragging_ && inertia) {
    Vec2 fresh = (c->anchoredPosition - prevPosition_) / dt;
    // Blends towards the newest speed to even out jitter: a dt of 0.02 takes 20% of the
    // difference, and from 0.1 upwards the new value replaces the old.
    velocity_ = velocity_ + (fresh - velocity_) * std::min(1.0, dt * 10);
  }
  // Recorded in idle frames too, so a new drag measures its first speed from the previous frame.
  prevPosition_ = c->anchoredPosition;
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  auto c = content.lock();
  if (!c || c->anchoredPosition == lastNotified_) return;
  // Stored before the callbacks run, so a nested call without further movement returns at once.
  lastNotified_ = c->anchoredPosition;
  UpdateScrollbars();
  Vec2 n = normalizedPosition();
  // Iterating over a copy lets a listener change onValueChanged safely during the loop.
  auto listeners = onValueChanged;
  for (auto& fn : listeners)
    if (fn) fn(n);
}

void ScrollRect::UpdateScrollbars() {
  Bounds b = ContentBounds(), v = ViewBounds();
  Vec2 n = normalizedPosition();
  // While set, the callbacks registered on the bars return early, so syncing a bar cannot scroll
  // the content in turn.
  updatingBars_ = true;
  for (int a = 0; a < 2; ++a) {
    auto bar = (a == 0 ? hbar_ : vbar_).lock();
    if (!bar) continue;
    double cs = Axis(b.max, a) - Axis(b.min, a), vs = Axis(v.max, a) - Axis(v.min, a);
    // The handle shows the visible fraction: a view of 100 over content of 400 gives 0.25.
    bar->SetSize(cs > 0 ? std::min(1.0, vs / cs) : 1);
    bar->SetValue(Axis(n, a), false);
  }
  updatingBars_ = false;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
  hbar_ = bar ? std::static_pointer_cast<Scrollbar>(bar->shared_from_this()) : nullptr;
  if (!bar) return;
  bar->onValueChanged.push_back([this, self = weak_from_this()](double v) {
    // The weak reference is checked before any member is touched, as the bar may outlive this
    // view.
    if (self.expired() || updatingBars_) return;
    SetNormalizedPosition({v, normalizedPosition().y});
  });
  UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
  vbar_ = bar ? std::static_pointer_cast<Scrollbar>(bar->shared_from_this()) : nullptr;
  if (!bar) return;
  bar->onValueChanged.push_back([this, self = weak_from_this()](double v) {
    if (self.expired() || updatingBars_) return;
    // Passes the current x back in, so the bar drives the vertical axis alone.
    SetNormalizedPosition({normalizedPosition().x, v});
  });
  UpdateScrollbars();
}

}  // namespace plat
