#include "progress/VideoDataMgr.h"

#include <algorithm>

#include "foundation/EventMgr.h"
#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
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

}  // namespace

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

void VideoDataMgr::LoadVideoData() { LoadList(VideoKey(), VideoDataList); }

void VideoDataMgr::LoadCollectVideoData() { LoadList(CollectKey(), CollectVideoDataList); }

void VideoDataMgr::SaveVideoData() {
  SaveSlot::Write(plat::PrefStore::Main(), VideoKey(), VideoDataList);
}

void VideoDataMgr::SaveCollectVideoData() {
  SaveSlot::Write(plat::PrefStore::Main(), CollectKey(), CollectVideoDataList);
}

void VideoDataMgr::AddVideoData(VideoPtr videoData) {
  if (!videoData) {
    plat::Log::Warning("VideoDataMgr.AddVideoData: no replay given, ignored");
    return;
  }
  if (Find(VideoDataList, videoData) != VideoDataList.end() ||
      Find(CollectVideoDataList, videoData) != CollectVideoDataList.end()) {
    plat::Log::Warning("VideoDataMgr.AddVideoData: the replay is already stored, ignored");
    return;
  }
  // Oldest first out; a list grown past the cap by edited data is brought back to it.
  while (VideoDataList.size() >= static_cast<size_t>(LocalDataMgr::VideoMaxCount))
    VideoDataList.pop_back();
  VideoDataList.insert(VideoDataList.begin(), std::move(videoData));
  SaveVideoData();
}

void VideoDataMgr::CollectVideo(VideoPtr videoData) {
  auto it = Find(VideoDataList, videoData);
  if (!videoData || it == VideoDataList.end() || videoData->Collect) return;
  videoData->Collect = true;
  VideoDataList.erase(it);
  CollectVideoDataList.push_back(videoData);
  SaveVideoData();
  SaveCollectVideoData();
  EventMgr::Tigger<GameEvent::UO_CollectionVideo>();
}

void VideoDataMgr::RemoveCollectVideo(VideoPtr videoData) {
  auto it = Find(CollectVideoDataList, videoData);
  if (!videoData || it == CollectVideoDataList.end()) return;
  CollectVideoDataList.erase(it);
  SaveCollectVideoData();
  EventMgr::Tigger<GameEvent::UO_DeleteVideo>();
}

VideoDataMgr::VideoPtr VideoDataMgr::NewVideo(int checkpointId, CheckpointType type,
                                              const RoundMgr* rounds) {
  auto video = std::make_shared<VideoData>();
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
