#include "presentation/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<float> Sine(double seconds, double hz, double amp) {
  std::vector<float> s(static_cast<size_t>(seconds * SoundSynth::kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(amp * std::sin(2 * M_PI * hz * i / SoundSynth::kRate));
  return s;
}

double Energy(const std::vector<float>& s, size_t from, size_t to) {
  double e = 0;
  for (size_t i = from; i < to; ++i) e += double(s[i]) * s[i];
  return e;
}

}  // namespace

TEST(SoundSynthTest, ALoopingTrackWrapsWhatRunsPastItsEnd) {
  SoundSynth::Envelope env;
  env.attack = 0.001;
  env.decay = 1;
  env.length = 0.05;
  SoundSynth whole(1.0, false, 7);
  whole.Partial(0, 440, 0.5, env);
  const double note = Energy(whole.Samples(), 0, whole.Samples().size());
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop);
    SoundSynth x(0.1, loop, 7);
    x.Partial(0.08, 440, 0.5, env);  // 30 ms of it lie past the end
    const auto& s = x.Samples();
    ASSERT_EQ(s.size(), 4410u);
    const double head = Energy(s, 0, 1323), tail = Energy(s, 3528, 4410);
    EXPECT_GT(tail, 0.5);
    if (loop) {
      // Nothing is lost: the 30 ms past the end are at the start.
      EXPECT_GT(head, tail);
      EXPECT_NEAR(head + tail, note, 1e-3 * note);
      // The join runs on smoothly: the step from the last sample to the first is a sine step.
      EXPECT_LT(std::fabs(s[0] - s[4409]), 0.5 * 2 * M_PI * 440 / SoundSynth::kRate * 1.1);
    } else {
      EXPECT_EQ(head, 0.0);
    }
  }
}

TEST(SoundSynthTest, LevelMeasures) {
  struct Case {
    const char* name;
    std::vector<float> s;
    double peak, momentary, rms;
  };
  const Case cases[] = {
      {"full-scale sine", Sine(1, 1000, 1), 0, -3.01, -3.01},
      {"half-scale sine", Sine(1, 1000, 0.5), -6.02, -9.03, -9.03},
      // 10 ms in the 50 ms window: the window counts its silence too.
      {"10 ms burst", Sine(0.01, 1000, 1), 0, -3.01 - 6.99, -3.01},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(SoundSynth::PeakDb(c.s), c.peak, 0.05);
    EXPECT_NEAR(SoundSynth::MomentaryDb(c.s), c.momentary, 0.05);
    EXPECT_NEAR(SoundSynth::RmsDb(c.s), c.rms, 0.05);
  }
  // A short loud click inside a long quiet sound sets the momentary level, not the average.
  auto mixed = Sine(1, 200, 0.01);
  for (size_t i = 0; i < 441; ++i) mixed[22050 + i] += 0.8f * std::sin(i * 0.7f);
  EXPECT_GT(SoundSynth::MomentaryDb(mixed), SoundSynth::RmsDb(mixed) + 10);
  EXPECT_TRUE(std::isinf(SoundSynth::PeakDb(std::vector<float>(100, 0.0f))));
}

TEST(SoundSynthTest, SoftLimitKeepsEveryPeakUnderTheCeiling) {
  const double knee = 0.6, ceiling = 0.88;
  std::vector<float> s;
  for (int i = -400; i <= 400; ++i) s.push_back(i / 100.0f);  // -4 .. 4
  const auto in = s;
  SoundSynth::SoftLimit(s, knee, ceiling);
  for (size_t i = 0; i < s.size(); ++i) {
    SCOPED_TRACE(in[i]);
    EXPECT_LT(std::fabs(s[i]), ceiling);
    EXPECT_EQ(std::signbit(s[i]), std::signbit(in[i]));
    if (std::fabs(in[i]) <= knee) {
      EXPECT_EQ(s[i], in[i]);
    }
    if (i > 0) {
      EXPECT_GE(s[i], s[i - 1]);  // order is kept: no fold-over
    }
  }
}

TEST(SoundSynthTest, TrimTailCutsTheSilentEndAndEndsAtZero) {
  SoundSynth x(1.0, false, 3);
  SoundSynth::Envelope env;
  env.decay = 0.01;  // falls 80 dB in about 92 ms
  x.Partial(0, 1000, 0.8, env);
  auto s = x.Samples();
  const double peak = SoundSynth::PeakDb(s);
  SoundSynth::TrimTail(s);
  EXPECT_GT(s.size(), 3000u);   // -70 dB is reached after ~80 ms
  EXPECT_LT(s.size(), 5000u);
  EXPECT_EQ(s.back(), 0.0f);
  EXPECT_EQ(SoundSynth::PeakDb(s), peak);
}
