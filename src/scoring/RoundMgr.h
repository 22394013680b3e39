#pragma once
// The shot records of the current level and the level-wide score questions.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/EventMgr.h"
#include "leveldata/BallType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "scoring/Round.h"

/// Scene manager on "Mgrs/RoundMgr". Holds the level's rounds in shot order. Records are shared
/// so that shot resolution can keep modifying the current one after it was added; replays take
/// deep copies (CopyRoundList). Works without a scene too: only Instance() needs one.
class RoundMgr : public plat::Component {
 public:
  static constexpr const char* kPath = "Mgrs/RoundMgr";
  using RoundPtr = std::shared_ptr<Round>;

  /// The scene's RoundMgr, looked up once and cached until the scene ends; nullptr when absent.
  static RoundMgr* Instance();

  /// Subscribes to ClearCheckpoint.
  void Awake() override;
  void OnDestroy() override;
  /// Empties the list and puts InitMainBallPos back at the origin; forgets the level's target.
  void Event_ClearCheckpoint(const EventPayload& payload);

  /// The loaded level's InitTargetBallType (None when the level names none).
  void SetInitTargetBallType(BallType type) { initTargetBallType_ = type; }

  /// Appends; the first record of a level takes the level's target kind when it has one.
  /// A null record is ignored (logged).
  void AddRound(RoundPtr record);
  /// The list itself, in shot order.
  std::vector<RoundPtr>& GetRoundList() { return roundList; }
  /// Deep copies of every record, for a replay.
  std::vector<Round> CopyRoundList() const;
  /// The last record, or null when no shot was fired.
  RoundPtr GetLatelyRound() const;
  /// Removes the last record if there is one (undo).
  void RemoveLatelyRound();
  void ClearAllRound();

  /// Gold of the whole level so far.
  int64_t GetTotalGold() const;
  /// Legal shots whose cue ball rested in ring `ringIndex`; 0 for an index outside 0..2.
  int GetAreaIntoCount(int ringIndex) const;
  /// The last combo number reached in the last record (0 when none); ignores legality.
  int GetCombo() const;
  /// True until a shot of the level was illegal.
  bool GetCrown() const;
  /// The group to pocket next: the last record's, or the level's before the first shot.
  BallType GetTargetBallType() const;
  /// Hero stars of the last record; 0 before the first shot.
  int GetStarCount() const;

  /// The cue ball's position when the first shot of the level was fired; origin before that.
  plat::Vec3 InitMainBallPos;

 private:
  std::vector<RoundPtr> roundList;
  BallType initTargetBallType_ = BallType::None;
};
