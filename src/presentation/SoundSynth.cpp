#include "presentation/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDt = 1.0 / SoundSynth::kRate;

double ToDb(double linear) {
  return linear > 0 ? 20 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

SoundSynth::Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2) {
  SoundSynth::Biquad f;
  f.b0 = b0 / a0;
  f.b1 = b1 / a0;
  f.b2 = b2 / a0;
  f.a1 = a1 / a0;
  f.a2 = a2 / a0;
  return f;
}

// Walks an envelope sample by sample with a running multiplier instead of an exp() per sample.
class EnvelopeWalk {
 public:
  explicit EnvelopeWalk(const SoundSynth::Envelope& e)
      : samples_(static_cast<size_t>(e.Duration() * SoundSynth::kRate)),
        attack_(e.attack * SoundSynth::kRate),
        fade_(e.length > 0 && e.release > 0 ? e.release * SoundSynth::kRate : 0),
        fadeStart_(e.length * SoundSynth::kRate - fade_),
        step_(std::exp(-kDt / e.decay)) {}
  size_t Samples() const { return samples_; }
  double Next() {
    double v;
    if (i_ < attack_) {
      v = i_ / attack_;
    } else {
      v = fall_;
      fall_ *= step_;
    }
    if (fade_ > 0 && i_ > fadeStart_) v *= std::max(0.0, (fadeStart_ + fade_ - i_) / fade_);
    ++i_;
    return v;
  }

 private:
  size_t samples_;
  double attack_, fade_, fadeStart_, step_;
  double fall_ = 1;
  double i_ = 0;
};

// A sine oscillator by rotation: two multiplies per sample instead of a sin().
class Rotor {
 public:
  explicit Rotor(double hz) : c_(std::cos(kTwoPi * hz * kDt)), s_(std::sin(kTwoPi * hz * kDt)) {}
  // The sine and cosine of the current phase; Next advances it by one sample.
  double Sin() const { return im_; }
  double Cos() const { return re_; }
  void Next() {
    const double re = re_ * c_ - im_ * s_;
    im_ = re_ * s_ + im_ * c_;
    re_ = re;
  }

 private:
  double c_, s_;
  double re_ = 1, im_ = 0;
};

SoundSynth::Envelope Decay(double attack, double decay) {
  SoundSynth::Envelope e;
  e.attack = attack;
  e.decay = decay;
  return e;
}

// A feedback comb whose feedback path is low-passed, so the echo darkens as it fades.
class DampedComb {
 public:
  DampedComb(size_t delay, double decay)
      : buf_(delay, 0.0f),
        feedback_(static_cast<float>(std::pow(10.0, -3.0 * delay / (decay * SoundSynth::kRate)))) {}
  float Process(float x) {
    const float y = buf_[i_];
    store_ = y * (1 - kDamp) + store_ * kDamp;
    buf_[i_] = x + store_ * feedback_;
    if (++i_ == buf_.size()) i_ = 0;
    return y;
  }

 private:
  static constexpr float kDamp = 0.3f;
  std::vector<float> buf_;
  float feedback_;
  float store_ = 0;
  size_t i_ = 0;
};

// An all-pass that smears the combs' echoes into a smooth tail.
class Diffuser {
 public:
  explicit Diffuser(size_t delay) : buf_(delay, 0.0f) {}
  float Process(float x) {
    const float b = buf_[i_];
    buf_[i_] = x + b * 0.5f;
    if (++i_ == buf_.size()) i_ = 0;
    return b - x;
  }

 private:
  std::vector<float> buf_;
  size_t i_ = 0;
};

// Keeps filter corners below Nyquist whatever a recipe asks for.
double Corner(double hz) { return std::clamp(hz, 10.0, 0.45 * SoundSynth::kRate); }

}  // namespace

SoundSynth::Biquad SoundSynth::Biquad::LowPass(double hz, double q) {
  const double w = kTwoPi * Corner(hz) / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
  return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

SoundSynth::Biquad SoundSynth::Biquad::HighPass(double hz, double q) {
  const double w = kTwoPi * Corner(hz) / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
  return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

SoundSynth::Biquad SoundSynth::Biquad::BandPass(double hz, double q) {
  const double w = kTwoPi * Corner(hz) / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
  return Make(a, 0, -a, 1 + a, -2 * c, 1 - a);  // 0 dB at the centre
}

float SoundSynth::Biquad::Process(float x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return static_cast<float>(y);
}

double SoundSynth::Envelope::Duration() const {
  return length > 0 ? length : attack + decay * 9.21;  // e^-9.21 = -80 dB
}

SoundSynth::SoundSynth(double seconds, bool loop, uint32_t seed)
    : samples_(static_cast<size_t>(std::llround(seconds * kRate)), 0.0f),
      loop_(loop),
      rng_(seed ? seed : 0x9E3779B9u) {}

void SoundSynth::Add(size_t i, float v) {
  if (samples_.empty()) return;
  if (i >= samples_.size()) {
    if (!loop_) return;
    i %= samples_.size();
  }
  samples_[i] += v;
}

float SoundSynth::Random() {
  // xorshift32: fast, and the same sequence on every machine.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ * (1.0 / 2147483648.0) - 1.0);
}

void SoundSynth::Partial(double t, double hz, double amp, const Envelope& env, double endHz,
                         double glide) {
  const size_t start = static_cast<size_t>(std::llround(t * kRate));
  EnvelopeWalk e(env);
  const size_t n = e.Samples();
  if (endHz <= 0) {
    if (hz >= 0.49 * kRate) return;
    Rotor osc(hz);
    for (size_t i = 0; i < n; ++i, osc.Next())
      Add(start + i, static_cast<float>(amp * e.Next() * osc.Sin()));
    return;
  }
  const double glideStep = std::exp(-kDt / glide);
  double phase = 0, g = 1;
  for (size_t i = 0; i < n; ++i) {
    const double f = endHz + (hz - endHz) * g;
    if (f >= 0.49 * kRate) break;
    Add(start + i, static_cast<float>(amp * e.Next() * std::sin(phase)));
    phase += kTwoPi * f * kDt;
    g *= glideStep;
  }
}

void SoundSynth::Noise(double t, double amp, const Envelope& env, Biquad filter) {
  Noise(t, amp, env, filter, Biquad{});
}

void SoundSynth::Noise(double t, double amp, const Envelope& env, Biquad filter, Biquad second) {
  const size_t start = static_cast<size_t>(std::llround(t * kRate));
  EnvelopeWalk e(env);
  const size_t n = e.Samples();
  for (size_t i = 0; i < n; ++i) {
    const float x = second.Process(filter.Process(Random()));
    Add(start + i, static_cast<float>(amp * e.Next()) * x);
  }
}

void SoundSynth::Bell(double t, double hz, double amp, double decay) {
  struct Mode {
    double ratio, amp, decay;
  };
  // Ratios of a struck free bar / small bell; the low modes ring longest.
  static constexpr Mode kModes[] = {
      {1.0, 1.0, 1.0}, {2.0, 0.30, 0.55}, {2.76, 0.45, 0.42}, {4.07, 0.18, 0.30},
      {5.40, 0.20, 0.22}, {8.93, 0.08, 0.12}};
  for (const auto& m : kModes) {
    Envelope env;
    env.attack = 0.0015;
    env.decay = decay * m.decay;
    Partial(t, hz * m.ratio, amp * m.amp, env);
  }
}

void SoundSynth::EPiano(double t, double hz, double amp, double length) {
  Envelope env;
  env.attack = 0.004;
  env.decay = std::clamp(2.2 * 220.0 / hz, 0.5, 2.5);  // low notes sustain longer
  env.length = length;
  env.release = std::min(0.18, length / 2);
  const size_t start = static_cast<size_t>(std::llround(t * kRate));
  EnvelopeWalk e(env);
  const size_t n = e.Samples();
  // The modulation index falls from bright to mellow; its own running multiplier.
  const double indexStep = std::exp(-kDt / 0.22);
  double bright = 1.1;
  const double w = kTwoPi * hz * kDt;
  Rotor osc(hz);
  for (size_t i = 0; i < n; ++i, osc.Next()) {
    const double s1 = osc.Sin();
    const double ph = w * static_cast<double>(i);
    double v = std::sin(ph + (0.25 + bright) * s1) + 0.36 * s1 * osc.Cos();  // + 0.18 sin 2ph
    bright *= indexStep;
    Add(start + i, static_cast<float>(amp * e.Next() * v));
  }
  // The short metallic "tine" of the attack.
  const double tine = hz * 7.0;
  if (tine < 0.45 * kRate) Partial(t, tine, amp * 0.08, Decay(0.0005, 0.018));
}

void SoundSynth::Bass(double t, double hz, double amp, double length) {
  struct Harmonic {
    double k, amp, decay;
  };
  static constexpr Harmonic kHarmonics[] = {{1, 1.0, 1.1}, {2, 0.40, 0.28}, {3, 0.16, 0.12},
                                            {4, 0.07, 0.07}};
  for (const auto& h : kHarmonics) {
    Envelope env;
    env.attack = 0.006;
    env.decay = h.decay;
    env.length = length;
    env.release = std::min(0.08, length / 2);
    Partial(t, hz * h.k, amp * h.amp, env);
  }
}

double SoundSynth::Note(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

double SoundSynth::PeakDb(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return ToDb(peak);
}

double SoundSynth::MomentaryDb(const std::vector<float>& s) {
  constexpr size_t kWindow = kRate / 20, kHop = kRate / 200;
  std::vector<double> sum(s.size() + 1, 0.0);
  for (size_t i = 0; i < s.size(); ++i) sum[i + 1] = sum[i] + double(s[i]) * s[i];
  double best = 0;
  for (size_t a = 0;; a += kHop) {
    const size_t b = std::min(a + kWindow, s.size());
    best = std::max(best, sum[b] - sum[a]);
    if (b == s.size()) break;
  }
  return ToDb(std::sqrt(best / kWindow));  // a sound shorter than the window counts its silence
}

double SoundSynth::RmsDb(const std::vector<float>& s) {
  if (s.empty()) return ToDb(0);
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return ToDb(std::sqrt(sum / s.size()));
}

void SoundSynth::Reverb(std::vector<float>& s, double wet, double decay, bool loop, int spread) {
  if (s.empty()) return;
  // Mutually prime delays of 25 to 37 ms (the classic tuning at 44.1 kHz).
  DampedComb combs[] = {{size_t(1116 + spread), decay}, {size_t(1277 + spread), decay},
                        {size_t(1422 + spread), decay}, {size_t(1617 + spread), decay}};
  Diffuser diffusers[] = {Diffuser(size_t(556 + spread)), Diffuser(size_t(441 + spread))};
  auto step = [&](float in) {
    float y = 0;
    for (auto& c : combs) y += c.Process(0.03f * in);
    for (auto& d : diffusers) y = d.Process(y);
    return y;
  };
  // On a loop, first run the end of the track through the room: its echo is what sounds at
  // the start. Four decay times back are 240 dB down, as good as the infinite past.
  if (loop) {
    const size_t warm = std::min(s.size(), static_cast<size_t>(4 * decay * kRate));
    for (size_t i = s.size() - warm; i < s.size(); ++i) step(s[i]);
  }
  std::vector<float> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) out[i] = step(s[i]);
  for (size_t i = 0; i < s.size(); ++i) s[i] += static_cast<float>(wet * out[i]);
}

void SoundSynth::Gain(std::vector<float>& s, double gain) {
  for (float& v : s) v = static_cast<float>(v * gain);
}

void SoundSynth::SoftLimit(std::vector<float>& s, double knee, double ceiling) {
  const double room = ceiling - knee;
  for (float& v : s) {
    const double a = std::fabs(v);
    if (a <= knee) continue;
    v = static_cast<float>(std::copysign(knee + room * std::tanh((a - knee) / room), v));
  }
}

void SoundSynth::TrimTail(std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  const float floor = peak * 3.16e-4f;  // -70 dB
  size_t end = s.size();
  while (end > 0 && std::fabs(s[end - 1]) <= floor) --end;
  s.resize(std::min(s.size(), end + kRate / 100));
  // A ringing tail cut by the end of the clip dies away over its last fifth (at most 250 ms).
  const size_t fade = std::min<size_t>(s.size() / 5, kRate / 4);
  for (size_t i = 0; i < fade; ++i)
    s[s.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / fade));
}
