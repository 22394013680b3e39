#pragma once
// Building blocks of the game's synthesised sounds: a track of samples and the voices drawn on it.
#include <cstddef>
#include <cstdint>
#include <vector>

/// One channel of float samples at 44.1 kHz that sound components are added into. A looping
/// track wraps every component that runs past its end round to its start, so the track is
/// periodic: played in a loop it sounds like one endless performance with no seam.
/// Randomness comes from a seeded generator, so a recipe always gives the same samples.
class SoundSynth {
 public:
  static constexpr int kRate = 44'100;

  /// A second-order filter section (RBJ cookbook forms).
  struct Biquad {
    static Biquad LowPass(double hz, double q = 0.707);
    static Biquad HighPass(double hz, double q = 0.707);
    static Biquad BandPass(double hz, double q);
    float Process(float x);
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };

  /// An attack-then-exponential-decay envelope; `release` fades the last part of `length` out.
  struct Envelope {
    double attack = 0.001;   // seconds of linear rise
    double decay = 0.1;      // time constant of the fall, seconds
    double length = 0;       // total seconds; 0: until the decay has fallen by 80 dB
    double release = 0.005;  // seconds of fade at the end of `length`
    double Duration() const;
  };

  /// A track of `seconds`; `loop` makes components wrap round its end.
  SoundSynth(double seconds, bool loop, uint32_t seed);

  /// A sine partial starting at `t` (seconds): `hz` gliding exponentially to `endHz` (0: no glide)
  /// over `glide` seconds.
  void Partial(double t, double hz, double amp, const Envelope& env, double endHz = 0,
               double glide = 0.05);
  /// Noise through `filter` (and a second one when given), shaped by `env`.
  void Noise(double t, double amp, const Envelope& env, Biquad filter);
  void Noise(double t, double amp, const Envelope& env, Biquad filter, Biquad second);
  /// A struck bell or chime: inharmonic partials that die faster the higher they are.
  void Bell(double t, double hz, double amp, double decay);
  /// A soft electric-piano note: a sine carrier phase-modulated by its own frequency, the
  /// modulation fading so the note starts bright and turns mellow; `length` ends it.
  void EPiano(double t, double hz, double amp, double length);
  /// A plucked bass note: fundamental with quickly fading overtones.
  void Bass(double t, double hz, double amp, double length);
  const std::vector<float>& Samples() const { return samples_; }
  /// A uniform random number in [-1, 1) from the track's generator.
  float Random();

  /// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
  static double Note(double midi);
  /// Highest absolute sample, in dBFS (-inf for silence).
  static double PeakDb(const std::vector<float>& s);
  /// RMS of the loudest 50 ms window (stepping 5 ms), in dBFS: the level a short sound is heard at.
  static double MomentaryDb(const std::vector<float>& s);
  /// RMS of every sample, in dBFS.
  static double RmsDb(const std::vector<float>& s);
  /// Adds a small room: a Schroeder reverberator (four damped combs, two all-passes) mixed in
  /// at `wet`, falling 60 dB in `decay` seconds; `spread` shifts its delays (use a different
  /// value per stereo side). On a loop the echo of the end rings on over the start, so the
  /// track stays periodic.
  static void Reverb(std::vector<float>& s, double wet, double decay, bool loop, int spread = 0);
  /// Multiplies every sample by `gain`.
  static void Gain(std::vector<float>& s, double gain);
  /// Rounds peaks above `knee` smoothly so nothing exceeds `ceiling` (linear values).
  static void SoftLimit(std::vector<float>& s, double knee, double ceiling);
  /// Cuts the quiet tail below -70 dB of the peak and fades the last fifth (at most 250 ms)
  /// smoothly to zero, so a sound cut short still ends softly.
  static void TrimTail(std::vector<float>& s);

 private:
  // Adds one sample at index `i`: wrapped on a looping track, dropped past the end otherwise.
  void Add(size_t i, float v);

  std::vector<float> samples_;
  bool loop_;
  uint32_t rng_;
};
