/*
 * Plays stored shots again and compares what they leave on the table with the record, bit for bit.
 * Run loads the stored lists, then hands each playable replay to Replay once per frame time;
 * Replay builds an engine, listens for the end of each shot and returns one ShotResult per
 * finished shot. SameBalls gives the verdict, while TableHash and FirstDifference only describe it
 * in the printed JSON. The managers are reached through global instances and the random seed is
 * global too, so replays run strictly one after another.
 */
#include "devtools/ReplayCheck.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "aiming/AimingScene.h"
#include "devtools/ToolText.h"
#include "foundation/EventMgr.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/store/DataDir.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Random.h"
#include "progress/VideoDataMgr.h"
#include "replays/VideoPlayMgr.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainScene.h"

namespace {

/// What one shot left: the balls it pocketed and every ball's resting place.
struct ShotResult {
  // The member order matters: Replay fills this struct by position with the target drops, the
  // other drops and then the table.
  std::vector<Ball> targets, others;
  std::vector<Ball> table;
};

// Folds the eight bytes of v into h, lowest byte first. For v = 0x0102 it takes 0x02, then 0x01,
// then six zero bytes; the zeros still change h through the multiplication.
uint64_t Mix(uint64_t h, uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xff;
    h *= 1099511628211ull;
  }
  return h;
}

/// FNV-1a over each ball's id and the bits of its x and z.
uint64_t TableHash(const std::vector<Ball>& balls) {
  // The hash depends on the order of the balls as well as their places, so two lists with the same
  // balls in another order give different values.
  uint64_t h = 1469598103934665603ull;
  for (const Ball& b : balls) {
    uint64_t x, z;
    std::memcpy(&x, &b.X, sizeof x);
    std::memcpy(&z, &b.Z, sizeof z);
    // The ID goes through uint32_t first so that a negative one is not sign-extended: -1 is mixed
    // as 0x00000000ffffffff.
    h = Mix(Mix(Mix(h, uint64_t(uint32_t(b.ID))), x), z);
  }
  return h;
}

// Compares position by position, so the same balls in another order count as different. With
// `places` the coordinates must match in their bits: even 0.0 and -0.0 differ, which == would let
// pass.
bool SameBalls(const std::vector<Ball>& a, const std::vector<Ball>& b, bool places) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].ID != b[i].ID || a[i].Type != b[i].Type || a[i].Color != b[i].Color) return false;
    if (places && (std::memcmp(&a[i].X, &b[i].X, sizeof(double)) != 0 ||
                   std::memcmp(&a[i].Z, &b[i].Z, sizeof(double)) != 0))
      return false;
  }
  return true;
}

/// The first ball whose place differs, as JSON members (empty when the tables are the same).
std::string FirstDifference(const std::vector<Ball>& got, const std::vector<Ball>& want) {
  // Runs to the end of the longer list, so a missing or extra ball is reached after the shared
  // part has matched; the two counts are then reported instead of a place.
  for (size_t i = 0; i < got.size() || i < want.size(); ++i) {
    if (i >= got.size() || i >= want.size())
      return ",\"balls\":" + std::to_string(got.size()) + ",\"stored_balls\":" +
             std::to_string(want.size());
    const Ball& a = got[i];
    const Ball& b = want[i];
    if (a.ID != b.ID || std::memcmp(&a.X, &b.X, sizeof(double)) != 0 ||
        std::memcmp(&a.Z, &b.Z, sizeof(double)) != 0)
      return ",\"ball\":" + std::to_string(a.ID) + ",\"at\":[" + ToolText::Exact(a.X) + "," +
             ToolText::Exact(a.Z) + "],\"stored_ball\":" + std::to_string(b.ID) +
             ",\"stored_at\":[" + ToolText::Exact(b.X) + "," + ToolText::Exact(b.Z) + "]";
  }
  return "";
}

// A JSON array of ball numbers in list order, such as [3,8]; an empty list gives [].
std::string Numbers(const std::vector<Ball>& balls) {
  std::string s = "[";
  for (size_t i = 0; i < balls.size(); ++i)
    s += (i ? "," : "") + std::to_string(LocalDataMgr::GetBallNumber(balls[i].Type, balls[i].Color));
  return s + "]";
}

// Sixteen digits padded with zeros, plus the terminator, take 17 of the 20 bytes.
std::string Hex(uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

/// Re-plays one replay in a fresh engine at `frame` seconds per frame; one result per shot,
/// fewer when it did not finish.
std::vector<ShotResult> Replay(const std::shared_ptr<VideoData>& video, double frame) {
  std::vector<ShotResult> results;
  auto engine = std::make_unique<plat::Engine>();
  AimingScene::Register(*engine);
  if (!engine->LoadScene(MainScene::kName) || !GameMgr::Instance()) return results;
  plat::Scene* scene = engine->mainScene();
  // The player is created only after the scene has loaded, because it is attached under that
  // scene's "Mgrs" object.
  scene->CreateObject("VideoPlayMgr", scene->Find("Mgrs"))->AddComponent<VideoPlayMgr>();
  VideoPlayMgr* player = VideoPlayMgr::Instance();
  if (!player) return results;
  // Only the address of key is used: it identifies this listener to Add and later to Remove.
  int key = 0;
  // Registered after the managers: the shot record is complete when this runs.
  EventMgr::Add(GameEvent::AreaPlayEnd, &key, [&](const EventPayload&) {
    GameMgr* game = GameMgr::Instance();
    // Ends of play outside a running replay are ignored, so the n-th result belongs to the n-th
    // shot. The lists are copied here, since the round they come from does not outlive the
    // engine's run.
    if (!game || !game->round || !player->IsPlayVideo) return;
    results.push_back({game->round->TargetBallDropList, game->round->ObstacleBallDropList,
                       game->round->BallList});
  });
  // The player gets its own copy, so what it does to the recording cannot change the record that
  // Run compares against afterwards.
  player->PlayVideo(std::make_shared<VideoData>(*video));
  const size_t shots = video->RoundList.size();
  // Waits of a few seconds per shot and a shot of at most two minutes.
  const long cap = long((shots * 125.0 + 10) / frame);
  for (long f = 0; f < cap && results.size() < shots; ++f) engine->Tick(frame);
  // The listener refers to locals of this function, so it must be gone before they are.
  EventMgr::Remove(GameEvent::AreaPlayEnd, &key);
  engine.reset();
  return results;
}

}  // namespace

int ReplayCheck::Run(const Options& o) {
  plat::Log::SetEcho(false);
  // Warnings and errors go to stderr, which leaves stdout to the JSON lines a script can read.
  int logId = plat::Log::Subscribe([](plat::LogLevel level, const std::string& msg) {
    if (level != plat::LogLevel::Info) std::fprintf(stderr, "%s\n", msg.c_str());
  });
  auto dir = plat::DataDir::Resolve(o.dataDir);
  if (!dir || !plat::PrefStore::Main().Open(*dir)) {
    std::fprintf(stderr, "replay-check: the profile folder cannot be opened\n");
    plat::Log::Unsubscribe(logId);
    return 2;
  }
  VideoDataMgr::LoadVideoData();
  VideoDataMgr::LoadCollectVideoData();
  std::vector<std::shared_ptr<VideoData>> all = VideoDataMgr::VideoDataList();
  all.insert(all.end(), VideoDataMgr::CollectVideoDataList().begin(),
             VideoDataMgr::CollectVideoDataList().end());
  // An index past the end empties the list, which leads to the same error line and exit code 2 as
  // a profile without replays.
  if (o.replay >= 0) {
    if (o.replay >= int(all.size())) all.clear();
    else all = {all[o.replay]};
  }
  if (all.empty()) {
    std::printf("{\"error\":\"no stored replay to check\"}\n");
    plat::Log::Unsubscribe(logId);
    return 2;
  }
  bool ok = true;
  for (size_t r = 0; r < all.size(); ++r) {
    const auto& video = all[r];
    // With a single replay chosen the list has one entry, so r would be 0; the printed index stays
    // the one asked for.
    const int index = o.replay >= 0 ? o.replay : int(r);
    if (!VideoPlayMgr::Playable(*video)) {
      std::printf("{\"replay\":%d,\"level\":%d,\"steps\":%d,\"error\":\"unknown physics mark\","
                  "\"same\":false}\n",
                  index, int(video->CheckpointID), int(video->PhysicsSubSteps.subSteps));
      ok = false;
      continue;
    }
    for (double frame : o.frameTimes) {
      // The same seed before each run keeps the frame time as the only input that changes between
      // runs of one replay.
      plat::Random::SeedGlobal(1);
      auto results = Replay(video, frame);
      // Rounded to the nearest whole rate, so 1/30 s prints as "1/30" even if the division lands
      // just under 30.
      std::string fps = "1/" + std::to_string(int(1.0 / frame + 0.5));
      for (size_t i = 0; i < video->RoundList.size(); ++i) {
        const Round& want = video->RoundList[i];
        std::string line = "{\"replay\":" + std::to_string(index) +
                           ",\"level\":" + std::to_string(video->CheckpointID) +
                           ",\"steps\":" + std::to_string(video->PhysicsSubSteps.subSteps) +
                           ",\"frame\":\"" + fps + "\",\"shot\":" + std::to_string(i + 1);
        // Shots finish in order, so the first one without a result means the later ones have none
        // either; one error line stands for them all.
        if (i >= results.size()) {
          std::printf("%s,\"error\":\"the shot did not end\",\"same\":false}\n", line.c_str());
          ok = false;
          break;
        }
        const ShotResult& got = results[i];
        // Pocketed balls must match in order, ID, type and colour; their coordinates are left out,
        // and only the balls on the table are compared by place.
        bool same = SameBalls(got.targets, want.TargetBallDropList, false) &&
                    SameBalls(got.others, want.ObstacleBallDropList, false) &&
                    SameBalls(got.table, want.BallList, true);
        ok = ok && same;
        line += ",\"pocketed\":" + Numbers(got.targets) + ",\"others\":" + Numbers(got.others) +
                ",\"hash\":\"" + Hex(TableHash(got.table)) + "\"";
        // The stored values are added on a mismatch only. FirstDifference may add nothing here,
        // when the tables agree and just the pocketed lists differ.
        if (!same)
          line += ",\"stored_pocketed\":" + Numbers(want.TargetBallDropList) +
                  ",\"stored_others\":" + Numbers(want.ObstacleBallDropList) +
                  ",\"stored_hash\":\"" + Hex(TableHash(want.BallList)) + "\"" +
                  FirstDifference(got.table, want.BallList);
        std::printf("%s,\"same\":%s}\n", line.c_str(), same ? "true" : "false");
      }
      std::fflush(stdout);
    }
  }
  std::printf("{\"replays\":%zu,\"result\":\"%s\"}\n", all.size(), ok ? "same" : "different");
  plat::Log::Unsubscribe(logId);
  plat::Log::SetEcho(true);
  return ok ? 0 : 1;
}
