/*
 * Checks how AudioMgr picks, throttles, caches and logs effects, and how it switches music while
 * loads run in the background. Most tests swap its backend for fakes: effects come from a small
 * table, one-shots are recorded in a list, and music loads block until a test opens their gate. A
 * requested piece starts only after its gate is open and PollLoads has taken the result in, so
 * tests open a gate and then poll. Gates must be open before an AudioMgr is destroyed, because it
 * joins its loading threads. The two scene tests at the end use the real backend inside an engine
 * and drive it with frames.
 */
#include "presentation/AudioMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/store/FakeClock.h"
#include "presentation/AudioBank.h"
#include "progress/UserDataMgr.h"
#include "support/LogCapture.h"

using plat::DateTime;
using plat::SoundClip;

namespace {

// The fake clock starts here, and the throttling steps are offsets from it, so no result depends
// on the real time of day.
const DateTime kStart = *DateTime::FromParts(2026, 3, 14, 20, 0, 0);

// The path becomes the clip's name, which is how the tests tell afterwards which clip was played.
std::shared_ptr<SoundClip> Tone(const std::string& name) {
  plat::PcmBuffer pcm;
  for (int i = 0; i < 2000; ++i) pcm.samples.push_back(0.2f * std::sin(i * 0.05f));
  return SoundClip::FromPcm(pcm, name);
}

// Music loads that finish only when the test opens their gate, so the order in which they
// arrive is under the test's control. Paths listed as missing load as nothing.
class GatedLoader {
 public:
  // The call is counted before the wait, so Loads also sees loads that are still blocked. Waiting
  // releases the mutex, which lets Open in and lets several loads block side by side. Gates never
  // close again, so a load that begins after Open passes straight through.
  std::shared_ptr<SoundClip> Load(const std::string& path) {
    std::unique_lock lock(mutex_);
    ++loads_[path];
    cv_.wait(lock, [&] { return open_.count(path) > 0; });
    // Looked up only after the gate opens, so SetMissing takes effect for a load that is already
    // waiting.
    return missing_.count(path) ? nullptr : Tone(path);
  }
  void Open(const std::string& path) {
    {
      std::lock_guard lock(mutex_);
      open_.insert(path);
    }
    // All loads wait on one condition variable, each for its own path. Waking just one could pick
    // a load whose gate is still shut and leave the right one asleep.
    cv_.notify_all();
  }
  // Lets every load finish, so the loader's threads can be joined.
  void OpenAll() {
    // A test that requests another piece needs its path in this list, or that load would block its
    // thread for good.
    for (const char* p : {"Audio/BGM/none", "Audio/BGM/bgm_lobby", "Audio/BGM/bgm_ingame",
                          "Audio/BGM/bgm_video"})
      Open(p);
  }
  void SetMissing(const std::string& path) {
    std::lock_guard lock(mutex_);
    missing_.insert(path);
  }
  int Loads(const std::string& path) {
    std::lock_guard lock(mutex_);
    return loads_[path];
  }

 private:
  // Guards the sets and the counts below, which the loading threads and the test thread both use.
  std::mutex mutex_;
  std::condition_variable cv_;
  std::set<std::string> open_, missing_;
  std::map<std::string, int> loads_;
};

// An AudioMgr with effect clips from a small table, music from a gated loader, and every
// one-shot recorded instead of played.
class AudioMgrTest : public ::testing::Test {
 protected:
  struct Shot {
    std::string clip;
    float volume;
  };

  AudioMgrTest() : clock(kStart) {
    AudioMgr::Backend b;
    // Gives the three outcomes a load can have: there but unreadable (true with no clip), not
    // there (the default ClipLoad), and there with a clip. `broken` is tested first, so a path in
    // both sets counts as unreadable.
    b.loadSE = [this](const std::string& path) {
      ++seLoads[path];
      if (broken.count(path)) return AudioMgr::ClipLoad{true, nullptr};
      if (!present.count(path)) return AudioMgr::ClipLoad{};
      return AudioMgr::ClipLoad{true, Tone(path)};
    };
    b.loadBGM = [this](const std::string& path) { return music.Load(path); };
    b.playOneShot = [this](const std::shared_ptr<SoundClip>& clip, float volume) {
      shots.push_back({clip->Name(), volume});
    };
    mgr = std::make_shared<AudioMgr>(b);
  }
  // This body runs before any member is destroyed, so the gates are open by the time `mgr` goes
  // and joins its loads.
  ~AudioMgrTest() override { music.OpenAll(); }

  // Opens one load's gate and polls until its result has been taken in.
  void Arrive(BGM bgm) {
    music.Open("Audio/BGM/" + BGMName(bgm));
    // The limit turns a load that never arrives into a failed check instead of a hung run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mgr->IsLoadingBGM(bgm) && std::chrono::steady_clock::now() < end) {
      mgr->PollLoads();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal failure here returns from this helper only; the calling test goes on.
    ASSERT_FALSE(mgr->IsLoadingBGM(bgm));
  }
  std::string MusicClip() const {
    auto& clip = mgr->BgmSource().Clip();
    return clip ? clip->Name() : "";
  }

  plat::FakeClock clock;
  GatedLoader music;
  std::set<std::string> present{"Audio/SE/collide_01", "Audio/SE/collide_02",
                                "Audio/SE/collide_05", "Audio/SE/collide_08",
                                "Audio/SE/hit_03",     "Audio/SE/inpocket_02",
                                "Audio/SE/combo_3",    "Audio/SE/click_button"};
  std::set<std::string> broken;
  std::map<std::string, int> seLoads;
  std::vector<Shot> shots;
  // Declared last so that it is destroyed first, while the loader, sets and lists its backend
  // lambdas reach through `this` still exist.
  std::shared_ptr<AudioMgr> mgr;
};

}  // namespace

TEST_F(AudioMgrTest, CollisionSoundsShareOneThreeMillisecondWindow) {
  struct Step {
    const char* name;
    int64_t atTicks;  // since kStart; 10'000 ticks = 1 ms
    SE se;
    bool heard;
  };
  // The steps build on each other, since one AudioMgr runs through them all. For example, the
  // sound accepted at 30'000 ticks blocks the one at 59'999 (29'999 later) but not the one at
  // 60'000 (exactly 30'000 later).
  const Step steps[] = {
      {"the first collision of the run always plays", 0, SE::collide_01, true},
      {"another strength 1 ms later is dropped", 10'000, SE::collide_05, false},
      {"a cue strike at the same moment is not throttled", 10'000, SE::hit_03, true},
      {"nor is a pocket drop", 10'000, SE::inpocket_02, true},
      {"2.9999 ms after the accepted one: still dropped", 29'999, SE::collide_08, false},
      {"3 ms after the accepted one (not the dropped ones): plays", 30'000, SE::collide_02, true},
      {"the window restarts from the new sound", 59'999, SE::collide_01, false},
      {"and ends 3 ms after it", 60'000, SE::collide_01, true},
      {"the clock set back: the window starts again", -10'000'000, SE::collide_05, true},
      {"and counts from the new time", -9'990'000, SE::collide_05, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    clock.Set(kStart.AddTicks(s.atTicks));
    const size_t before = shots.size();
    mgr->PlaySE(s.se);
    // Fatal on a mismatch, because `shots.back()` below needs an entry to look at.
    ASSERT_EQ(shots.size(), before + (s.heard ? 1 : 0));
    if (s.heard) {
      EXPECT_EQ(shots.back().clip, "Audio/SE/" + SEName(s.se));
    }
  }
}

TEST_F(AudioMgrTest, EffectClipsAreLoadedOnceAndPlayedAtTheEffectVolume) {
  mgr->PlaySE(SE::click_button);
  mgr->SetVolumeSE(0.0f);
  mgr->PlaySE(SE::click_button);  // volume 0 still plays: nothing is skipped
  mgr->SetVolumeSE(0.5f);
  mgr->PlaySE("click_button");
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_FLOAT_EQ(shots[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(shots[1].volume, 0.0f);
  EXPECT_FLOAT_EQ(shots[2].volume, 0.5f);
  // Three plays at three volumes, by value and by name, share one load: the volume belongs to the
  // play and not to the cached clip.
  EXPECT_EQ(seLoads["Audio/SE/click_button"], 1);
}

TEST_F(AudioMgrTest, FamilyMembersAreFoundByTheirBuiltName) {
  const int combo = 3;
  mgr->PlaySE("combo_" + std::to_string(std::min(combo, 6)));
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].clip, "Audio/SE/combo_3");
}

TEST_F(AudioMgrTest, MissingOrBrokenEffectPlaysNothingAndLogsAtMostOnce) {
  testing_support::LogCapture log;
  broken.insert("Audio/SE/fouls");
  for (int i = 0; i < 50; ++i) {
    mgr->PlaySE(SE::get_star);       // no such clip
    mgr->PlaySE(SE::fouls);          // there, but unreadable
    mgr->PlaySE(SE::none);           // asked for on purpose by silent effects
    mgr->PlaySE(static_cast<SE>(99));  // a value without a member
    mgr->PlaySE("collide_09");       // a name without a member
  }
  EXPECT_TRUE(shots.empty());
  // A missing clip is looked for again each time; an unreadable one is not read again.
  EXPECT_EQ(seLoads["Audio/SE/get_star"], 50);
  // A value without a member still turns into a path, built from its number, and is looked up like
  // any missing clip.
  EXPECT_EQ(seLoads["Audio/SE/99"], 50);
  EXPECT_EQ(seLoads["Audio/SE/fouls"], 1);
  // The loop makes 250 calls, so a line per call would go far beyond this limit.
  EXPECT_LE(log.lines.size(), 3u);
  EXPECT_FALSE(log.Has({"none"}));

  // A clip that turns up later is played.
  present.insert("Audio/SE/get_star");
  mgr->PlaySE(SE::get_star);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].clip, "Audio/SE/get_star");
}

TEST_F(AudioMgrTest, AskingForThePlayingPieceLogsButDoesNotRestartIt) {
  testing_support::LogCapture log;
  mgr->PlayBGM(BGM::bgm_lobby);
  Arrive(BGM::bgm_lobby);
  EXPECT_EQ(MusicClip(), "Audio/BGM/bgm_lobby");
  EXPECT_TRUE(mgr->BgmSource().IsPlaying());
  mgr->PlayBGM(BGM::bgm_lobby);
  mgr->PlayBGM("bgm_lobby");
  EXPECT_EQ(mgr->MusicStarts(), 1);
  EXPECT_EQ(music.Loads("Audio/BGM/bgm_lobby"), 1);
  int logged = 0;
  for (auto& l : log.lines) logged += l == "播放BGM：bgm_lobby";
  // Each of the three requests logs this exact line, though only the first one loads and starts
  // the music.
  EXPECT_EQ(logged, 3);
}

TEST_F(AudioMgrTest, CachedPieceRestartsFromItsBeginningWithoutLoading) {
  mgr->PlayBGM(BGM::bgm_lobby);
  Arrive(BGM::bgm_lobby);
  mgr->PlayBGM(BGM::bgm_ingame);
  Arrive(BGM::bgm_ingame);
  EXPECT_EQ(MusicClip(), "Audio/BGM/bgm_ingame");
  mgr->PlayBGM(BGM::bgm_lobby);
  EXPECT_EQ(MusicClip(), "Audio/BGM/bgm_lobby");  // at once: no load
  EXPECT_TRUE(mgr->BgmSource().IsPlaying());
  EXPECT_FALSE(mgr->IsLoadingBGM());
  EXPECT_EQ(music.Loads("Audio/BGM/bgm_lobby"), 1);
  // Lobby, ingame and lobby again: the return to a cached piece counts as a new start, but not as
  // a new load.
  EXPECT_EQ(mgr->MusicStarts(), 3);
}

TEST_F(AudioMgrTest, LateLoadNeverPlaysTheWrongMusic) {
  struct Case {
    const char* name;
    std::vector<BGM> requests;    // in order, each while the earlier loads still run
    std::vector<BGM> arrivals;    // the order the loads finish
    BGM playing;                  // the music heard at the end
    int lobbyLoads;
  };
  const Case cases[] = {
      {"the older load finishes last", {BGM::bgm_lobby, BGM::bgm_ingame},
       {BGM::bgm_ingame, BGM::bgm_lobby}, BGM::bgm_ingame, 1},
      {"the older load finishes first", {BGM::bgm_lobby, BGM::bgm_ingame},
       {BGM::bgm_lobby, BGM::bgm_ingame}, BGM::bgm_ingame, 1},
      {"asked for again while its load runs: one load, and it plays",
       {BGM::bgm_lobby, BGM::bgm_ingame, BGM::bgm_lobby}, {BGM::bgm_ingame, BGM::bgm_lobby},
       BGM::bgm_lobby, 1},
      {"silence asked for last", {BGM::bgm_lobby, BGM::none}, {BGM::none, BGM::bgm_lobby},
       BGM::none, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own gates, declared before `m` so that they outlive its loading threads.
    GatedLoader gates;
    gates.SetMissing("Audio/BGM/none");
    AudioMgr::Backend b;
    b.loadBGM = [&](const std::string& p) { return gates.Load(p); };
    auto m = std::make_shared<AudioMgr>(b);
    struct Finish {
      GatedLoader& gates;
      ~Finish() { gates.OpenAll(); }  // before `m` joins its loads, also when a check fails
    } finish{gates};
    // Puts a known piece on first, so the loop below can tell "still the old music" from "nothing
    // playing".
    gates.Open("Audio/BGM/bgm_video");
    m->PlayBGM(BGM::bgm_video);
    while (m->IsLoadingBGM()) m->PollLoads();
    const auto before = m->BgmSource().Clip();
    for (BGM r : c.requests) m->PlayBGM(r);
    // Turns true once the piece asked for last has arrived. In the first case that is after
    // bgm_ingame, so the later arrival of bgm_lobby is no longer compared with the old clip, and
    // the checks after the loop show that it changed nothing.
    bool awaitedIn = false;
    for (BGM a : c.arrivals) {
      // Until the piece asked for last arrives, the music of before plays on.
      if (!awaitedIn) {
        EXPECT_EQ(m->BgmSource().Clip(), before);
        EXPECT_TRUE(m->BgmSource().IsPlaying());
      }
      gates.Open("Audio/BGM/" + BGMName(a));
      while (m->IsLoadingBGM(a)) m->PollLoads();
      awaitedIn = awaitedIn || a == c.playing;
    }
    EXPECT_EQ(m->ThisBGM(), c.playing);
    if (c.playing == BGM::none) {
      EXPECT_EQ(m->BgmSource().Clip(), nullptr);
      EXPECT_FALSE(m->BgmSource().IsPlaying());
    } else {
      ASSERT_NE(m->BgmSource().Clip(), nullptr);
      EXPECT_EQ(m->BgmSource().Clip()->Name(), "Audio/BGM/" + BGMName(c.playing));
      EXPECT_TRUE(m->BgmSource().IsPlaying());
    }
    // One start is bgm_video and the other is the switch to the last request; a superseded piece
    // that started even briefly would make it three. The silence case expects the same total.
    EXPECT_EQ(m->MusicStarts(), 2);
    EXPECT_EQ(gates.Loads("Audio/BGM/bgm_lobby"), c.lobbyLoads);
  }
}

TEST_F(AudioMgrTest, MissingMusicFallsSilentAndIsRememberedAsMissing) {
  testing_support::LogCapture log;
  music.SetMissing("Audio/BGM/none");
  music.SetMissing("Audio/BGM/bgm_video");
  mgr->PlayBGM(BGM::bgm_lobby);
  Arrive(BGM::bgm_lobby);
  for (int i = 0; i < 20; ++i) {
    for (BGM b : {BGM::bgm_video, BGM::none, BGM::bgm_lobby}) {
      mgr->PlayBGM(b);
      // Only the first round has loads to wait for. From the second on, even the missing pieces
      // are answered from memory, which the load counts below confirm.
      if (mgr->IsLoadingBGM(b)) Arrive(b);
      if (b != BGM::bgm_lobby) {
        EXPECT_EQ(mgr->BgmSource().Clip(), nullptr);
        EXPECT_FALSE(mgr->BgmSource().IsPlaying());
      }
    }
  }
  EXPECT_EQ(MusicClip(), "Audio/BGM/bgm_lobby");
  EXPECT_EQ(music.Loads("Audio/BGM/bgm_video"), 1);
  EXPECT_EQ(music.Loads("Audio/BGM/none"), 1);
  // One warning for the piece that should exist; silence by `none` is not a problem.
  int warnings = 0;
  // Matches the full path, so the line logged for each request, which holds just the piece's name,
  // is not counted.
  for (auto& l : log.lines) warnings += l.find("Audio/BGM/") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(log.Has({"bgm_video"}));
}

TEST_F(AudioMgrTest, VolumesAreClampedAndTheMusicVolumeAppliesAtOnce) {
  struct Case {
    float set, stored;
  };
  // NaN needs its own case: it compares false with both bounds, so a plain clamp would let it
  // through. It is stored as 0.
  const Case cases[] = {{0, 0}, {1, 1}, {0.25f, 0.25f}, {2, 1}, {-1, 0},
                        {std::numeric_limits<float>::quiet_NaN(), 0}};
  mgr->PlayBGM(BGM::bgm_lobby);
  Arrive(BGM::bgm_lobby);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    mgr->SetVolumeBGM(c.set);
    EXPECT_FLOAT_EQ(mgr->VolumeBGM(), c.stored);
    EXPECT_FLOAT_EQ(mgr->BgmSource().Volume(), c.stored);
    EXPECT_TRUE(mgr->BgmSource().IsPlaying());  // silenced, not stopped
    mgr->SetVolumeSE(c.set);
    EXPECT_FLOAT_EQ(mgr->VolumeSE(), c.stored);
  }
}

TEST_F(AudioMgrTest, VolumesComeFromTheProfile) {
  // The two volumes differ, so mixing them up would show.
  UserDataMgr::UserData().VolumeBGM = 0;
  UserDataMgr::UserData().VolumeSE = 1;
  mgr->LoadVolumes();
  EXPECT_FLOAT_EQ(mgr->VolumeBGM(), 0.0f);
  EXPECT_FLOAT_EQ(mgr->BgmSource().Volume(), 0.0f);
  EXPECT_FLOAT_EQ(mgr->VolumeSE(), 1.0f);
}

// The whole chain in a scene: found by path, clips from the synthesised bank, music loaded in
// the background while frames run.
TEST(AudioMgrSceneTest, PlaysTheGeneratedClipsFromTheMainScene) {
  // The profile is shared by the whole process, so the values are set here, before the component
  // exists, and not taken from whatever an earlier test left.
  UserDataMgr::UserData().VolumeBGM = 1;
  UserDataMgr::UserData().VolumeSE = 0.5;
  {
    plat::Engine engine;
    plat::Scene* scene = engine.CreateScene("01_Main", false);
    plat::GameObject* mgrs = scene->CreateObject("Mgrs");
    plat::GameObject* obj = scene->CreateObject("AudioMgr", mgrs);
    auto* added = obj->AddComponent<AudioMgr>();
    AudioMgr* mgr = AudioMgr::Instance();
    ASSERT_EQ(mgr, added);
    mgr->PlayBGM(BGM::bgm_ingame);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (mgr->IsLoadingBGM() && std::chrono::steady_clock::now() < end) {
      // Nothing here calls PollLoads; the frames alone must take the finished load in.
      engine.Tick(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FLOAT_EQ(mgr->VolumeBGM(), 1.0f);  // the saved volumes, taken before the first frame
    EXPECT_FLOAT_EQ(mgr->VolumeSE(), 0.5f);
    ASSERT_NE(mgr->BgmSource().Clip(), nullptr);
    EXPECT_EQ(mgr->BgmSource().Clip()->Name(), "Audio/BGM/bgm_ingame");
    EXPECT_GT(mgr->BgmSource().Clip()->LengthSeconds(), 8.0);
    EXPECT_TRUE(mgr->BgmSource().IsPlaying());
    testing_support::LogCapture log;
    mgr->PlaySE(SE::hit_08);
    mgr->PlaySE(SE::collide_01);
    EXPECT_FALSE(log.Has({"Audio:"})) << "every effect has its clip";
  }
}

// From the start every effect's clip is made, on a worker and then one a frame, and held only
// as the mixer's copy; playing them later adds no memory.
TEST(AudioMgrSceneTest, EveryEffectIsReadyForTheMixerSoonAfterTheStartAndPlayAddsNoMemory) {
  // The final 0 keeps a driver already chosen in the environment. Otherwise SDL's dummy driver
  // lets a device open on a machine without sound hardware, and it has to be set before the device
  // opens.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  plat::Engine engine;
  plat::Scene* scene = engine.CreateScene("01_Main", false);
  plat::GameObject* obj = scene->CreateObject("AudioMgr", scene->CreateObject("Mgrs"));
  // The totals cover clips from outside this test too, so the checks below compare differences
  // from this point.
  const auto before = SoundClip::Alive();
  AudioMgr* mgr = obj->AddComponent<AudioMgr>();
  ASSERT_TRUE(plat::AudioDevice::IsOpen());
  int effects = 0;
  for (const auto& c : AudioBank::Clips()) effects += !c.music;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (SoundClip::Alive().count - before.count < effects && std::chrono::steady_clock::now() < end) {
    engine.Tick(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto ready = SoundClip::Alive();
  // The loop also ends on a timeout or when there are too many clips, so the exact count is
  // checked here.
  ASSERT_EQ(ready.count - before.count, effects);
  EXPECT_EQ(ready.wavBytes, before.wavBytes) << "no clip keeps its WAV beside the mixer's copy";
  // Asks for more than 1000 bytes per effect on average, so empty clips could not pass as ready.
  EXPECT_GT(ready.mixerBytes - before.mixerBytes, int64_t(effects) * 1000);
  testing_support::LogCapture log;
  for (SE se : {SE::hit_08, SE::collide_01, SE::inpocket_02, SE::get_star, SE::click_button})
    mgr->PlaySE(se);
  engine.Tick(1.0 / 60);
  EXPECT_FALSE(log.Has({"Audio:"}));
  const auto played = SoundClip::Alive();
  // An unchanged count means that playing reused the prepared clips and made no new ones.
  EXPECT_EQ(played.count, ready.count);
  EXPECT_EQ(played.mixerBytes, ready.mixerBytes);
}
