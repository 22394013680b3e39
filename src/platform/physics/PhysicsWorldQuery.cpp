/*
 * Answers ray, swept-sphere and overlap queries by letting Bullet find candidates and then
 * settling the details with its own exact distance function. Each query first checks its
 * arguments, then brings the Bullet world up to date, so objects just registered or moved count
 * without waiting for a step. Rays and sphere casts share one routine, in which radius 0 selects
 * the ray path. It gathers raw hits through Bullet callbacks, refines sphere distances, sorts, and
 * keeps one hit per collider. The point-to-surface distance decides what a cast starts inside,
 * where a sphere first touches and what an overlap test returns.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Log.h"

// Queries: rays, sphere casts and overlap tests against the built world.

namespace plat {

namespace {

// Casts farther than this are cut (an infinite ray cannot be swept).
constexpr double kFarDistance = 1e5;
// How far past Bullet's sweep result a sphere cast looks for the exact touching distance.
constexpr double kCastRefine = 1e-4;

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c) {
  // The dot products place p against each corner and edge in turn, and the first region that
  // matches returns. With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4, d3 is -12 and
  // vc is -128, so edge ab answers at 4/16 of its length: (1,0,0).
  btVector3 ab = b - a, ac = c - a, ap = p - a;
  double d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  btVector3 bp = p - b;
  double d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  btVector3 cp = p - c;
  double d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Here p projects inside the triangle, and va, vb, vc are unscaled weights of the corners. For
  // the same triangle and p (1,1,3) they are 128, 64 and 64, which gives (1,1,0).
  double denom = 1.0 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Smallest distance from a point to the triangles of a mesh shape.
struct TriangleDistance : btTriangleCallback {
  // In the mesh's own frame, as the triangles are.
  btVector3 p;
  // Stays infinite when no triangle is visited, so an empty mesh is never near anything.
  double best = PhysicsWorld::kInfinity;
  void processTriangle(btVector3* t, int, int) override {
    best = std::min(best, double((ClosestOnTriangle(p, t[0], t[1], t[2]) - p).length()));
  }
};

}  // namespace

// ---- Queries -----------------------------------------------------------------------------

void PhysicsWorld::PrepareQuery() {
  // Building comes first so that the sync also finds the Bullet objects of pieces registered or
  // torn down since the last build.
  Build();
  SyncFromTransforms(true);
}

// Works in the shape's local frame. A collider without a shape or Bullet object, or with a shape
// not handled here, is infinitely far: no overlap test returns it, no cast starts inside it, and
// its sweep distance is left unrefined.
double PhysicsWorld::SurfaceDistance(const Collider& c, Vec3 p) const {
  const btCollisionShape* s = c.shape_.get();
  if (!s) return kInfinity;
  btTransform t;
  if (c.object_) {
    t = c.object_->getWorldTransform();
  } else if (c.body_ && c.body_->body_) {
    // A collider without its own object is part of its body's, so its place is the body's
    // transform shifted by an offset in the body's frame.
    t = c.body_->body_->getWorldTransform() *
        btTransform(btQuaternion::getIdentity(), ToBt(c.offset_));
  } else {
    return kInfinity;
  }
  btVector3 local = t.invXform(ToBt(p));
  switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return local.length() - static_cast<const btSphereShape*>(s)->getRadius();
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 half = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      // q is how far the point lies beyond each pair of faces, negative within them. For half
      // extents of 1, the point (4,5,0) gives q (3,4,-1) and distance 5; the point (0.5,0,0) gives
      // q (-0.5,-1,-1), and its largest component makes the distance -0.5.
      btVector3 q = local.absolute() - half;
      btVector3 out(std::max(q.x(), 0.0), std::max(q.y(), 0.0), std::max(q.z(), 0.0));
      return out.length() + std::min(std::max({q.x(), q.y(), q.z()}), 0.0);
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
      TriangleDistance cb;
      cb.p = local;
      // Bullet visits only triangles within the given bounds, so these are wide enough to cover
      // ten times the longest cast. The distance found is unsigned: a mesh counts as a surface,
      // not a volume.
      btVector3 big(kFarDistance * 10, kFarDistance * 10, kFarDistance * 10);
      static_cast<const btConcaveShape*>(s)->processAllTriangles(&cb, -big, big);
      return cb.best;
    }
    default:
      return kInfinity;
  }
}

// Shared by all casts. With closestOnly the result has at most one entry.
std::vector<RaycastHit> PhysicsWorld::Cast(Vec3 origin, double radius, Vec3 dir, double maxDist,
                                           uint32_t layerMask, bool hitTriggers,
                                           bool closestOnly) {
  std::vector<RaycastHit> out;
  double len = dir.Length();
  // The negated comparison also rejects a NaN radius. An infinite maxDist is accepted and cut
  // below.
  if (!Finite(origin) || !Finite(dir) || !(radius >= 0) || !std::isfinite(radius) ||
      std::isnan(maxDist) || maxDist < 0) {
    Log::Warning("PhysicsWorld: ignoring a cast with bad arguments");
    return out;
  }
  if (!(len > 0)) return out;
  PrepareQuery();
  // With d of unit length, a hit fraction times reach is a distance in world units: fraction 0.25
  // of a reach of 10 is 2.5.
  const Vec3 d = dir / len;
  const double reach = std::min(maxDist, kFarDistance);
  const Vec3 end = origin + d * reach;

  // A hit, before sorting; colliders the cast starts in are skipped.
  struct Found {
    double dist;
    Vec3 point, normal;
    Collider* c;
  };
  struct Filter {
    const PhysicsWorld& w;
    uint32_t mask;
    bool triggers;
    Vec3 origin;
    double radius;
    bool Accept(const btCollisionObject* o) const {
      Collider* c = ColliderOf(o);
      if (!c || !c->world_) return false;
      // A layer outside 0-31 counts as layer 0, which also keeps the shift below within the mask's
      // width.
      int layer = ValidLayer(c->gameObject().layer()) ? c->gameObject().layer() : 0;
      if (!(mask >> layer & 1u)) return false;
      return triggers || o->hasContactResponse();
    }
    // Needs an object that passed Accept, since the collider is used unchecked. A body's object
    // names just one collider, so all its solid parts are tested, and starting inside one part
    // skips the whole body.
    bool StartsInside(const btCollisionObject* o) const {
      Collider* c = ColliderOf(o);
      if (!c->body_ || c->object_) return w.SurfaceDistance(*c, origin) < radius;
      for (Collider* s : c->body_->solid_)
        if (w.SurfaceDistance(*s, origin) < radius) return true;
      return false;
    }
  };
  // A ray counts as starting inside when its origin is on or in the surface.
  Filter filter{*this, layerMask, hitTriggers, origin, radius > 0 ? radius : 1e-12};
  std::vector<Found> found;

  if (radius == 0) {
    struct RayCb : btCollisionWorld::RayResultCallback {
      const Filter* f;
      std::vector<Found>* found;
      btVector3 from, to;
      bool closestOnly;
      double reach;
      bool needsCollision(btBroadphaseProxy* p) const override {
        return f->Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
      }
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        // Returning the unchanged fraction drops this hit without shortening the ray, so things
        // behind it are still found.
        if (f->StartsInside(o)) return m_closestHitFraction;
        btVector3 n = inWorld ? r.m_hitNormalLocal
                              : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        double frac = r.m_hitFraction;
        found->push_back({frac * reach, FromBt(from.lerp(to, frac)), FromBt(n), ColliderOf(o)});
        m_collisionObject = o;
        // Bullet ignores hits beyond the fraction returned, so shrinking it prunes farther
        // objects. Nearer hits may still follow farther ones, which is why the list is sorted even
        // for a single result.
        if (closestOnly) m_closestHitFraction = std::min<double>(m_closestHitFraction, frac);
        return m_closestHitFraction;
      }
    } cb;
    cb.f = &filter;
    cb.found = &found;
    cb.from = ToBt(origin);
    cb.to = ToBt(end);
    cb.closestOnly = closestOnly;
    cb.reach = reach;
    impl_->world.rayTest(cb.from, cb.to, cb);
  } else {
    struct SweepCb : btCollisionWorld::ConvexResultCallback {
      const Filter* f;
      std::vector<Found>* found;
      bool closestOnly;
      double reach;
      bool needsCollision(btBroadphaseProxy* p) const override {
        // Skipping what the sphere starts in here also spares Bullet's costly overlap solver.
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return f->Accept(o) && !f->StartsInside(o);
      }
      btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        btVector3 n = inWorld ? r.m_hitNormalLocal
                              : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        double frac = r.m_hitFraction;
        found->push_back({frac * reach, FromBt(r.m_hitPointLocal), FromBt(n), ColliderOf(o)});
        if (closestOnly) m_closestHitFraction = std::min<double>(m_closestHitFraction, frac);
        return m_closestHitFraction;
      }
    } cb;
    cb.f = &filter;
    cb.found = &found;
    cb.closestOnly = closestOnly;
    cb.reach = reach;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(end));
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0);
  }

  // Bullet's sweep stops the sphere a hair short of the surface (up to about 1e-5 at a sharp
  // edge). Close the gap on the exact distance of a sphere or box, so that a body put at the
  // hit's centre touches what was hit.
  if (radius > 0) {
    for (Found& f : found) {
      if (f.c->body_ && f.c->body_->solid_.size() != 1) continue;  // compound: keep Bullet's
      auto gap = [&](double s) { return SurfaceDistance(*f.c, origin + d * s) - radius; };
      double lo = f.dist, hi = std::min(reach, f.dist + kCastRefine);
      // Bisection needs a gap at lo and contact at hi; without that bracket Bullet's distance
      // stands.
      if (!(gap(lo) > 0) || !(gap(hi) <= 0)) continue;
      // lo stays clear of the surface and hi stays touching. For radius 0.5 and a flat face 3
      // away, a reported 2.49999 gives hi 2.50009, and the halving closes in on 2.5. It ends early
      // once no double lies between the two.
      for (int i = 0; i < 64; ++i) {
        double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi) break;
        (gap(mid) > 0 ? lo : hi) = mid;
      }
      // Taking hi, not lo, makes the sphere touch. The contact point and normal remain Bullet's.
      f.dist = hi;
    }
  }
  // Must follow the refinement, which can change the order. The id makes ties repeatable.
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
    return x.dist < y.dist || (x.dist == y.dist && x.c->id_ < y.c->id_);
  });
  // One collider can be hit several times, for example on different triangles of a mesh.
  std::vector<const Collider*> taken;  // one hit per collider, the nearest
  for (const Found& f : found) {
    if (std::find(taken.begin(), taken.end(), f.c) != taken.end()) continue;
    taken.push_back(f.c);
    RaycastHit h;
    h.point = f.point;
    h.normal = f.normal.Normalized();
    h.distance = f.dist;
    h.center = origin + d * f.dist;
    h.collider = f.c;
    h.gameObject = &f.c->gameObject();
    out.push_back(h);
    if (closestOnly) break;
  }
  return out;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 dir, double maxDist,
                                                uint32_t layerMask, bool hitTriggers) {
  auto hits = Cast(origin, 0, dir, maxDist, layerMask, hitTriggers, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 dir, double maxDist,
                                                 uint32_t layerMask, bool hitTriggers) {
  return Cast(origin, 0, dir, maxDist, layerMask, hitTriggers, false);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, double radius, Vec3 dir,
                                                   double maxDist, uint32_t layerMask,
                                                   bool hitTriggers) {
  // Zero is refused because Cast would treat it as a ray; NaN fails the test as well.
  if (!(radius > 0)) {
    Log::Warning("PhysicsWorld: sphere cast radius must be above 0");
    return std::nullopt;
  }
  auto hits = Cast(origin, radius, dir, maxDist, layerMask, hitTriggers, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vec3 origin, double radius, Vec3 dir,
                                                    double maxDist, uint32_t layerMask,
                                                    bool hitTriggers) {
  if (!(radius > 0)) {
    Log::Warning("PhysicsWorld: sphere cast radius must be above 0");
    return {};
  }
  return Cast(origin, radius, dir, maxDist, layerMask, hitTriggers, false);
}

// Radius 0 is allowed and tests a single point.
std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, double radius,
                                                   uint32_t layerMask, bool hitTriggers) {
  std::vector<Collider*> out;
  if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) {
    Log::Warning("PhysicsWorld: ignoring an overlap test with bad arguments");
    return out;
  }
  PrepareQuery();
  struct AabbCb : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* p) override {
      objects.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
      return true;
    }
  } cb;
  btVector3 r(radius, radius, radius);
  // Compares bounding boxes only, so it can return objects near the corners of the sphere's box
  // that the sphere misses; the exact distance below removes them.
  impl_->broadphase.aabbTest(ToBt(center) - r, ToBt(center) + r, cb);
  for (const btCollisionObject* o : cb.objects) {
    Collider* c = ColliderOf(o);
    if (!c || !c->world_) continue;
    int layer = ValidLayer(c->gameObject().layer()) ? c->gameObject().layer() : 0;
    if (!(layerMask >> layer & 1u) || (!hitTriggers && !o->hasContactResponse())) continue;
    std::vector<Collider*> parts{c};
    // A body's object stands for all its solid colliders, so each is measured and reported on its
    // own.
    if (c->body_ && !c->object_) parts = c->body_->solid_;
    for (Collider* part : parts)
      if (SurfaceDistance(*part, center) <= radius) out.push_back(part);
  }
  // Sorting by id gives creation order and puts duplicates side by side, which the removal below
  // relies on.
  std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) { return x->id_ < y->id_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace plat
