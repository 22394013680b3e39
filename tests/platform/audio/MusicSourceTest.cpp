#include "platform/audio/MusicSource.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "support/LogCapture.h"

using plat::AudioDevice;
using plat::MusicSource;
using plat::PcmBuffer;
using plat::SoundClip;

namespace {

std::shared_ptr<SoundClip> Tone(double seconds, const std::string& name = "tone") {
  PcmBuffer pcm;
  for (int i = 0; i < static_cast<int>(seconds * pcm.sampleRate); ++i)
    pcm.samples.push_back(0.2f * static_cast<float>(std::sin(i * 0.02)));
  return SoundClip::FromPcm(pcm, name);
}

// A loader whose loads wait until the test opens their gate, so the order in which loads
// finish is under the test's control.
class GatedLoader {
 public:
  std::shared_ptr<SoundClip> Load(const std::string& path) {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return open_.count(path) > 0; });
    return path == "missing" ? nullptr : Tone(0.2, path);
  }
  void Open(const std::string& path) {
    {
      std::lock_guard lock(mutex_);
      open_.insert(path);
    }
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::set<std::string> open_;
};

// Polls the source for a while so every load that can finish has been taken in.
// Polls until at most `left` loads are still out (the gated ones), however slow the worker
// threads are; gives up after ten seconds.
void Settle(MusicSource& music, size_t left = 0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    music.Poll();
    if (music.PendingLoads() <= left) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < end);
  ADD_FAILURE() << music.PendingLoads() << " loads still out";
}

class MusicSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(AudioDevice::Open());
  }
  void TearDown() override { AudioDevice::Close(); }
  GatedLoader gate;
};

}  // namespace

TEST_F(MusicSourceTest, PlayPauseResumeStopDriveTheMusicChannel) {
  MusicSource music;
  music.Play();  // no clip yet: nothing
  EXPECT_FALSE(music.IsPlaying());
  music.SetClip(Tone(1.0));
  music.SetVolume(0.5f);
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(Mix_Playing(AudioDevice::kMusicChannel));
  EXPECT_EQ(Mix_Volume(AudioDevice::kMusicChannel, -1), MIX_MAX_VOLUME / 2);
  music.Pause();
  EXPECT_TRUE(music.IsPaused());
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(Mix_Paused(AudioDevice::kMusicChannel));
  music.Resume();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(Mix_Paused(AudioDevice::kMusicChannel));
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FALSE(music.IsPaused());
  EXPECT_FALSE(Mix_Playing(AudioDevice::kMusicChannel));
  music.Resume();  // resuming a stopped source does not start it
  EXPECT_FALSE(music.IsPlaying());
}

TEST_F(MusicSourceTest, VolumeIsClamped) {
  struct Case {
    float in, kept;
    int mix;
  };
  MusicSource music;
  for (const Case& c : {Case{1.5f, 1.0f, MIX_MAX_VOLUME}, Case{-0.5f, 0.0f, 0},
                        Case{std::nanf(""), 0.0f, 0}, Case{0.25f, 0.25f, 32}}) {
    music.SetVolume(c.in);
    EXPECT_EQ(music.Volume(), c.kept);
    EXPECT_EQ(Mix_Volume(AudioDevice::kMusicChannel, -1), c.mix);
  }
}

TEST_F(MusicSourceTest, MusicLoopsWhileAOneShotOfTheSameLengthEnds) {
  auto clip = Tone(0.05);
  MusicSource music;
  music.SetClip(clip);
  music.Play();
  AudioDevice::PlayOneShot(clip, 1.0f);
  // The dummy device consumes sound in real time; a 50 ms sound is long over after 400 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  int oneShots = 0;
  for (int c = 1; c < Mix_AllocateChannels(-1); ++c) oneShots += Mix_Playing(c);
  EXPECT_EQ(oneShots, 0);
  EXPECT_TRUE(Mix_Playing(AudioDevice::kMusicChannel));
}

TEST_F(MusicSourceTest, AsyncLoadInstallsAndPlaysTheClip) {
  MusicSource music([&](const std::string& p) { return gate.Load(p); });
  music.SetClip(Tone(1.0, "old"));
  music.Play();
  music.LoadAsync("bgm_2");
  EXPECT_TRUE(music.IsLoading());
  Settle(music, 1);
  EXPECT_EQ(music.Clip()->Name(), "old");  // the old music keeps playing meanwhile
  EXPECT_TRUE(music.IsPlaying());
  gate.Open("bgm_2");
  Settle(music);
  EXPECT_FALSE(music.IsLoading());
  EXPECT_EQ(music.Clip()->Name(), "bgm_2");
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(Mix_Playing(AudioDevice::kMusicChannel));

  // Without play-when-loaded the clip is set but stays silent.
  music.LoadAsync("bgm_3", false);
  gate.Open("bgm_3");
  Settle(music);
  EXPECT_EQ(music.Clip()->Name(), "bgm_3");
  EXPECT_FALSE(music.IsPlaying());
}

TEST_F(MusicSourceTest, StaleLoadsNeverReplaceTheNewestRequest) {
  MusicSource music([&](const std::string& p) { return gate.Load(p); });
  // The first request finishes after the second: it must be dropped.
  music.LoadAsync("first");
  music.LoadAsync("second");
  gate.Open("second");
  Settle(music, 1);
  EXPECT_EQ(music.Clip()->Name(), "second");
  gate.Open("first");
  Settle(music);
  EXPECT_EQ(music.Clip()->Name(), "second");

  // The first request finishes before the second: it must not play in between.
  music.LoadAsync("third");
  music.LoadAsync("fourth");
  gate.Open("third");
  Settle(music, 1);
  EXPECT_EQ(music.Clip()->Name(), "second");
  EXPECT_TRUE(music.IsLoading());
  gate.Open("fourth");
  Settle(music);
  EXPECT_EQ(music.Clip()->Name(), "fourth");

  // A clip set by hand cancels a pending load.
  music.LoadAsync("fifth");
  music.SetClip(Tone(0.1, "manual"));
  EXPECT_FALSE(music.IsLoading());
  gate.Open("fifth");
  Settle(music);
  EXPECT_EQ(music.Clip()->Name(), "manual");
}

TEST_F(MusicSourceTest, MissingMusicKeepsTheCurrentClipAndLogs) {
  MusicSource music([&](const std::string& p) { return gate.Load(p); });
  music.SetClip(Tone(1.0, "current"));
  music.Play();
  testing_support::LogCapture log;
  music.LoadAsync("missing");
  gate.Open("missing");
  Settle(music);
  EXPECT_FALSE(music.IsLoading());
  EXPECT_EQ(music.Clip()->Name(), "current");
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(log.Has({"missing", "could not be loaded"}));
}
