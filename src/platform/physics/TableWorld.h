#pragma once
// Bullet's discrete world with shortcuts for what a pool table is made of (internal to the
// physics module).
#include <cstdint>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace plat {

/// Every shortcut gives exactly the numbers of Bullet's own path; bodies that need the general
/// path still take it, in the same order, one at a time.
///  - Damping is always 0 (drag is applied by PhysicsWorld), so Bullet's damping is skipped.
///  - Sleeping bodies are not predicted: nothing reads the prediction of a resting body.
///  - A sphere body moves by its velocity only; turning it would be undone after the sub-step,
///    so its orientation is left as it is (identity) instead of integrated.
///  - Speculative-contact restitution is never enabled, so it is not looked at.
///
/// Contacts at their moment: a step stops early at the first moment a moving sphere that gravity
/// cannot move (a ball held on the cloth) meets another such sphere or a resting box it was
/// apart from (a hair's depth inside, so the next step solves
/// the contact from the exact touching geometry). The caller steps again for the rest of the
/// time as a continuation, which moves and solves but adds no gravity or forces a second time.
class TableWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  /// How deep a new contact is when a step stops at it.
  static constexpr double kContactDepth = 1e-9;

  /// Whether steps stop at new contacts (off: every step moves bodies by the whole step).
  bool stopAtContacts = true;
  /// The next step continues one that stopped at a contact (no gravity or forces again).
  bool continuation = false;
  /// Time the last step moved bodies by: its length, or less when it stopped at a contact.
  double advanced() const { return advanced_; }
  /// Shortcuts that leave every result as Bullet's general path would (off: the general path
  /// always, to compare against in tests and benchmarks): a step with at most one awake body
  /// skips the island bookkeeping and solves that body alone, a sphere's move keeps its
  /// inertia instead of working it out again for the same orientation, and the search for
  /// contact moments keeps its list of boxes between steps and passes far boxes sooner.
  bool fastPaths = true;
  /// Sub-steps solved without the island bookkeeping so far.
  long aloneSteps() const { return aloneSteps_; }
  /// Sub-steps whose islands were built over the moving objects alone so far.
  long islandSteps() const { return islandSteps_; }
  /// Whether the last sub-step looked at the pairs' contacts (false: every pair was asleep, so
  /// no contact point changed).
  bool contactsLookedAt() const { return contactsLookedAt_; }

  /// An object's layer bits changed: the boxes each sphere may meet are gathered again.
  void FiltersChanged() { filtersChanged_ = true; }
  /// Code moved a resting object: the grid of the boxes' places is made again.
  void StaticMoved() { grid_.fresh = false; }

  // Adding or removing objects also renews the list of resting boxes contacts are sought with.
  void addCollisionObject(btCollisionObject* o, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void addRigidBody(btRigidBody* b, int group, int mask) override;
  void removeRigidBody(btRigidBody* b) override;
  using btDiscreteDynamicsWorld::addRigidBody;

 protected:
  /// Predicts where each awake body ends the sub-step (spheres: by their velocity only).
  void predictUnconstraintMotion(btScalar h) override;
  /// Sweeps only the bodies Bullet's continuous test would sweep.
  void createPredictiveContacts(btScalar h) override;
  /// Moves each awake body to the end of the sub-step (spheres keep their orientation).
  void integrateTransforms(btScalar h) override;
  /// Gravity only in the first step of a sub-step.
  void applyGravity() override;
  /// Sleep timers count the time bodies actually moved.
  void updateActivationState(btScalar h) override;
  /// Bullet's step, with the island bookkeeping left out when at most one body is awake, and
  /// done over the bodies alone otherwise.
  void internalSingleStepSimulation(btScalar h) override;
  /// Refreshes the bounds of the awake objects, walking only those that can be awake.
  void updateAabbs() override;
  /// Only bodies can be kinematic: the other collision objects are not looked at.
  void saveKinematicState(btScalar h) override;
  /// Bullet hands each body's pose to its motion state: without any, there is nothing to do.
  void synchronizeMotionStates() override;

 private:
  /// First moment in [0, h] at which a moving sphere meets something it is apart from.
  double FirstContactTime(double h);
  /// Whether Bullet's continuous test would sweep this moving sphere over the sub-step.
  bool NeedsSweep(const btRigidBody& b, double h) const;
  /// Solves the sub-step as Bullet's islands would when at most one body is awake and nothing
  /// joins it to another body; false (nothing done) otherwise.
  bool SolveAlone(double h);
  /// Bullet's islands and their solving (calculateSimulationIslands, then solveConstraints),
  /// step for step, over the objects that can move instead of every object; false (nothing
  /// done) where that path would differ: joints, speculative contacts, or more contacts than
  /// the solver takes in one batch.
  bool SolveIslands(double h);
  /// Whether the dispatcher would pass every pair by (both objects asleep).
  bool PairsIdle() const;
  /// Lists, in the world's order, the objects that are not resting statics (statics are built
  /// asleep and nothing wakes them), and gives the statics the island marks Bullet gives them.
  void GatherMovers();

  /// A sphere that may glide into a contact, as seen at the start of a step.
  struct Glider {
    const btCollisionObject* o;
    btVector3 p, v;
    double r;
    int group, mask;  // its layer bits
    double speed;     // |v|
    bool moving;      // v is not zero
  };
  std::vector<Glider> spheres_;                // scratch lists, kept to reuse their memory
  std::vector<const btCollisionObject*> boxes_;
  std::vector<const btCollisionObject*> meetBoxes_;  // the boxes the spheres' layers meet
  /// A coarse grid over the x-z plane holding, for each cell, the meeting boxes whose bounds
  /// reach into it (bits in meetBoxes_ order), so a sphere looks only at the boxes near it.
  struct BoxGrid {
    double x0 = 0, z0 = 0, inv = 1;  // the first cell's corner, and cells per unit
    int nx = 0, nz = 0, words = 0;   // cells along x and z, 64-bit words per cell
    std::vector<uint64_t> bits;      // cell (i, k) starts at (k * nx + i) * words
    std::vector<uint64_t> near;      // scratch: the boxes near one sphere
    bool fresh = false;              // made for the boxes gathered last
    /// Makes the grid for these boxes, cells about `cell` units wide.
    void Fill(const std::vector<const btCollisionObject*>& boxes, double cell);
    /// The cell along one axis holding `v` (clamped to the grid).
    static int Cell(double v, double origin, double inv, int n);
    /// Gathers into `near` the boxes whose cells meet the square of half side `reach` around
    /// (x, z); false when the square is not a number (the caller then looks at every box).
    bool Near(double x, double z, double reach);
  };
  BoxGrid grid_;
  int meetGroups_ = 0, meetMasks_ = 0;   // the spheres' layer bits they were gathered for
  int boxGroups_ = 0, boxMasks_ = 0;     // and those boxes' own bits
  bool boxesGathered_ = true;            // the resting boxes changed since
  bool filtersChanged_ = true;
  std::vector<btPersistentManifold*> alone_;  // the awake body's contacts
  std::vector<btCollisionObject*> movers_;    // objects that may be awake, in world order
  bool moversChanged_ = true;
  btAlignedObjectArray<btPersistentManifold*> islandManifolds_;  // scratch lists of the islands
  btAlignedObjectArray<btCollisionObject*> islandBodies_;
  btAlignedObjectArray<btPersistentManifold*> solveManifolds_;
  /// The last sort of a list: what went in and what came out. The same list coming in again
  /// (the islands seldom change between sub-steps) takes the same order without sorting.
  template <class In, class Out>
  struct SortMemo {
    std::vector<In> in;
    std::vector<Out> out;
    /// Orders the `n` entries: key(i) is what entry i holds now, sort() sorts them in place,
    /// get(i) reads entry i and put(i, v) writes it.
    template <class Key, class Sort, class Get, class Put>
    void Order(int n, Key key, Sort sort, Get get, Put put) {
      bool same = int(in.size()) == n;
      for (int i = 0; i < n && same; ++i) same = in[i] == key(i);
      if (same) {
        for (int i = 0; i < n; ++i) put(i, out[i]);
        return;
      }
      in.resize(n);
      for (int i = 0; i < n; ++i) in[i] = key(i);
      sort();
      out.resize(n);
      for (int i = 0; i < n; ++i) out[i] = get(i);
    }
  };
  // The islands' elements (island, object) and contacts (with their island).
  SortMemo<std::pair<int, int>, std::pair<int, int>> elementSort_;
  SortMemo<std::pair<btPersistentManifold*, int>, btPersistentManifold*> manifoldSort_;
  bool staticsChanged_ = true;
  long aloneSteps_ = 0;
  long islandSteps_ = 0;
  bool contactsLookedAt_ = true;
  double advanced_ = 0;
};

}  // namespace plat
