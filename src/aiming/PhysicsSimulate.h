#pragma once
// The trajectory preview: the shot is played ahead in a second physics world stepped by hand.
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scheduler.h"

namespace plat {
class PhysicsWorld;
class Scene;
}  // namespace plat
class BallCtlBase;
class BendLineCtl;
class TableCtl;

/// On "Mgrs/PhysicsSimulate". Keeps the scene "PhysicsSimulate" with its own physics world and a
/// copy of the current level's table; for a preview it copies the balls in, strikes the copied
/// cue ball exactly as the cue would strike the real one and records the copy's path after its
/// first contact. The copies start from the real balls' exact state (bodies and motion rules),
/// and the world steps with the same fixed step and sub-steps, so the points lie on the path the
/// real shot will take.
class PhysicsSimulate : public plat::Component {
 public:
  static constexpr const char* kPath = "Mgrs/PhysicsSimulate";
  static constexpr const char* kSceneName = "PhysicsSimulate";
  /// Fixed steps a preview runs at most after its start and again after the ghost-ball point.
  static constexpr int kMaxSteps = 100;
  /// Smallest distance between two recorded points (the first one excepted).
  static constexpr double kPointSpacing = 0.2;
  /// The scene's PhysicsSimulate, looked up once and cached; nullptr when absent.
  static PhysicsSimulate* Instance();

  /// Previews are allowed (false on the device model that cannot afford them).
  bool Open = true;
  /// The line the path is drawn with.
  std::weak_ptr<BendLineCtl> bendLine;
  /// Templates of the simulated cue ball and object balls.
  std::string mainBallTemplate;
  std::string ballTemplate;
  /// The simulation scene (owned by the engine) and its physics world.
  plat::Scene* scene = nullptr;
  plat::PhysicsWorld* physicsScene = nullptr;
  /// The simulated balls of the last preview, in the order of the real balls. They are kept
  /// between previews (inactive, off the world) and made afresh only when the real balls are
  /// not the same kinds in the same order or the table copy is made again.
  std::vector<std::weak_ptr<BallCtlBase>> ballList;
  /// The copy of the table in the simulation scene, and the layout it was made from.
  std::weak_ptr<TableCtl> tableCtl;
  int tableLayout = 0;
  /// The preview routine running now (at most one).
  plat::RoutineHandle routine;
  /// Where the simulated cue ball was struck, whether it reached the ghost-ball point, and that
  /// point when the preview started.
  plat::Vec3 initialPos;
  bool isCollision = false;
  plat::Vec3 auxiliarySpherePos;
  /// The last preview's points and, for each, the fixed steps run after the ghost-ball point.
  std::vector<plat::Vec3> points;
  std::vector<int> pointSteps;
  /// Fixed steps the last preview ran in all (before and after the ghost-ball point).
  int stepsRun = 0;

  /// Asks for a preview of the current aim at power `powValue` (0..1, -1: half power). Ignored
  /// unless previews are open, none runs and the table waits for a shot (GameState Operate).
  void SimulatePath(double powValue);
  /// Takes the simulated balls off the table copy: they leave its world and are kept for the
  /// next preview (the table copy stays).
  void ClearData();
  /// Destroys the simulated balls: the next preview makes new ones.
  void DropCopies();
  /// The preview itself, at once: copies, strike, stepping; returns the points (also drawn).
  const std::vector<plat::Vec3>& Simulate(double powValue);
  /// Whether a request would be taken now (see SimulatePath).
  bool Accepts() const;

  /// Makes the simulation scene; reads the device model.
  void Awake() override;
  /// Listens to Pow, UO_UseLengtheningLine and ClearCheckpoint (in that order).
  void Start() override;
  void OnDestroy() override;

  void Event_Pow(const EventPayload& payload);
  void Event_UseLengtheningLine(const EventPayload& payload);
  void Event_ClearCheckpoint(const EventPayload& payload);

 private:
  plat::Routine PreviewRoutine(double powValue);
  /// Makes the table copy when there is none or the level uses another layout.
  bool PrepareTable();
  void StopPreview();
  /// Puts a kept copy back on the table in the state a new one starts in.
  void Reuse(BallCtlBase& copy, bool cue);
  bool listening_ = false;
};
