/*
 * Checks how float samples become WAV bytes: the header, the 16-bit scaling, the refusal of
 * unusable formats and the file on disk. Small little-endian readers pick fields out of the bytes
 * ToWav returns, and SDL's WAV loader parses the same bytes as an independent check. The file test
 * then compares what WriteWav stored with ToWav's result.
 */
#include "platform/audio/PcmBuffer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "support/LogCapture.h"
#include "support/TempDir.h"

using plat::PcmBuffer;

namespace {

// Joins four bytes, lowest first. The top byte is widened to uint32_t before its shift, because as
// a plain int it could reach the sign bit. Indexing is unchecked, so at + 3 must lie inside the
// vector.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
// The cast restores the sign: bytes 00 C0 join to 49152 and come back as -16384.
int16_t Read16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

TEST(PcmBuffer, WavHeaderDescribesTheSamples) {
  PcmBuffer pcm;
  pcm.channels = 2;
  pcm.sampleRate = 22'050;
  pcm.samples.assign(10, 0.0f);  // 5 stereo frames
  const auto wav = pcm.ToWav();
  ASSERT_EQ(wav.size(), 44u + 20u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own first 8 bytes: 64 - 8 = 56.
  EXPECT_EQ(Read32(wav, 4), 36u + 20u);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(Read16(wav, 20), 1);       // integer PCM
  EXPECT_EQ(Read16(wav, 22), 2);       // channels
  EXPECT_EQ(Read32(wav, 24), 22'050u);  // frames per second
  // Bytes per second: 22,050 frames of 2 channels with 2 bytes each, 88,200.
  EXPECT_EQ(Read32(wav, 28), 22'050u * 4);
  EXPECT_EQ(Read16(wav, 32), 4);
  EXPECT_EQ(Read16(wav, 34), 16);
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  EXPECT_EQ(Read32(wav, 40), 20u);
}

TEST(PcmBuffer, SamplesAreScaledClippedAndReadBackBySdl) {
  PcmBuffer pcm;
  pcm.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -7.0f, std::nanf("")};
  // 0.5 * 32767 is 16383.5 and rounds away from zero. Values beyond 1 clip to the ends, and NaN
  // becomes silence.
  const std::vector<int16_t> expected = {0, 16384, -16384, 32767, -32767, 32767, -32767, 0};
  const auto wav = pcm.ToWav();
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Read16(wav, 44 + 2 * i), expected[i]) << i;

  // SDL's own reader agrees with the header and the data.
  SDL_AudioSpec wavFormat{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // The argument 1 makes SDL close the memory stream itself; the sample buffer stays ours until
  // SDL_FreeWAV.
  ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1, &wavFormat, &buf, &len),
            nullptr) << SDL_GetError();
  EXPECT_EQ(wavFormat.freq, 44'100);
  EXPECT_EQ(wavFormat.channels, 1);
  EXPECT_EQ(wavFormat.format, AUDIO_S16LSB);
  ASSERT_EQ(len, expected.size() * 2);
  EXPECT_EQ(std::memcmp(buf, wav.data() + 44, len), 0);
  SDL_FreeWAV(buf);
}

TEST(PcmBuffer, UnusableFormatGivesNoData) {
  for (auto [channels, rate] : {std::pair{0, 44'100}, std::pair{1, 0}, std::pair{-2, 8000}}) {
    PcmBuffer pcm;
    pcm.channels = channels;
    pcm.sampleRate = rate;
    pcm.samples = {0.1f, 0.2f};
    EXPECT_TRUE(pcm.ToWav().empty()) << channels << " " << rate;
  }
  // A trailing partial frame is dropped rather than written half.
  PcmBuffer odd;
  odd.channels = 2;
  odd.samples = {0.1f, 0.2f, 0.3f};
  // Three samples in two channels hold one whole frame, which is 4 bytes.
  EXPECT_EQ(odd.ToWav().size(), 44u + 4u);
}

TEST(PcmBuffer, WriteWavWritesTheSameBytes) {
  testing_support::TempDir dir;
  PcmBuffer pcm;
  pcm.samples = {0.25f, -0.25f};
  ASSERT_TRUE(pcm.WriteWav(dir.path / "tone.wav"));
  std::ifstream in(dir.path / "tone.wav", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, pcm.ToWav());

  testing_support::LogCapture log;
  // The parent folder does not exist, so the write has to fail and is not expected to create it.
  EXPECT_FALSE(pcm.WriteWav(dir.path / "missing" / "tone.wav"));
  EXPECT_TRUE(log.Has({"cannot write"}));
}
