#include "presentation/AudioBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/store/ResourceStore.h"
#include "foundation/BGM.h"
#include "foundation/SE.h"

namespace {

// The 16-bit samples of a WAV image as written by PcmBuffer (44-byte header), scaled to ±1.
struct Decoded {
  int channels = 0;
  std::vector<double> samples;
};
Decoded DecodeWav(const std::vector<uint8_t>& wav) {
  Decoded d;
  if (wav.size() < 44 || std::memcmp(wav.data(), "RIFF", 4) ||
      std::memcmp(wav.data() + 36, "data", 4))
    return d;
  d.channels = wav[22] | wav[23] << 8;
  for (size_t i = 44; i + 1 < wav.size(); i += 2)
    d.samples.push_back(static_cast<int16_t>(wav[i] | wav[i + 1] << 8) / 32768.0);
  return d;
}

double Db(double linear) { return 20 * std::log10(linear); }

// Loudness as a listener hears it: the loudest 50 ms of an effect, the whole of a loop.
double Loudness(const Decoded& d, bool music) {
  double best = 0;
  if (music) {
    for (double v : d.samples) best += v * v;
    return Db(std::sqrt(best / d.samples.size()));
  }
  const size_t window = 2205, hop = 220;
  for (size_t a = 0; a < d.samples.size(); a += hop) {
    double sum = 0;
    for (size_t i = a; i < std::min(a + window, d.samples.size()); ++i)
      sum += d.samples[i] * d.samples[i];
    best = std::max(best, sum);
  }
  return Db(std::sqrt(best / window));
}

double PeakDb(const Decoded& d) {
  double peak = 0;
  for (double v : d.samples) peak = std::max(peak, std::fabs(v));
  return Db(peak);
}

// Every clip as the game gets it: through the resource store, as WAV bytes.
class AudioBankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AudioBank::Register();
    for (const auto& c : AudioBank::Clips()) {
      auto bytes = plat::ResourceStore::LoadBytes(c.path, {".wav"});
      ASSERT_TRUE(bytes) << c.path;
      decoded_[c.path] = DecodeWav(*bytes);
    }
  }
  static void TearDownTestSuite() { decoded_.clear(); }
  static const Decoded& Clip(const std::string& path) { return decoded_.at(path); }
  static inline std::map<std::string, Decoded> decoded_;
};

}  // namespace

TEST_F(AudioBankTest, EveryNamedSoundHasAClipExceptNone) {
  std::vector<std::string> expected;
  for (SE se : AllSE())
    if (se != SE::none) expected.push_back("Audio/SE/" + SEName(se));
  for (BGM b : AllBGM())
    if (b != BGM::none) expected.push_back("Audio/BGM/" + BGMName(b));
  std::vector<std::string> made;
  for (const auto& c : AudioBank::Clips()) made.push_back(c.path);
  EXPECT_EQ(made, expected);
  // No clip for `none`: asking for it gives silence.
  EXPECT_EQ(plat::ResourceStore::LoadBytes("Audio/SE/none", {".wav"}), std::nullopt);
  EXPECT_EQ(plat::ResourceStore::LoadBytes("Audio/BGM/none", {".wav"}), std::nullopt);
  EXPECT_EQ(AudioBank::Render("Audio/SE/collide_09"), std::nullopt);
}

TEST_F(AudioBankTest, ClipsAreMixerReadableWithSensibleShapes) {
  for (const auto& c : AudioBank::Clips()) {
    SCOPED_TRACE(c.path);
    auto clip = plat::SoundClip::FromResource(c.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleRate(), 44'100);
    EXPECT_EQ(clip->Channels(), c.music ? 2 : 1);
    if (c.music) {
      EXPECT_GE(clip->LengthSeconds(), 8.0);
      EXPECT_LE(clip->LengthSeconds(), 16.0);
    } else {
      EXPECT_GT(clip->LengthSeconds(), 0.03);
      EXPECT_LT(clip->LengthSeconds(), 2.5);
    }
  }
}

TEST_F(AudioBankTest, NoPeakAboveMinusOneDbfs) {
  for (const auto& c : AudioBank::Clips()) {
    SCOPED_TRACE(c.path);
    EXPECT_LE(PeakDb(Clip(c.path)), AudioBank::kPeakCeilingDb);
  }
}

TEST_F(AudioBankTest, EachFamilyIsHeardWithinThreeDecibels) {
  std::map<std::string, std::vector<std::pair<std::string, double>>> families;
  for (const auto& c : AudioBank::Clips())
    families[c.family].push_back({c.path, Loudness(Clip(c.path), c.music)});
  for (const auto& [family, members] : families) {
    SCOPED_TRACE(family);
    double mean = 0;
    for (const auto& m : members) mean += m.second / members.size();
    for (const auto& [path, db] : members) {
      EXPECT_NEAR(db, mean, 3.0) << path;
      EXPECT_GT(db, -30.0) << path << " is hardly audible";
    }
  }
}

TEST_F(AudioBankTest, HarderBallsSoundLouderAndBrighter) {
  // Brightness: RMS of the sample-to-sample difference over the RMS of the signal, which
  // grows with the share of high frequencies.
  auto brightness = [](const Decoded& d) {
    double e = 0, de = 0;
    for (size_t i = 1; i < d.samples.size(); ++i) {
      e += d.samples[i] * d.samples[i];
      de += (d.samples[i] - d.samples[i - 1]) * (d.samples[i] - d.samples[i - 1]);
    }
    return std::sqrt(de / e);
  };
  struct Family {
    const char* stem;
    int count;
    bool hardestFirst;
    bool brighter;  // harder is also brighter
  };
  for (const Family f : {Family{"collide_0", 8, true, true}, Family{"hit_0", 8, false, true},
                         Family{"inpocket_0", 7, false, false}}) {
    SCOPED_TRACE(f.stem);
    double lastLoud = -1e9, lastBright = 0;
    for (int k = 0; k < f.count; ++k) {  // softest to hardest
      const int n = f.hardestFirst ? f.count - k : k + 1;
      const Decoded& d = Clip("Audio/SE/" + std::string(f.stem) + std::to_string(n));
      const double loud = Loudness(d, false), bright = brightness(d);
      EXPECT_GT(loud, lastLoud + 0.2) << n;
      if (f.brighter) {
        EXPECT_GT(bright, lastBright) << n;
      }
      lastLoud = loud;
      lastBright = bright;
    }
  }
}

TEST_F(AudioBankTest, MusicLoopsJoinWithoutASeam) {
  for (BGM b : {BGM::bgm_lobby, BGM::bgm_ingame, BGM::bgm_video}) {
    const std::string path = "Audio/BGM/" + BGMName(b);
    SCOPED_TRACE(path);
    const Decoded& d = Clip(path);
    ASSERT_EQ(d.channels, 2);
    const size_t frames = d.samples.size() / 2;
    for (int ch = 0; ch < 2; ++ch) {
      // x(i) for i in [-n, n) wraps round the loop: the end runs on into the start.
      auto x = [&](long i) { return d.samples[((i + long(frames)) % long(frames)) * 2 + ch]; };
      // The music sounds across the join: the test would be empty over silence.
      double e = 0;
      for (long i = -2205; i < 2205; ++i) e += x(i) * x(i);
      EXPECT_GT(Db(std::sqrt(e / 4410)), -45.0);
      // Slopes and bends anywhere near the join are of the size found elsewhere nearby: a cut
      // note or a restarted phrase would jump there.
      double step = 0, bend = 0;
      for (long i = -4410; i < 4410; ++i) {
        if (i >= -2 && i <= 1) continue;  // the join itself
        step = std::max(step, std::fabs(x(i + 1) - x(i)));
        bend = std::max(bend, std::fabs(x(i + 1) - 2 * x(i) + x(i - 1)));
      }
      for (long i = -2; i <= 1; ++i) {
        EXPECT_LE(std::fabs(x(i + 1) - x(i)), 1.5 * step + 2.0 / 32768) << "step at " << i;
        EXPECT_LE(std::fabs(x(i + 1) - 2 * x(i) + x(i - 1)), 1.5 * bend + 3.0 / 32768)
            << "bend at " << i;
      }
    }
  }
}

TEST_F(AudioBankTest, RenderingIsDeterministic) {
  for (const char* path : {"Audio/SE/collide_03", "Audio/SE/inpocket_05", "Audio/SE/popup_page",
                           "Audio/BGM/bgm_ingame"}) {
    SCOPED_TRACE(path);
    auto a = AudioBank::Render(path), b = AudioBank::Render(path);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_EQ(a->ToWav(), plat::ResourceStore::LoadBytes(path, {".wav"}));
  }
}
