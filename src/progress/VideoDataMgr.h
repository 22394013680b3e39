#pragma once
// The stored replays: the recent list (newest first, capped) and the favourites.
#include <memory>
#include <string>
#include <vector>

#include "progress/VideoData.h"

class RoundMgr;

/// Owner of the running game's two replay lists. A replay lives in exactly one list; its identity is the
/// object itself, so membership compares pointers, never contents. Screens may keep
/// std::weak_ptr handles to the records while shown. Every change is written through at once.
class VideoDataMgr {
 public:
  using VideoPtr = std::shared_ptr<VideoData>;
  static constexpr const char* Version = "1.0";
  /// "VideoData_1.0" and "CollectVideoData_1.0".
  static std::string VideoKey() { return std::string("VideoData_") + Version; }
  static std::string CollectKey() { return std::string("CollectVideoData_") + Version; }

  /// Recent replays, index 0 the newest, at most LocalDataMgr::VideoMaxCount.
  static std::vector<VideoPtr>& VideoDataList();
  /// Favourites in the order they were marked; never evicted.
  static std::vector<VideoPtr>& CollectVideoDataList();

  /// Read each list from the store; when nothing can be read, start empty and save at once.
  static void LoadVideoData();
  static void LoadCollectVideoData();
  /// Start-up: both lists are read when first needed (EnsureLoaded), not now.
  static void LoadLater();
  /// Reads the lists still waiting since LoadLater; every change below and every screen that
  /// reads the lists calls it first.
  static void EnsureLoaded();
  /// Pack and store a list. With background saving on, only a copy is taken here; the packing
  /// happens on a worker thread and Pump stores the packed text.
  static void SaveVideoData();
  static void SaveCollectVideoData();
  /// The game turns this on: saving a list then costs the frame only a copy of the records.
  static void SetBackgroundSaving(bool on);
  /// Stores the lists the worker has packed since the last call (once per frame); the file is
  /// written on the store's writing thread.
  static void Pump();
  /// Waits for the worker and for the file to be written (before exit and in tests).
  static void Flush();

  /// A new replay of the level just played: its id and kind, the moment, deep copies of the
  /// shot records, the cue ball's first position (`rounds` may be null: no shots) and the
  /// sub-step count the table's physics played the shots with.
  static VideoPtr NewVideo(int checkpointId, CheckpointType type, const RoundMgr* rounds,
                           int physicsSubSteps);
  /// Inserts a won level's replay first, dropping the oldest when the list is full (down to
  /// the cap, should edited data have left more). A null or already stored record is ignored
  /// (logged).
  static void AddVideoData(VideoPtr videoData);
  /// Moves a recent, unmarked replay to the favourites (saves both, raises
  /// UO_CollectionVideo); anything else does nothing. Taken by value: the caller may pass an
  /// element of the list that is about to change.
  static void CollectVideo(VideoPtr videoData);
  /// Deletes a favourite for good (saves, raises UO_DeleteVideo); nothing when not a favourite.
  static void RemoveCollectVideo(VideoPtr videoData);

 private:
  static void LoadList(const std::string& key, std::vector<VideoPtr>& list);
  /// Saves `list` under `key`, at once or through the worker.
  static void SaveList(const std::string& key, const std::vector<VideoPtr>& list);
};
