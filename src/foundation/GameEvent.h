#pragma once
// Every event of the game's event bus, with the payload each raiser passes.
#include <cstdint>
#include <memory>

/// Event keys of EventMgr. Numbers are fixed (never saved, but kept stable). The payload each
/// event carries is EventPayloadOf<event> below; EventMgr refuses a raise with any other.
enum class GameEvent : int32_t {
  None = 0,                    // never raised
  Pow = 1,                     // shared_ptr<PowParameter>: the cue was shot
  AllBallStop = 2,             // nothing: no ball moves any more
  MainBallDrop = 3,            // shared_ptr<BallDropParameter>: the cue ball was pocketed
  BallDrop = 4,                // shared_ptr<BallDropParameter>: an object ball was pocketed
  TargetBallDrop = 5,          // shared_ptr<BallDropParameter>: the drop was of the target kind
  ObstacleBallDrop = 6,        // shared_ptr<BallDropParameter>: the drop was of another kind
  HitObstacleBall = 7,         // never raised
  AreaWait = 8,                // int32_t ring index 0..2: the cue ball rests inside a ring
  AreaPlayEnd = 9,             // nothing: the landing area is done for this shot
  LoadCheckpointComplete = 10, // nothing: the level is built
  Win = 11,                    // nothing: the level is won
  ClearCheckpoint = 12,        // nothing: everything resets for a new level
  RegretBallCall = 13,         // nothing (the payload of UO_UseRegretBall): undo restored the table
  Combo = 14,                  // shared_ptr<BallDropParameter>: a target ball in a legal shot
  ComboInterrupt = 15,         // nothing: the running combo broke
  BarbBall = 16,               // shared_ptr<BallDropParameter>: cushion just before the contact
  TurnOverBall = 17,           // shared_ptr<BallDropParameter>: the ball touched a cushion
  RelayBall = 18,              // shared_ptr<BallDropParameter>: the cue ball never touched it
  ManyBall = 19,               // nothing: two or more target balls in one legal shot
  KarenBall = 20,              // never raised
  SetLife = 21,                // int32_t: the new life count
  UO_AddGold = 22,             // int64_t: gold added
  UO_AddPhy = 23,              // int32_t: energy added (negative when spent)
  UO_PassCheckpoint = 24,      // shared_ptr<PassCheckpointParameter>
  UO_PassHeroCheckpoint = 25,  // shared_ptr<KeyValue>: level id, best star count
  UO_AddLengtheningLineCount = 26,  // int32_t: amount added
  UO_UseLengtheningLine = 27,       // nothing
  UO_AddRegretBallCount = 28,       // int32_t: amount added
  UO_UseRegretBall = 29,            // nothing
  UO_AddMoveMainBall = 30,          // int32_t: amount added
  UO_UseMoveMainBall = 31,          // nothing
  UO_AddClubs = 32,                 // int32_t: cue id (only when newly owned)
  UO_AddTableSkin = 33,             // int32_t: table id (only when newly owned)
  UO_SelectClubs = 34,              // int32_t: cue id
  UO_SelectTableSkin = 35,          // int32_t: table id
  UO_CompleteGuideStep = 36,        // GuideStep
  UO_SetUILayout = 37,              // UILayoutType
  UO_SetLanguage = 38,              // LanguageType
  UO_AddClubsAdsPlayCount = 39,     // int32_t: cue id
  UO_AddTableAdsPlayCount = 40,     // int32_t: table id
  UO_CollectionVideo = 41,          // nothing
  UO_DeleteVideo = 42,              // nothing
  UO_AddMaxCollectionVideoCount = 43,  // nothing
  UO_AddCrownAnimation = 44,        // int32_t: level id (first time only)
  Guide_MoveLineComplete = 45,      // nothing: the tutorial's aiming step is done
  Guide_MovePow = 46,               // nothing: the power control was pressed
  HCC_FirstIntoBag = 47,            // never raised
  HCC_HollowBall = 48,              // never raised
  HCC_NotMoveBall = 49,             // never raised
  HCC_NoCollisionEdge = 50,         // never raised
  HCC_Complete = 51,                // shared_ptr<CheckpointCond>: a hero condition was met
  HCC_Fail = 52,                    // shared_ptr<CheckpointCond>: a hero condition was broken
};

// The payload types, declared here so the table below can name them; each is defined by the
// subsystem that raises it.
struct BallDropParameter;
struct CheckpointCond;
struct KeyValue;
struct PassCheckpointParameter;
struct PowParameter;
enum class GuideStep : int32_t;
enum class LanguageType : int32_t;
enum class UILayoutType : int32_t;

/// The payload of an event that carries nothing.
struct NoPayload {};

/// The one payload type of each event (NoPayload unless listed).
template <GameEvent E>
struct EventPayloadOf {
  using type = NoPayload;
};

#define VC_EVENT_PAYLOAD(event, payload) \
  template <>                            \
  struct EventPayloadOf<GameEvent::event> { using type = payload; }
VC_EVENT_PAYLOAD(Pow, std::shared_ptr<PowParameter>);
VC_EVENT_PAYLOAD(MainBallDrop, std::shared_ptr<BallDropParameter>);
VC_EVENT_PAYLOAD(BallDrop, std::shared_ptr<BallDropParameter>);
VC_EVENT_PAYLOAD(TargetBallDrop, std::shared_ptr<BallDropParameter>);
VC_EVENT_PAYLOAD(ObstacleBallDrop, std::shared_ptr<BallDropParameter>);
VC_EVENT_PAYLOAD(AreaWait, int32_t);
VC_EVENT_PAYLOAD(Combo, std::shared_ptr<BallDropParameter>);
VC_EVENT_PAYLOAD(BarbBall, std::shared_ptr<BallDropParameter>);
VC_EVENT_PAYLOAD(TurnOverBall, std::shared_ptr<BallDropParameter>);
VC_EVENT_PAYLOAD(RelayBall, std::shared_ptr<BallDropParameter>);
VC_EVENT_PAYLOAD(SetLife, int32_t);
VC_EVENT_PAYLOAD(UO_AddGold, int64_t);
VC_EVENT_PAYLOAD(UO_AddPhy, int32_t);
VC_EVENT_PAYLOAD(UO_PassCheckpoint, std::shared_ptr<PassCheckpointParameter>);
VC_EVENT_PAYLOAD(UO_PassHeroCheckpoint, std::shared_ptr<KeyValue>);
VC_EVENT_PAYLOAD(UO_AddLengtheningLineCount, int32_t);
VC_EVENT_PAYLOAD(UO_AddRegretBallCount, int32_t);
VC_EVENT_PAYLOAD(UO_AddMoveMainBall, int32_t);
VC_EVENT_PAYLOAD(UO_AddClubs, int32_t);
VC_EVENT_PAYLOAD(UO_AddTableSkin, int32_t);
VC_EVENT_PAYLOAD(UO_SelectClubs, int32_t);
VC_EVENT_PAYLOAD(UO_SelectTableSkin, int32_t);
VC_EVENT_PAYLOAD(UO_CompleteGuideStep, GuideStep);
VC_EVENT_PAYLOAD(UO_SetUILayout, UILayoutType);
VC_EVENT_PAYLOAD(UO_SetLanguage, LanguageType);
VC_EVENT_PAYLOAD(UO_AddClubsAdsPlayCount, int32_t);
VC_EVENT_PAYLOAD(UO_AddTableAdsPlayCount, int32_t);
VC_EVENT_PAYLOAD(UO_AddCrownAnimation, int32_t);
VC_EVENT_PAYLOAD(HCC_Complete, std::shared_ptr<CheckpointCond>);
VC_EVENT_PAYLOAD(HCC_Fail, std::shared_ptr<CheckpointCond>);
#undef VC_EVENT_PAYLOAD

/// The payload type of event E.
template <GameEvent E>
using EventPayloadOf_t = typename EventPayloadOf<E>::type;

/// The last event number (the table above covers 0..kLastGameEvent).
inline constexpr int32_t kLastGameEvent = int32_t(GameEvent::HCC_Fail);
