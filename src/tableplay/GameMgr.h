#pragma once
// The central manager of table play: start-up, level loading, the balls and the referee.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/EventMgr.h"
#include "foundation/GameState.h"
#include "leveldata/Ball.h"
#include "leveldata/BallBagType.h"
#include "leveldata/Checkpoint.h"
#include "leveldata/CheckpointCondType.h"
#include "leveldata/CheckpointType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/store/Random.h"
#include "scoring/Round.h"
#include "tableplay/BallDropParameter.h"
#include "tableplay/LevelLoader.h"
#include "tableplay/TableAids.h"

namespace plat {
class GameObject;
}
class BallBagCtl;
class BallCtl;
class BallCtlBase;
class MainBallCtl;
class TableCtl;

/// One scene object of the main scene, at "Mgrs/GameMgr". Owns the current level, its table and
/// balls, the lives and the record of the current shot, and judges every shot.
class GameMgr : public plat::Component {
 public:
  static constexpr const char* kPath = "Mgrs/GameMgr";
  /// Half the world width the camera shows (the table with its rails is 27 units wide).
  static constexpr double kViewHalfWidth = 13.5;
  /// The main scene's manager, looked up by path once and cached; nullptr when absent.
  static GameMgr* Instance();

  /// Lives left in the current level.
  int32_t Life = 0;
  /// The cue ball may be moved by the player before the next shot.
  bool CanDragMainBall = false;
  /// The cue-ball move window is shown.
  bool DragMainBall = false;
  /// The undo aid was used in the current shot.
  bool NowRoundUseRegretBall = false;
  /// Input state of the table.
  ::GameState GameState = ::GameState::Title;
  /// The level being played in the running game (shared by every part of it).
  static ::Checkpoint& Checkpoint();
  /// The record of the current shot (none before the first shot of a level).
  std::shared_ptr<Round> round;
  /// The level has been won.
  bool Win = false;
  /// The longer aim line is active for the coming shot.
  bool LengtheningLine = false;
  /// The level's black ball record, if it has one.
  std::optional<::Ball> black8Ball;
  /// The cue ball's controller.
  std::weak_ptr<MainBallCtl> mainBallCtl;
  /// Controllers of the object balls on the table, in table order.
  std::vector<std::weak_ptr<BallCtl>> ballCtlList;
  /// Controllers of every ball on the table, cue ball included.
  std::vector<std::weak_ptr<BallCtlBase>> ballCtlBaseList;
  /// The level's waiting balls not yet brought onto the table.
  std::vector<::Ball> LatentBallList;
  /// The current table.
  std::weak_ptr<TableCtl> tableCtl;
  /// Balls on the table right after loading (cue ball included).
  int32_t tableMaxBall = 0;
  /// Number of normal and of hero level files.
  int32_t MaxCheckpoint = 0;
  int32_t MaxHeroCheckpoint = 0;
  /// Seconds accumulated toward the next all-balls-stopped check.
  double checkInterval = 0;
  /// Parents of the ball objects and of their companion objects.
  std::weak_ptr<plat::GameObject> ballContainer;
  std::weak_ptr<plat::GameObject> ballShadowContainer;
  /// The level on the table is a replay being played back (nothing is paid, no life is lost).
  bool isPlayVideo = false;
  /// The level's own random numbers (free spots for balls, auto-aim's shuffle): restarted from
  /// the program's seed and the level's kind and number at every load, so a level plays out the
  /// same way every time it is entered, whatever happened before.
  plat::Random levelRandom;
  /// A level has been read and built (from loading step 2 until it is cleared).
  bool HasCheckpoint() const { return hasCheckpoint_; }

  // Start-up: handlers, frame rate, camera, level counts, profile, replays, ads, configuration.
  void Awake() override;
  /// Enters the level the level editor asked for through the preference store, if any.
  void Start() override;
  /// Per-frame routine: the all-balls-stopped check and taps on balls.
  void Update() override;
  /// Drops every event registration (the main scene ends).
  void OnDestroy() override;

  /// Starts a level (see LevelLoader). False (logged) when its file cannot be used: then
  /// nothing changes, no counter advances and the current level stays.
  bool LoadCheckpoint(int id, bool updateArea, CheckpointType checkpointType, bool isPlayVideo);
  /// Sub-steps per fixed step of the table's physics world: PoolPhysics::kSubSteps, or a
  /// replay's own count while it plays (0 when the scene has no world).
  int PhysicsSubSteps() const;
  /// Splits the table's world's fixed steps into `count` sub-steps from the next step on.
  void SetPhysicsSubSteps(int count);
  /// Creates one ball on the table with its companion object.
  void CreateBall(const ::Ball& ball);
  /// Destroys every ball at once and empties the ball lists and the waiting balls.
  void DeleteAllBall();
  void SetLife(int value);
  void AddLife(int value);

  std::shared_ptr<MainBallCtl> GetMainBallCtl() const;
  /// The live object-ball controllers, in table order.
  std::vector<std::shared_ptr<BallCtl>> GetBallCtlList() const;
  /// The live controllers of every ball, cue ball included.
  std::vector<std::shared_ptr<BallCtlBase>> GetAllBallCtlList() const;
  std::shared_ptr<TableCtl> GetTable() const;
  /// The object balls of the current target kind, in table order.
  std::vector<std::shared_ptr<BallCtl>> GetTargetBall() const;

  /// A free spot at or near `pos` for a ball: a sphere cast straight down finds no ball there
  /// other than `self` (balls already on their way down a pocket do not count). Taken spots are
  /// left by random steps drawn from `levelRandom`.
  plat::Vec3 GetBallNearbyVacancy(plat::Vec3 pos, const BallCtlBase* self);
  /// How far two balls may overlap and still count as side by side: balls at rest in contact sit
  /// a hair's breadth inside each other, and putting them back must not push them apart.
  static constexpr double kVacancyTolerance = 0.005;
  /// The cue-ball move window was closed: the cue ball goes to the free spot nearest `pos`, and
  /// the last shot record (if any) remembers it, so that undo and replays start from there.
  /// When that spot differs from `startPos` (where the cue ball was when the window opened) and
  /// the move came from the aid, the aid is paid now.
  void PlaceMainBall(plat::Vec3 pos, plat::Vec3 startPos);
  /// The move aid was granted and is paid on the first real move (see UseMoveMainBall).
  bool MoveAidPending() const { return aids_.MoveAidPending(); }
  /// The pointer went down at a screen point this frame (the window loop calls it).
  void PointerPressed(plat::Vec2 screenPos);

  /// Right before a strike: every ball on the table is put to rest by code (no velocity, asleep,
  /// no pending force), so a shot starts from the same physical state whether the table rested
  /// for a moment or a minute, or was just rebuilt from a shot record (undo, replays).
  void RestTable();
  /// Every frame while a shot runs: raises AllBallStop once no ball moves (tested every 0.5 s).
  void CheckAllBallState();

  // Event handlers.
  void Event_ClearCheckpoint(const EventPayload& payload);
  void Event_Pow(const EventPayload& payload);
  void Event_AllBallStop(const EventPayload& payload);
  void Event_MainBallDrop(const EventPayload& payload);
  void Event_BallDrop(const EventPayload& payload);
  void Event_TargetBallDrop(const EventPayload& payload);
  void Event_ObstacleBallDrop(const EventPayload& payload);
  void Event_Combo(const EventPayload& payload);
  void Event_ComboInterrupt(const EventPayload& payload);
  void Event_AreaPlayEnd(const EventPayload& payload);
  void Event_Win(const EventPayload& payload);
  void Event_AreaWait(const EventPayload& payload);
  void Event_UseLengtheningLine(const EventPayload& payload);
  void Event_UseRegretBall(const EventPayload& payload);
  void Event_AddPhy(const EventPayload& payload);
  void Event_UseMoveMainBall(const EventPayload& payload);
  void Event_HCC_Complete(const EventPayload& payload);

  /// One occurrence of a hero-condition kind for a ball and (for pocketing kinds) a pocket.
  void HeroCondCheck(CheckpointCondType condType, const BallCtlBase* ballCtl,
                     const BallBagCtl* bagCtl);
  /// The level was won: every open restriction completes.
  void HeroCondCheck();
  /// Turns the cue for the coming shot (see AutoAimer): a target ball that can be cut into a
  /// near pocket along free paths, else straight at a target ball, else toward world back.
  /// Hero levels keep it.
  void AutoAim();
  /// Turns the cue toward a tapped ball: into a pocket when it can, else at its centre.
  void AutoAim(const BallCtl* ballCtl);
  /// Aims the cue ball so that `ballCtl` goes into the first pocket it can reach; false if none.
  bool AutoAimSelectBallBag(const BallCtl* ballCtl);
  /// A ball auto-aim may choose: of the target kind, or any but the black ball before one is set.
  bool IsAutoAimCandidate(const BallCtl& ball) const;
  /// The play screen's aid buttons (decided by TableAids). Each spends one unit through UserDataMgr (which refuses at a
  /// count of 0 and then raises the event whose handler below applies the aid) only when the
  /// aid can act now: a level is on the table waiting for the next shot and no replay plays.
  /// False when refused; then nothing is spent and nothing on the table changes.
  /// The longer line: refused while it is already on for this shot.
  bool UseLengtheningLine();
  /// The undo: refused without a shot to take back, or when this shot was already undone.
  bool UseRegretBall();
  /// Moving the cue ball: refused while the move is already allowed. It is paid only when the
  /// cue ball is actually moved (PlaceMainBall); a shot, an undo or a new level before that
  /// withdraws it for free.
  bool UseMoveMainBall();
  /// Takes back the last shot (the undo without a payload).
  void HQ();
  /// The undo routine: rebuilds the table from the previous shot record, or the level's start
  /// with the cue ball where the first shot was fired from; the cue-ball move is withdrawn and
  /// the shot counts as undone. Does nothing without a record, or (logged) while a shot runs.
  void IEUseRegretBall(const EventPayload& payload);

 private:
  // The loader builds levels into this manager's lists and flags.
  friend class LevelLoader;

  /// The current record keeps every ball on the table where it rests and the waiting balls.
  void RecordTable();
  /// Puts the spin point back at the centre without animation.
  void ResetSpinPoint();
  /// Loses one life (nothing during a replay); the retry or hero result window when none left.
  void LoseLife();
  /// Empties the combo of the current record and raises ComboInterrupt, when the shot is still
  /// legal and has a combo.
  void InterruptCombo();
  /// Balls of a kind on the table (object balls) and waiting off it.
  bool OnTable(BallType type) const;
  bool Waiting(BallType type) const;
  /// Removes a controller from the ball lists.
  void Forget(const BallCtlBase* ballCtl);
  /// The drop payload, or null (logged).
  static std::shared_ptr<BallDropParameter> Drop(const EventPayload& payload);

  bool hasCheckpoint_ = false;
  TableAids aids_{*this};
  LevelLoader loader_{*this};
  /// The table and balls a ClearCheckpoint sent away, until they are gone.
  std::vector<std::weak_ptr<plat::GameObject>> clearing_;
  bool pointerPressed_ = false;
  plat::Vec2 pointerPos_;
};
