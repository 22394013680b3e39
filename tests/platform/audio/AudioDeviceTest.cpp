#include "platform/audio/AudioDevice.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/MusicSource.h"
#include "platform/audio/SoundClip.h"
#include "support/LogCapture.h"

using plat::AudioDevice;
using plat::PcmBuffer;
using plat::SoundClip;

namespace {

std::shared_ptr<SoundClip> Tone(double seconds) {
  PcmBuffer pcm;
  for (int i = 0; i < static_cast<int>(seconds * pcm.sampleRate); ++i)
    pcm.samples.push_back(0.2f * static_cast<float>(std::sin(i * 0.03)));
  return SoundClip::FromPcm(pcm, "tone");
}

int PlayingOneShots() {
  int n = 0;
  for (int c = AudioDevice::kMusicChannel + 1; c < Mix_AllocateChannels(-1); ++c) n += Mix_Playing(c);
  return n;
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(AudioDevice::Open());
  }
  void TearDown() override { AudioDevice::Close(); }
};

}  // namespace

TEST_F(AudioDeviceTest, DummyDriverOpensAndPlaysOneShots) {
  EXPECT_TRUE(AudioDevice::IsOpen());
  EXPECT_TRUE(AudioDevice::Open());  // again: still open, nothing changes
  auto clip = Tone(2.0);
  AudioDevice::PlayOneShot(clip, 0.5f);
  ASSERT_EQ(PlayingOneShots(), 1);
  for (int c = 1; c < Mix_AllocateChannels(-1); ++c) {
    if (Mix_Playing(c)) {
      EXPECT_EQ(Mix_Volume(c, -1), MIX_MAX_VOLUME / 2);
    }
  }
  EXPECT_EQ(Mix_Playing(AudioDevice::kMusicChannel), 0);
  AudioDevice::StopOneShots();
  EXPECT_EQ(PlayingOneShots(), 0);
}

TEST_F(AudioDeviceTest, VolumeIsClampedPerSound) {
  struct Case {
    float volume;
    int mixVolume;
  };
  auto clip = Tone(2.0);
  for (const Case& c : {Case{2.0f, MIX_MAX_VOLUME}, Case{-1.0f, 0}, Case{std::nanf(""), 0},
                        Case{0.25f, 32}}) {
    AudioDevice::StopOneShots();
    AudioDevice::PlayOneShot(clip, c.volume);
    for (int ch = 1; ch < Mix_AllocateChannels(-1); ++ch) {
      if (Mix_Playing(ch)) {
        EXPECT_EQ(Mix_Volume(ch, -1), c.mixVolume) << c.volume;
      }
    }
  }
}

TEST_F(AudioDeviceTest, MoreSoundsThanChannelsNeverTakeTheMusicChannel) {
  auto clip = Tone(2.0);
  for (int i = 0; i < 100; ++i) AudioDevice::PlayOneShot(clip, 1.0f);
  EXPECT_EQ(PlayingOneShots(), Mix_AllocateChannels(-1) - 1);
  EXPECT_EQ(Mix_Playing(AudioDevice::kMusicChannel), 0);
  AudioDevice::PlayOneShot(nullptr, 1.0f);  // harmless
}

TEST_F(AudioDeviceTest, DestroyingAPlayingClipStopsIt) {
  auto clip = Tone(2.0);
  AudioDevice::PlayOneShot(clip, 1.0f);
  ASSERT_EQ(PlayingOneShots(), 1);
  clip.reset();
  EXPECT_EQ(PlayingOneShots(), 0);
}

TEST_F(AudioDeviceTest, ClipsPlayAgainAfterTheDeviceIsReopened) {
  auto clip = Tone(2.0);
  AudioDevice::PlayOneShot(clip, 1.0f);
  const int generation = AudioDevice::Generation();
  AudioDevice::Close();
  EXPECT_FALSE(AudioDevice::IsOpen());
  AudioDevice::PlayOneShot(clip, 1.0f);  // no device: nothing happens
  ASSERT_TRUE(AudioDevice::Open());
  EXPECT_EQ(AudioDevice::Generation(), generation + 1);
  AudioDevice::PlayOneShot(clip, 1.0f);
  EXPECT_EQ(PlayingOneShots(), 1);
}

TEST(AudioDeviceWithoutSound, LogsOnceAndEveryCallIsANoOp) {
  AudioDevice::Close();
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  testing_support::LogCapture log;
  EXPECT_FALSE(AudioDevice::Open());
  EXPECT_FALSE(AudioDevice::Open());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Has({"no sound device"}));

  auto clip = Tone(0.1);
  AudioDevice::PlayOneShot(clip, 1.0f);
  AudioDevice::StopOneShots();
  plat::MusicSource music;
  music.SetClip(clip);
  music.Play();
  music.SetVolume(0.3f);
  music.Pause();
  EXPECT_TRUE(music.IsPaused());
  music.Stop();
  EXPECT_EQ(log.lines.size(), 1u);

  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

namespace {

// Sixteen-bit samples of a clip's mixer copy.
std::vector<int16_t> MixerSamples(const SoundClip& clip) {
  Mix_Chunk* chunk = clip.Chunk();
  if (!chunk) return {};
  const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
  return {s, s + chunk->alen / 2};
}

// The largest difference between two interleaved stereo sounds of one length, at the best of
// the shifts of up to `maxShift` frames (a resampler may delay a sound by a few samples), away
// from both ends.
int WorstDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, int maxShift) {
  int best = 1 << 30;
  const int n = int(std::min(a.size(), b.size())), edge = 2 * (maxShift + 32);
  for (int shift = -2 * maxShift; shift <= 2 * maxShift; shift += 2) {
    int worst = 0;
    for (int i = edge; i < n - edge; ++i) worst = std::max(worst, std::abs(a[i + shift] - b[i]));
    best = std::min(best, worst);
  }
  return best;
}

}  // namespace

TEST_F(AudioDeviceTest, AClipReadyForTheMixerHoldsItsSoundOnlyInTheMixersCopy) {
  auto clip = Tone(1.0);
  ASSERT_NE(clip, nullptr);
  const auto before = SoundClip::Alive();
  ASSERT_TRUE(clip->Prepare());
  const auto ready = SoundClip::Alive();
  const Mix_Chunk* chunk = clip->Chunk();
  // One second of 16-bit stereo at 44.1 kHz; the WAV (mono, with its header) is gone.
  EXPECT_EQ(chunk->alen, 44'100u * 2 * 2);
  EXPECT_EQ(ready.mixerBytes - before.mixerBytes, int64_t(chunk->alen));
  EXPECT_EQ(before.wavBytes - ready.wavBytes, int64_t(44 + 44'100 * 2));
  const auto samples = MixerSamples(*clip);
  AudioDevice::PlayOneShot(clip, 1.0f);
  EXPECT_EQ(PlayingOneShots(), 1);

  // Opened again in the same format, the copy is still the one the mixer needs.
  AudioDevice::Close();
  ASSERT_TRUE(AudioDevice::Open());
  EXPECT_EQ(clip->Chunk(), chunk);
  EXPECT_EQ(SoundClip::Alive().mixerBytes, ready.mixerBytes);

  // Opened at another rate, the sound is made again from the mixer's copy: as long, and the
  // same sound as a new clip of the tone made at that rate.
  AudioDevice::Close();
  ASSERT_TRUE(AudioDevice::Open(22'050));
  const auto slower = MixerSamples(*clip);
  const auto fresh = MixerSamples(*Tone(1.0));
  ASSERT_EQ(slower.size(), fresh.size());
  EXPECT_NEAR(double(slower.size()), 22'050 * 2, 8);
  EXPECT_LT(WorstDifference(slower, fresh, 0), 200) << "of a tone peaking at " << 0.2 * 32767;
  EXPECT_EQ(SoundClip::Alive().wavBytes, ready.wavBytes);  // ready again: no WAV kept
  AudioDevice::PlayOneShot(clip, 1.0f);
  EXPECT_EQ(PlayingOneShots(), 1);

  // And back at the first rate it is the first sound again, as long as before.
  AudioDevice::Close();
  ASSERT_TRUE(AudioDevice::Open());
  const auto again = MixerSamples(*clip);
  ASSERT_EQ(again.size(), samples.size());
  EXPECT_LT(WorstDifference(again, samples, 16), 200);
}
