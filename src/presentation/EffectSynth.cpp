#include "presentation/EffectSynth.h"

#include <cmath>
#include <initializer_list>

#include "presentation/SoundSynth.h"

namespace {

using Biquad = SoundSynth::Biquad;
using Env = SoundSynth::Envelope;

// The room of the musical effects (stings, chimes, the star): a short, light echo.
constexpr double kRoomWet = 0.45, kRoomDecay = 1.2;

Env Decay(double attack, double decay) {
  Env e;
  e.attack = attack;
  e.decay = decay;
  return e;
}

Env Held(double attack, double decay, double length, double release) {
  Env e = Decay(attack, decay);
  e.length = length;
  e.release = release;
  return e;
}

// Two hard phenolic balls meeting: a few milliseconds of bright noise and a ringing partial
// near 4 kHz. `s` is the strength, 0 (a touch) to 1 (a hard break); harder is brighter.
std::vector<float> BallClick(double s, uint32_t seed) {
  SoundSynth x(0.09, false, seed);
  const double lp = 5000 + 9000 * s;
  x.Noise(0, 0.55 + 0.35 * s, Decay(0.0002, 0.0007 + 0.0005 * s),
          Biquad::HighPass(1800), Biquad::LowPass(lp));
  x.Partial(0, 3550 + 600 * s, 0.5, Decay(0.0003, 0.009 + 0.004 * s));
  x.Partial(0, 5900 + 900 * s, 0.12 + 0.30 * s, Decay(0.0002, 0.004));
  x.Partial(0, 1150, 0.12, Decay(0.0005, 0.005));
  return x.Samples();
}

// The leather tip on the cue ball: a duller knock, a wooden body and, when hard, a little of
// the ball's own click. `s` from 0 (a tap) to 1 (full power).
std::vector<float> CueHit(double s, uint32_t seed) {
  SoundSynth x(0.14, false, seed);
  x.Noise(0, 0.6, Decay(0.0004, 0.0018 + 0.0010 * s), Biquad::LowPass(1800 + 2600 * s),
          Biquad::HighPass(180));
  x.Partial(0, 980 + 260 * s, 0.45, Decay(0.0006, 0.016));
  x.Partial(0, 2150 + 400 * s, 0.10 + 0.10 * s, Decay(0.0004, 0.006));
  x.Partial(0, 260, 0.35, Decay(0.0012, 0.024), 190, 0.03);
  x.Partial(0.0015, 3700, 0.06 + 0.16 * s, Decay(0.0002, 0.006));
  return x.Samples();
}

// A ball falling into a pocket: a low thud as it hits the pocket, then a rattle of smaller
// knocks as it settles and a short roll. `s` from 0 (a creep) to 1 (slammed in).
std::vector<float> PocketDrop(double s, uint32_t seed) {
  SoundSynth x(0.62, false, seed);
  x.Partial(0, 150 + 40 * s, 0.9, Decay(0.002, 0.05 + 0.02 * s), 78, 0.05);
  x.Noise(0, 0.5, Decay(0.001, 0.012), Biquad::LowPass(900 + 900 * s));
  // Knocks against the liner: quicker and more of them for a faster ball, each softer.
  const int knocks = 2 + static_cast<int>(std::lround(3 * s));
  double t = 0.07 - 0.02 * s, gap = 0.085 - 0.03 * s, level = 0.55;
  for (int k = 0; k < knocks; ++k) {
    const double tone = 420 + 140 * x.Random();
    x.Partial(t, tone, level, Decay(0.001, 0.018), tone * 0.8, 0.02);
    x.Noise(t, level * 0.6, Decay(0.0005, 0.004), Biquad::BandPass(1700 + 400 * k, 1.2));
    x.Partial(t, 2600 + 300 * x.Random(), level * 0.18, Decay(0.0003, 0.005));
    t += gap * (0.8 + 0.25 * x.Random());
    gap *= 0.78;
    level *= 0.7;
  }
  x.Noise(0.05, 0.12, Held(0.04, 0.2, 0.35, 0.15), Biquad::LowPass(420), Biquad::HighPass(60));
  return x.Samples();
}

// A ball against the rubber cushion: a soft, low thump with a little felt scuff.
std::vector<float> CushionThump(uint32_t seed) {
  SoundSynth x(0.22, false, seed);
  x.Partial(0, 135, 0.9, Decay(0.003, 0.045), 82, 0.04);
  x.Partial(0, 310, 0.25, Decay(0.002, 0.02));
  x.Partial(0, 640, 0.15, Decay(0.001, 0.008));  // the "thock" small speakers can play
  x.Noise(0, 0.4, Decay(0.001, 0.015), Biquad::LowPass(900), Biquad::HighPass(80));
  x.Noise(0, 0.06, Decay(0.0005, 0.004), Biquad::BandPass(2500, 1.0));
  return x.Samples();
}

// Interface click: a small wooden tick.
std::vector<float> ButtonClick(uint32_t seed) {
  SoundSynth x(0.08, false, seed);
  x.Partial(0, 1320, 0.6, Decay(0.0005, 0.011));
  x.Partial(0, 2750, 0.3, Decay(0.0003, 0.005));
  x.Noise(0, 0.18, Decay(0.0002, 0.0012), Biquad::BandPass(4000, 0.8));
  return x.Samples();
}

// A page turning: a rising swish of paper noise ending in a soft flap.
std::vector<float> PageTurn(uint32_t seed) {
  SoundSynth x(0.32, false, seed);
  // Overlapping bursts climbing in pitch, swelling then fading as the page sweeps over.
  static constexpr double kSwell[] = {0.2, 0.32, 0.4, 0.34, 0.24};
  for (int k = 0; k < 5; ++k) {
    const double t = 0.03 * k;
    x.Noise(t, kSwell[k], Held(0.03, 0.05, 0.08, 0.05), Biquad::BandPass(1600 + 900 * k, 1.4));
  }
  x.Noise(0.16, 0.3, Decay(0.002, 0.02), Biquad::LowPass(1500), Biquad::HighPass(200));
  x.Partial(0.16, 420, 0.12, Decay(0.002, 0.02));
  return x.Samples();
}

// The landing area appearing: a round bubble pop rising in pitch with a small bell on top.
std::vector<float> CirclePop(uint32_t seed) {
  SoundSynth x(0.4, false, seed);
  x.Partial(0, 380, 0.7, Decay(0.004, 0.07), 980, 0.05);
  x.Bell(0.035, SoundSynth::Note(88), 0.16, 0.25);  // E6
  return x.Samples();
}

// A foul: two low, hollow tones falling a semitone.
std::vector<float> Foul(uint32_t seed) {
  SoundSynth x(0.62, false, seed);
  for (int n = 0; n < 2; ++n) {
    const double hz = SoundSynth::Note(n == 0 ? 50 : 49);  // D3, C#3
    const double t = 0.2 * n;
    for (int k = 1; k <= 7; k += 2)  // odd harmonics: a soft square tone
      x.Partial(t, hz * k, 0.5 / k, Held(0.01, 0.35, 0.22 + 0.12 * n, 0.06));
  }
  x.Noise(0, 0.06, Decay(0.002, 0.02), Biquad::LowPass(600));
  return x.Samples();
}

// Energy spent: a soft falling whoop with a shimmer.
std::vector<float> MinusEnergy(uint32_t seed) {
  SoundSynth x(0.45, false, seed);
  x.Partial(0, 900, 0.55, Held(0.01, 0.25, 0.36, 0.1), 420, 0.12);
  x.Partial(0, 1800, 0.12, Held(0.01, 0.15, 0.3, 0.1), 840, 0.12);
  x.Noise(0, 0.05, Held(0.02, 0.2, 0.3, 0.1), Biquad::BandPass(6000, 1.0));
  return x.Samples();
}

// A star earned: a quick sparkling arpeggio of bells.
std::vector<float> Star(uint32_t seed) {
  SoundSynth x(1.4, false, seed);
  int k = 0;
  for (int midi : {84, 88, 91, 96}) x.Bell(0.055 * k++, SoundSynth::Note(midi), 0.3, 0.45);
  x.Noise(0.05, 0.04, Held(0.05, 0.3, 0.6, 0.3), Biquad::HighPass(7000));
  auto s = x.Samples();
  SoundSynth::Reverb(s, kRoomWet, kRoomDecay, false);
  return s;
}

// A coin: a bright metallic ping (two quick pings for the gold gain).
std::vector<float> Coin(std::initializer_list<int> notes, uint32_t seed) {
  SoundSynth x(0.9, false, seed);
  double t = 0;
  for (int midi : notes) {
    const double hz = SoundSynth::Note(midi);
    x.Partial(t, hz, 0.45, Decay(0.0008, 0.22));
    x.Partial(t, hz * 2.42, 0.22, Decay(0.0006, 0.12));
    x.Partial(t, hz * 3.91, 0.12, Decay(0.0005, 0.07));
    x.Partial(t, hz * 5.13, 0.06, Decay(0.0004, 0.04));
    x.Noise(t, 0.08, Decay(0.0002, 0.0015), Biquad::HighPass(5000));
    t += 0.075;
  }
  return x.Samples();
}

// Combo chime n of 6: the steps of a rising pentatonic scale, richer as the combo grows.
std::vector<float> ComboChime(int n, uint32_t seed) {
  static constexpr int kSteps[] = {72, 74, 76, 79, 81, 84};  // C5 D5 E5 G5 A5 C6
  SoundSynth x(1.4, false, seed);
  const double hz = SoundSynth::Note(kSteps[n - 1]);
  x.Bell(0, hz, 0.4, 0.5);
  if (n >= 3) x.Bell(0.03, hz * 1.5, 0.12, 0.35);  // a fifth above
  if (n >= 5) x.Bell(0.06, hz * 2, 0.1, 0.3);      // and the octave
  auto s = x.Samples();
  SoundSynth::Reverb(s, kRoomWet, kRoomDecay, false);
  return s;
}

// A short melodic phrase on a soft electric piano, with bells doubling the last notes.
struct PhraseNote {
  double beat;
  int midi;
  double beats;
};
std::vector<float> Sting(std::initializer_list<PhraseNote> notes, double beatSeconds,
                         double seconds, bool bells, uint32_t seed) {
  SoundSynth x(seconds, false, seed);
  for (const auto& n : notes) {
    const double t = n.beat * beatSeconds;
    x.EPiano(t, SoundSynth::Note(n.midi), 0.3, n.beats * beatSeconds);
    if (bells && n.midi >= 72) x.Bell(t, SoundSynth::Note(n.midi + 12), 0.05, 0.5);
  }
  auto s = x.Samples();
  SoundSynth::Reverb(s, kRoomWet, kRoomDecay, false);
  return s;
}

}  // namespace

std::optional<std::vector<float>> EffectSynth::Render(SE se) {
  const int v = static_cast<int>(se);
  const uint32_t seed = 1000 + v;
  if (se >= SE::collide_01 && se <= SE::collide_08)
    return BallClick((57 - v) / 7.0, seed);  // collide_01 is the hardest
  if (se >= SE::hit_01 && se <= SE::hit_08) return CueHit((v - 60) / 7.0, seed);
  if (se >= SE::inpocket_01 && se <= SE::inpocket_07) return PocketDrop((v - 70) / 6.0, seed);
  if (se >= SE::combo_1 && se <= SE::combo_6) return ComboChime(v - 39, seed);
  switch (se) {
    case SE::click_button: return ButtonClick(seed);
    case SE::popup_page: return PageTurn(seed);
    case SE::circle_pop_up: return CirclePop(seed);
    case SE::hitcusion: return CushionThump(seed);
    case SE::fouls: return Foul(seed);
    case SE::minus_energy: return MinusEnergy(seed);
    case SE::get_star: return Star(seed);
    case SE::bluecoin: return Coin({91}, seed);       // G6
    case SE::redcoin: return Coin({88}, seed);        // E6
    case SE::yellowcoin: return Coin({93}, seed);     // A6
    case SE::getcoin: return Coin({88, 93}, seed);    // E6 then A6
    case SE::more_cue_clear:  // cleared without the crown: a friendly resolving phrase
      return Sting({{0, 67, 0.5}, {0.5, 72, 0.5}, {1, 76, 0.5}, {1.5, 72, 2.5}, {1.5, 64, 2.5},
                    {1.5, 60, 2.5}},
                   0.22, 1.5, false, seed);
    case SE::one_cue_clear:  // cleared with the crown: brighter, up to a major seventh chord
      return Sting({{0, 72, 0.5}, {0.5, 76, 0.5}, {1, 79, 0.5}, {1.5, 84, 4}, {1.5, 71, 4},
                    {1.5, 76, 4}, {1.5, 64, 4}},
                   0.17, 2.0, true, seed);
    case SE::allcombo:  // every shot a combo: a quick run up two octaves
      return Sting({{0, 72, 0.5}, {0.5, 74, 0.5}, {1, 76, 0.5}, {1.5, 79, 0.5}, {2, 81, 0.5},
                    {2.5, 84, 0.5}, {3, 88, 7}, {3, 79, 7}, {3, 72, 7}},
                   0.09, 1.9, true, seed);
    case SE::hero_win:  // a hero level won: a rising fanfare to a full major chord
      return Sting({{0, 67, 0.75}, {0.75, 72, 0.25}, {1, 76, 0.75}, {1.75, 79, 0.25},
                    {2, 84, 4}, {2, 76, 4}, {2, 72, 4}, {2, 60, 4}},
                   0.2, 2.3, true, seed);
    case SE::hero_lose:  // a hero level lost: a slow phrase sinking to a minor chord
      return Sting({{0, 67, 1}, {1, 66, 1}, {2, 65, 1}, {3, 63, 3}, {3, 60, 3}, {3, 55, 3}},
                   0.26, 2.2, false, seed);
    default: return std::nullopt;
  }
}
