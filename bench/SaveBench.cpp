// Save and load of a full profile and of the replay list at its cap (50 replays of 30 shots).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/Tools.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Random.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"

#include "TempStore.h"

namespace {

/// A well-played profile: every list holds entries.
UserData FullProfile() {
  UserData u = UserDataMgr::NewProfile();
  u.Gold = 1'234'567;
  u.Checkpoint = 200;
  for (int i = 1; i <= 200; ++i) {
    if (i % 2) u.CrownIdList.push_back(i);
    if (i % 3 == 0) u.OT_CrownAnimation.push_back(i);
  }
  // The second number cycles through 0 to 3, so the hero list mixes four different values rather
  // than repeating one.
  for (int i = 1; i <= 60; ++i) u.PassHeroCheckpointList.emplace_back(i, i % 4);
  for (int i = 0; i < 30; ++i) {
    u.ClubsList.push_back(i);
    u.SD_ClubsAdsPlayCountList.emplace_back(i, i % 5);
  }
  for (int i = 1; i <= 10; ++i) {
    u.TableSkinList.push_back(i);
    u.SD_UnlockNormalMapList.push_back(i);
    u.SD_TableAdsPlayCountList.emplace_back(i, 1);
    u.ClaimHeroChestList.push_back(i);
  }
  u.GuideStepList = {GuideStep::StartBall, GuideStep::SelectMap, GuideStep::SelectCheckpoint};
  u.LastReplyPhyTime = Tools::GetNowTme();
  return u;
}

/// Ball `i` of a full rack (cue, seven solids, the black, seven stripes) at a resting spot.
Ball MakeBall(int i, plat::Random& random) {
  Ball b;
  b.ID = i + 1;
  b.Type = i == 0 ? BallType::Main : i == 8 ? BallType::Black8 : i < 8 ? BallType::Pure
                                                                        : BallType::Flower;
  // The cue ball and the black get colour 0. The others get 1 to 7, and the two groups share the
  // same colours: ball 1 gives 0 % 8 % 7 + 1 = 1, ball 7 gives 7, and ball 9 gives 8 % 8 % 7 + 1 =
  // 1 again. The formula relies on `i` staying within 0 to 15.
  b.Color = static_cast<BallColor>(i == 0 || i == 8 ? 0 : (i - 1) % 8 % 7 + 1);
  b.X = random.Range(-9.5, 9.5);
  b.Z = random.Range(-4.5, 4.5);
  return b;
}

/// A replay of `shots` shots on a full table with three hero conditions. Positions and shot
/// values vary as in real play, which matters to how well the list compresses.
std::shared_ptr<VideoData> FullReplay(int level, int shots) {
  // Seeding with the level gives each replay its own table yet repeats the same draws on every
  // run, so sizes stay comparable. Adding, removing or reordering a draw below shifts all the
  // values after it.
  plat::Random random(static_cast<uint64_t>(level));
  auto v = std::make_shared<VideoData>();
  v->CheckpointID = level;
  v->CreateTime = Tools::GetNowTme();
  v->InitMainBallX = random.Range(-9.5, 9.5);
  v->InitMainBallZ = random.Range(-4.5, 4.5);
  for (int s = 0; s < shots; ++s) {
    Round r;
    r.Index = s;
    r.CheckpointID = level;
    // A random angle over a full turn; its cosine and sine make a shot direction of length 1.
    double angle = random.Range(0.0, 6.283185307179586);
    r.PowDire_X = std::cos(angle);
    r.PowDire_Z = std::sin(angle);
    r.PowValue = random.Range(0, 100) / 100.0;
    r.AimingPoint_X = random.Range(-0.5, 0.5);
    r.AimingPoint_Y = random.Range(-0.5, 0.5);
    r.ClubsID = 14;
    r.AreaPos_X = random.Range(-8.0, 8.0);
    r.AreaPos_Z = random.Range(-3.0, 3.0);
    // The table empties as the replay goes on, by one ball every three shots: 16 balls at shot 0,
    // 15 at shot 3 and 7 at shot 29. Thirty shots therefore hold 345 entries in this list, the
    // bulk of a replay.
    for (int b = 0; b < 16 - s / 3; ++b) r.BallList.push_back(MakeBall(b, random));
    for (int b = 0; b < 3; ++b) r.LatentBallList.push_back(MakeBall(9 + b, random));
    r.TargetBallType = BallType::Pure;
    r.LastCombo = s;
    r.ComboList = {s + 1};
    // Cycles through balls 1 to 7, so the dropped ball is of the target type set above.
    r.TargetBallDropList.push_back(MakeBall(1 + s % 7, random));
    r.AreaInto_1 = s % 2 == 0;
    for (int c = 0; c < 3; ++c) {
      CheckpointCond cond;
      cond.CondType = static_cast<CheckpointCondType>(2 + c);
      cond.SubType = CheckpointCondSubType::AnyCount;
      cond.BagTypeList = std::vector<BallBagType>{BallBagType::LeftTop, BallBagType::Bottom};
      cond.Value = "3";
      // Progress runs 0, 1, 2 and starts over, so it stays below the 3 in `Value`.
      cond.Reach = s % 3;
      r.CondList.push_back(cond);
    }
    v->RoundList.push_back(std::move(r));
  }
  return v;
}

// Puts 50 replays, seeded 1 to 50, straight into the manager's list without saving them; a
// benchmark that needs them in the store saves them itself. The list is shared by all benchmarks
// and outlives each one, so it is cleared first, or a second call would leave 100 entries.
void FillReplays() {
  VideoDataMgr::VideoDataList().clear();
  for (int i = 0; i < 50; ++i) VideoDataMgr::VideoDataList().push_back(FullReplay(i + 1, 30));
}

// The store is opened before anything is saved, so the writes land in the temporary folder. The
// profile is built once, outside the timed loop, and the packed size is read after it.
void BM_SaveProfile(benchmark::State& state) {
  TempStore store;
  UserDataMgr::UserData() = FullProfile();
  for (auto _ : state) UserDataMgr::Save();
  state.counters["packed_bytes"] =
      static_cast<double>(plat::PrefStore::Main().GetString(UserDataMgr::Key()).size());
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);

/// Every profile change rewrites the whole preference file, replay lists included.
void BM_SaveProfileBesideFullReplays(benchmark::State& state) {
  TempStore store;
  FillReplays();
  // The list must be in the store before the timed saves start, otherwise the file would hold
  // little more than the profile.
  VideoDataMgr::SaveVideoData();
  UserDataMgr::UserData() = FullProfile();
  for (auto _ : state) UserDataMgr::Save();
  state.counters["file_bytes"] =
      static_cast<double>(std::filesystem::file_size(plat::PrefStore::Main().FilePath()));
}
BENCHMARK(BM_SaveProfileBesideFullReplays)->Unit(benchmark::kMicrosecond);

void BM_LoadProfile(benchmark::State& state) {
  TempStore store;
  UserDataMgr::UserData() = FullProfile();
  // Gives the loop a stored profile to read. The store stays open throughout, so opening it is not
  // part of the timing.
  UserDataMgr::Save();
  for (auto _ : state) UserDataMgr::Load();
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

void BM_SaveReplays(benchmark::State& state) {
  TempStore store;
  FillReplays();
  for (auto _ : state) VideoDataMgr::SaveVideoData();
  std::string packed = plat::PrefStore::Main().GetString(VideoDataMgr::VideoKey());
  state.counters["packed_bytes"] = static_cast<double>(packed.size());
  // Unpacked once, after the timed loop, only to get the size before compression; `json_bytes`
  // over `packed_bytes` is the compression ratio.
  state.counters["json_bytes"] = static_cast<double>(Tools::Decompress(packed).size());
}
BENCHMARK(BM_SaveReplays)->Unit(benchmark::kMillisecond);

void BM_LoadReplays(benchmark::State& state) {
  TempStore store;
  FillReplays();
  VideoDataMgr::SaveVideoData();
  for (auto _ : state) {
    VideoDataMgr::LoadVideoData();
    benchmark::DoNotOptimize(VideoDataMgr::VideoDataList().data());
  }
  // A load that added to the list instead of replacing it, or that left it empty, would end with
  // another size and be reported as an error.
  if (VideoDataMgr::VideoDataList().size() != 50) state.SkipWithError("replays did not load");
}
BENCHMARK(BM_LoadReplays)->Unit(benchmark::kMillisecond);

/// Adding the 51st replay: drop the oldest, insert, save the whole list.
void BM_AddReplayAtCap(benchmark::State& state) {
  TempStore store;
  FillReplays();
  auto next = FullReplay(99, 30);
  for (auto _ : state) {
    // Each lap adds a new copy, because the list holds shared pointers and adding `next` itself
    // would fill it with one and the same object. Making the copy is part of the measured time.
    VideoDataMgr::AddVideoData(std::make_shared<VideoData>(*next));
  }
}
BENCHMARK(BM_AddReplayAtCap)->Unit(benchmark::kMillisecond);

}  // namespace
