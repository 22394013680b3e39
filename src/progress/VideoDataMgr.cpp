/*
 * Keeps two lists of shared replay records for the current game context and stores a list again
 * after each change to it. The changing methods first call EnsureLoaded, so a list postponed by
 * LoadLater is read before it is altered or saved. SaveList then either writes directly or posts
 * deep copies to PackWorker, whose thread turns them into JSON; Pump hands finished texts to the
 * store, and Flush waits for that whole chain. The lists belong to the game context, while the
 * worker and the background switch are shared by the whole process.
 */
#include "progress/VideoDataMgr.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "foundation/EventMgr.h"
#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/store/GameContext.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "progress/SaveDataCheck.h"
#include "progress/SaveSlot.h"
#include "scoring/RoundMgr.h"

namespace {

using VideoPtr = VideoDataMgr::VideoPtr;

std::vector<VideoPtr>::iterator Find(std::vector<VideoPtr>& list, const VideoPtr& video) {
  return std::find(list.begin(), list.end(), video);
}

/// Packs replay lists on one worker thread. Jobs carry their own copies of the records, so the
/// game may change its lists meanwhile; for each key only the newest packed text is kept.
class PackWorker {
 public:
  // Destroying a std::thread that is still joinable terminates the program, so the worker is
  // joined here.
  ~PackWorker() { Stop(); }

  // The thread starts with the first job, so a game that never saves in the background has none.
  void Post(const std::string& key, std::vector<VideoData> records) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    jobs_.push_back({key, std::move(records)});
    ++pending_;
    wake_.notify_all();
  }

  /// Packed texts ready to store, in the order their keys were first posted.
  std::vector<std::pair<std::string, std::string>> Take() {
    std::unique_lock lock(mutex_);
    std::vector<std::pair<std::string, std::string>> out(ready_.begin(), ready_.end());
    ready_.clear();
    return out;
  }

  // Waits on pending_ rather than on an empty queue, because a job being packed has already left
  // jobs_: after two posts and one pop, jobs_ holds 1 but pending_ is still 2.
  void Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
  }

  // The lock is released before join, since Run needs the mutex to finish. Queued jobs are still
  // packed first, and clearing stop_ afterwards lets a later Post start a new thread.
  void Stop() {
    {
      std::unique_lock lock(mutex_);
      stop_ = true;
      wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    stop_ = false;
  }

 private:
  struct Job {
    std::string key;
    std::vector<VideoData> records;
  };

  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping with nothing left
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      // Packing runs unlocked, so Post and Take on the game's side never wait for JSON to be
      // built.
      lock.unlock();
      std::string text = Tools::ToJson(job.records, true);
      lock.lock();
      // One thread takes the jobs in posting order, so the text that overwrites an earlier one
      // under the same key is the newer.
      ready_[job.key] = std::move(text);
      if (--pending_ == 0) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job> jobs_;
  std::map<std::string, std::string> ready_;
  int pending_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

// One game's replay lists and whether each still waits to be read.
struct Lists {
  std::vector<VideoPtr> recent;
  std::vector<VideoPtr> favourites;
  bool recentPending = false;
  bool favouritesPending = false;
};
Lists& CurrentLists() { return plat::GameContext::Current().Get<Lists>(); }

PackWorker& Worker() {
  static PackWorker worker;
  return worker;
}

bool background = false;

}  // namespace

std::vector<VideoPtr>& VideoDataMgr::VideoDataList() { return CurrentLists().recent; }
std::vector<VideoPtr>& VideoDataMgr::CollectVideoDataList() { return CurrentLists().favourites; }

// Flushing before the switch goes off gets older packed texts stored first; otherwise a later Pump
// could put one over a newer direct write.
void VideoDataMgr::SetBackgroundSaving(bool on) {
  if (!on) Flush();
  background = on;
}

void VideoDataMgr::SaveList(const std::string& key, const std::vector<VideoPtr>& list) {
  if (!background) {
    SaveSlot::Write(plat::PrefStore::Main(), key, list);
    return;
  }
  // A deep copy of the records: the worker packs exactly what the list holds now.
  std::vector<VideoData> copy;
  copy.reserve(list.size());
  for (auto& v : list)
    if (v) copy.push_back(*v);
  Worker().Post(key, std::move(copy));
}

void VideoDataMgr::Pump() {
  // The file is written on the store's own thread: the frame only hands the text over.
  for (auto& [key, text] : Worker().Take())
    SaveSlot::WriteTextSoon(plat::PrefStore::Main(), key, std::move(text));
}

// The order matters: the worker must finish before Pump can collect its texts, and Pump must queue
// them before FinishWrites has anything to wait for.
void VideoDataMgr::Flush() {
  Worker().Wait();
  Pump();
  plat::PrefStore::Main().FinishWrites();
}

void VideoDataMgr::LoadLater() {
  Lists& lists = CurrentLists();
  lists.recentPending = lists.favouritesPending = true;
}

void VideoDataMgr::EnsureLoaded() {
  if (CurrentLists().recentPending) LoadVideoData();
  if (CurrentLists().favouritesPending) LoadCollectVideoData();
}

// Reads into a local vector, so the caller's list is replaced only once the outcome is known; a
// mended list counts as loaded.
void VideoDataMgr::LoadList(const std::string& key, std::vector<VideoPtr>& list) {
  std::vector<VideoPtr> loaded;
  auto& store = plat::PrefStore::Main();
  auto read = SaveSlot::Read<std::vector<VideoPtr>>(store, key, loaded,
                                                     &SaveDataCheck::MendReplays);
  if (read != SaveSlot::ReadResult::Loaded && read != SaveSlot::ReadResult::Mended) {
    list.clear();
    SaveSlot::Write(store, key, list);
    return;
  }
  // A null entry carries nothing to replay.
  auto nulls = std::erase(loaded, nullptr);
  if (nulls > 0)
    plat::Log::Warning("replay list \"" + key + "\": " + std::to_string(nulls) +
                       " empty entries dropped");
  list = std::move(loaded);
}

void VideoDataMgr::LoadVideoData() {
  // Cleared so that EnsureLoaded does not read the list again and replace later changes with the
  // stored state.
  CurrentLists().recentPending = false;
  LoadList(VideoKey(), VideoDataList());
}

void VideoDataMgr::LoadCollectVideoData() {
  CurrentLists().favouritesPending = false;
  LoadList(CollectKey(), CollectVideoDataList());
}

// Without EnsureLoaded, saving a list that still waits to be read would overwrite the stored
// replays with an empty one.
void VideoDataMgr::SaveVideoData() {
  EnsureLoaded();
  SaveList(VideoKey(), VideoDataList());
}

void VideoDataMgr::SaveCollectVideoData() {
  EnsureLoaded();
  SaveList(CollectKey(), CollectVideoDataList());
}

void VideoDataMgr::AddVideoData(VideoPtr videoData) {
  EnsureLoaded();
  if (!videoData) {
    plat::Log::Warning("VideoDataMgr.AddVideoData: no replay given, ignored");
    return;
  }
  if (Find(VideoDataList(), videoData) != VideoDataList().end() ||
      Find(CollectVideoDataList(), videoData) != CollectVideoDataList().end()) {
    plat::Log::Warning("VideoDataMgr.AddVideoData: the replay is already stored, ignored");
    return;
  }
  // Oldest first out; a list grown past the cap by edited data is brought back to it.
  while (VideoDataList().size() >= static_cast<size_t>(LocalDataMgr::VideoMaxCount))
    VideoDataList().pop_back();
  // The loop above leaves room for this one entry: with a cap of 3 and 5 stored, it pops three,
  // and the insert brings the list back to 3.
  VideoDataList().insert(VideoDataList().begin(), std::move(videoData));
  SaveVideoData();
}

void VideoDataMgr::CollectVideo(VideoPtr videoData) {
  EnsureLoaded();
  auto it = Find(VideoDataList(), videoData);
  if (!videoData || it == VideoDataList().end() || videoData->Collect) return;
  // Set before the saves, so the record is packed as a favourite. Both lists are changed before
  // either is saved, and the event comes last, when listeners see the final state.
  videoData->Collect = true;
  VideoDataList().erase(it);
  CollectVideoDataList().push_back(videoData);
  SaveVideoData();
  SaveCollectVideoData();
  EventMgr::Tigger<GameEvent::UO_CollectionVideo>();
}

void VideoDataMgr::RemoveCollectVideo(VideoPtr videoData) {
  EnsureLoaded();
  auto it = Find(CollectVideoDataList(), videoData);
  if (!videoData || it == CollectVideoDataList().end()) return;
  CollectVideoDataList().erase(it);
  SaveCollectVideoData();
  EventMgr::Tigger<GameEvent::UO_DeleteVideo>();
}

// Only builds the record; it joins a list and is saved when passed to AddVideoData.
VideoDataMgr::VideoPtr VideoDataMgr::NewVideo(int checkpointId, CheckpointType type,
                                              const RoundMgr* rounds, int physicsSubSteps) {
  auto video = std::make_shared<VideoData>();
  video->PhysicsSubSteps.subSteps = physicsSubSteps;
  video->CheckpointID = checkpointId;
  video->CheckpointType = type;
  video->CreateTime = Tools::GetNowTme();
  if (rounds) {
    video->RoundList = rounds->CopyRoundList();
    video->InitMainBallX = rounds->InitMainBallPos.x;
    video->InitMainBallZ = rounds->InitMainBallPos.z;
  }
  return video;
}
