/*
 * Builds clips from samples, WAV bytes, files and resource names, and checks the format and length
 * they report. Bad input must give a null clip plus a log line, except that a missing resource
 * stays silent. The resource test works on the store's static state, so it resets the store at
 * both ends. No test here opens an audio device.
 */
#include "platform/audio/SoundClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/store/ResourceStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using plat::PcmBuffer;
using plat::ResourceStore;
using plat::SoundClip;
using testing_support::LogCapture;

namespace {

// Writes the same sine value to each channel of a frame. The frame count is cut to a whole number:
// 0.25 s at 44,100 Hz is 11,025 frames, or 22,050 samples in stereo.
PcmBuffer Tone(double seconds, int channels = 1) {
  PcmBuffer pcm;
  pcm.channels = channels;
  const size_t frames = static_cast<size_t>(seconds * pcm.sampleRate);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm.samples.push_back(0.3f * static_cast<float>(std::sin(i * 0.05)));
  return pcm;
}

}  // namespace

TEST(SoundClip, FromPcmKnowsItsFormatAndLength) {
  struct Case {
    double seconds;
    int channels;
  };
  // The zero-second case shows that a clip without samples is still a valid clip, not a null one.
  for (const Case& c : {Case{0.5, 1}, Case{0.25, 2}, Case{0.0, 1}}) {
    auto clip = SoundClip::FromPcm(Tone(c.seconds, c.channels), "tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->SampleRate(), 44'100);
    EXPECT_NEAR(clip->LengthSeconds(), c.seconds, 1e-6);
  }
}

TEST(SoundClip, BrokenDataIsRefusedWithALogLine) {
  const std::vector<std::vector<uint8_t>> broken = {
      {},
      {'R', 'I', 'F', 'F'},
      std::vector<uint8_t>(100, 0x41),
  };
  for (const auto& bytes : broken) {
    // A new capture for each input, so a line logged for an earlier one cannot satisfy this check.
    LogCapture log;
    EXPECT_EQ(SoundClip::FromWav(bytes, "bad"), nullptr);
    EXPECT_TRUE(log.Has({"\"bad\"", "not a readable WAV"}));
  }
  // A WAV cut short in its header is refused too.
  auto wav = Tone(0.1).ToWav();
  // The full header takes 44 bytes, so 30 bytes end before the data chunk begins.
  wav.resize(30);
  LogCapture log;
  EXPECT_EQ(SoundClip::FromWav(wav, "cut"), nullptr);
  EXPECT_TRUE(log.Has({"\"cut\""}));
}

TEST(SoundClip, FromFileReadsAWrittenWav) {
  testing_support::TempDir dir;
  ASSERT_TRUE(Tone(0.2, 2).WriteWav(dir.path / "t.wav"));
  auto clip = SoundClip::FromFile(dir.path / "t.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 2);
  // The tolerance of 0.1 ms is about four frames, enough to absorb a frame lost when Tone cuts its
  // count.
  EXPECT_NEAR(clip->LengthSeconds(), 0.2, 1e-4);
  LogCapture log;
  EXPECT_EQ(SoundClip::FromFile(dir.path / "none.wav"), nullptr);
  EXPECT_TRUE(log.Has({"cannot open", "none.wav"}));
}

TEST(SoundClip, FromResourceUsesFilesAndGeneratedSounds) {
  testing_support::TempDir root;
  ResourceStore::Reset();
  ResourceStore::SetRoot(root.path);
  std::filesystem::create_directories(root.path / "Audio/SE");
  ASSERT_TRUE(Tone(0.1).WriteWav(root.path / "Audio/SE/click_button.wav"));
  // The generated sound lasts 0.3 s and the file 0.1 s, so the lengths tell which source a clip
  // came from.
  ResourceStore::RegisterGeneratedBytes("Audio/BGM/bgm_1", [] { return Tone(0.3).ToWav(); });

  auto file = SoundClip::FromResource("Audio/SE/click_button");
  ASSERT_NE(file, nullptr);
  EXPECT_NEAR(file->LengthSeconds(), 0.1, 1e-4);
  auto made = SoundClip::FromResource("Audio/BGM/bgm_1");
  ASSERT_NE(made, nullptr);
  EXPECT_NEAR(made->LengthSeconds(), 0.3, 1e-4);

  // Missing is silent (callers decide); broken data is logged.
  LogCapture log;
  EXPECT_EQ(SoundClip::FromResource("Audio/SE/none"), nullptr);
  // This has to come before the broken file is tried, since that one does log.
  EXPECT_TRUE(log.lines.empty());
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // read.
  std::ofstream(root.path / "Audio/SE/broken.wav") << "nope";
  EXPECT_EQ(SoundClip::FromResource("Audio/SE/broken"), nullptr);
  EXPECT_TRUE(log.Has({"Audio/SE/broken"}));
  ResourceStore::Reset();
}

TEST(SoundClip, NoMixerDataWithoutAnOpenDevice) {
  auto clip = SoundClip::FromPcm(Tone(0.1));
  ASSERT_NE(clip, nullptr);
  // The clip itself is valid; what it lacks is an open device to prepare mixer data for.
  EXPECT_EQ(clip->Chunk(), nullptr);
}
