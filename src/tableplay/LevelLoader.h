#pragma once
// Level loading: the file read and checked first, then the table and balls built in stages.
#include <optional>

#include "leveldata/Checkpoint.h"
#include "leveldata/CheckpointType.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"

class GameMgr;

/// Loads levels into one GameMgr (which forwards LoadCheckpoint here). Nothing changes until
/// the level's file has been read and checked; then a staged routine on the manager clears the
/// old level, builds the table and balls, aims, sets the lives and raises
/// LoadCheckpointComplete. A load asked for while another stages replaces it.
class LevelLoader {
 public:
  explicit LevelLoader(GameMgr& mgr) : mgr_(mgr) {}

  /// Starts a level; false (logged) when its file cannot be used: then nothing changes, no
  /// counter advances and the current level stays. Entering (not replaying) counts the entry,
  /// reports it and may ask for an interstitial advertisement.
  bool Load(int id, bool updateArea, CheckpointType checkpointType, bool isPlayVideo);
  /// The checked level of a kind and number whose table template exists; none (logged).
  static std::optional<::Checkpoint> ReadLevel(int id, CheckpointType checkpointType);
  /// "Normal", "Hero" or "Guide" (for log lines).
  static const char* KindName(CheckpointType type);

 private:
  plat::Routine Stage(::Checkpoint level, int id, bool updateArea, CheckpointType checkpointType,
                      bool isPlayVideo);

  GameMgr& mgr_;
  plat::RoutineHandle routine_;
};
