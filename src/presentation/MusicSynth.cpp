#include "presentation/MusicSynth.h"

#include <utility>
#include <vector>

#include "presentation/SoundSynth.h"

namespace {

using Biquad = SoundSynth::Biquad;
using Env = SoundSynth::Envelope;

// The room the band plays in: echo about 14 dB under the direct sound, 1.6 s to die away.
constexpr double kRoomWet = 0.5, kRoomDecay = 1.6;

struct Chord {
  int bass;                  // root, MIDI note
  int fifth;                 // the note the bass moves to in a two-note bar
  std::vector<int> walk;     // four walking-bass notes, when the piece walks
  std::vector<int> voicing;  // the piano's notes
};

enum class Style { Lounge, Walking, Arpeggio };

struct Piece {
  double bpm;
  Style style;
  std::vector<Chord> bars;  // one chord per bar of 4 beats
  std::vector<std::pair<double, int>> melody;  // (beat, MIDI note), one line over the loop
  uint32_t seed;
};

// The instruments of a piece, each on its own looping track, mixed to stereo at the end.
struct Band {
  explicit Band(double seconds, uint32_t seed)
      : pianoLeft(seconds, true, seed), pianoRight(seconds, true, seed + 1),
        bass(seconds, true, seed + 2), brushes(seconds, true, seed + 3),
        melody(seconds, true, seed + 4) {}
  SoundSynth pianoLeft, pianoRight, bass, brushes, melody;
};

// A vibraphone-like mallet note for melodies: a pure bar tone with a quick bright overtone.
void Vibe(SoundSynth& track, double t, double hz, double amp) {
  Env body;
  body.attack = 0.002;
  body.decay = 0.9;
  body.length = 2.4;
  body.release = 0.6;
  track.Partial(t, hz, amp, body);
  Env over;
  over.attack = 0.001;
  over.decay = 0.16;
  track.Partial(t, hz * 3.99, amp * 0.22, over);
  over.decay = 0.04;
  track.Partial(t, hz * 10.1, amp * 0.06, over);
}

// A chord on the piano, its notes spread over the two sides and slightly rolled.
void Comp(Band& band, double t, const Chord& c, double length, double amp) {
  for (size_t i = 0; i < c.voicing.size(); ++i) {
    SoundSynth& side = i % 2 ? band.pianoRight : band.pianoLeft;
    const double jitter = 0.004 * i + 0.003 * (1 + side.Random());
    const double vel = amp * (0.9 + 0.1 * side.Random());
    side.EPiano(t + jitter, SoundSynth::Note(c.voicing[i]), vel, length);
  }
}

// Brushes on the snare: a long swish, or a short tap.
void Swish(SoundSynth& track, double t, double amp) {
  Env e;
  e.attack = 0.05;
  e.decay = 0.12;
  track.Noise(t, amp, e, Biquad::BandPass(2600, 0.6), Biquad::LowPass(7000));
}
void Tap(SoundSynth& track, double t, double amp) {
  Env e;
  e.attack = 0.001;
  e.decay = 0.03;
  track.Noise(t, amp, e, Biquad::HighPass(5500), Biquad::LowPass(11000));
}

void Play(Band& band, const Piece& p) {
  const double beat = 60.0 / p.bpm;
  const double swing = 2.0 / 3.0;  // the swung off-beat sits at two thirds of the beat
  for (size_t b = 0; b < p.bars.size(); ++b) {
    const Chord& c = p.bars[b];
    const double t0 = 4.0 * b * beat;
    auto at = [&](double beats) { return t0 + beats * beat; };
    switch (p.style) {
      case Style::Lounge:
        Comp(band, at(0), c, 2.4 * beat, 0.20);
        Comp(band, at(2 + swing), c, 1.6 * beat, 0.13);  // rings into the next bar
        band.bass.Bass(at(0), SoundSynth::Note(c.bass), 0.55, 2.1 * beat);
        band.bass.Bass(at(2), SoundSynth::Note(c.fifth), 0.45, 2.1 * beat);
        break;
      case Style::Walking:
        Comp(band, at(swing), c, 1.2 * beat, 0.15);
        Comp(band, at(2 + swing), c, 1.5 * beat, 0.12);  // rings into the next bar
        for (int q = 0; q < 4; ++q)
          band.bass.Bass(at(q), SoundSynth::Note(c.walk[q]), q == 0 ? 0.55 : 0.45, 1.05 * beat);
        break;
      case Style::Arpeggio:
        Comp(band, at(0), c, 4.2 * beat, 0.07);
        for (int e = 0; e < 8; ++e) {
          SoundSynth& side = e % 2 ? band.pianoRight : band.pianoLeft;
          const int note = c.voicing[(e < 4 ? e : 7 - e) % c.voicing.size()] + 12;
          side.EPiano(at(0.5 * e), SoundSynth::Note(note), 0.09, 0.9 * beat);
        }
        band.bass.Bass(at(0), SoundSynth::Note(c.bass), 0.55, 4.1 * beat);
        break;
    }
    for (int q = 0; q < 4; ++q) {
      const double tq = at(q);
      if (p.style != Style::Arpeggio) {
        Tap(band.brushes, tq, q % 2 ? 0.05 : 0.07);
        if (q % 2) Tap(band.brushes, at(q + swing), 0.035);
      }
      if (q % 2) Swish(band.brushes, tq, p.style == Style::Arpeggio ? 0.045 : 0.065);
    }
  }
  for (const auto& [b, midi] : p.melody) Vibe(band.melody, b * beat, SoundSynth::Note(midi), 0.12);
}

plat::PcmBuffer Mix(Band& band) {
  struct Pan {
    const SoundSynth* track;
    float left, right;
  };
  const Pan pans[] = {{&band.pianoLeft, 0.85f, 0.45f}, {&band.pianoRight, 0.45f, 0.85f},
                      {&band.bass, 0.8f, 0.8f},        {&band.brushes, 0.5f, 0.65f},
                      {&band.melody, 0.6f, 0.7f}};
  const size_t frames = band.bass.Samples().size();
  std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
  for (const auto& p : pans) {
    const auto& s = p.track->Samples();
    for (size_t i = 0; i < frames; ++i) {
      left[i] += p.left * s[i];
      right[i] += p.right * s[i];
    }
  }
  // A small lounge: each side its own echo pattern, which widens the picture.
  SoundSynth::Reverb(left, kRoomWet, kRoomDecay, true, 0);
  SoundSynth::Reverb(right, kRoomWet, kRoomDecay, true, 23);
  plat::PcmBuffer pcm;
  pcm.channels = 2;
  pcm.samples.resize(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    pcm.samples[2 * i] = left[i];
    pcm.samples[2 * i + 1] = right[i];
  }
  return pcm;
}

// Menus: a relaxed lounge progression, two-feel bass, a slow vibraphone line.
Piece Lobby() {
  return {80,
          Style::Lounge,
          {{36, 43, {}, {52, 55, 59, 62}},   // Cmaj9
           {33, 40, {}, {55, 59, 60, 64}},   // Am9
           {38, 45, {}, {53, 57, 60, 64}},   // Dm9
           {31, 38, {}, {53, 59, 64, 69}}},  // G13
          {{0.5, 76}, {1.5, 79}, {2.667, 81}, {6, 79}, {7.667, 76}, {8.5, 77},
           {9.5, 76}, {10.667, 74}, {12.5, 74}, {13.667, 71}, {14.5, 72}},
          11};
}

// Play: a walking bass under sparse comping, quiet enough to think over.
Piece InGame() {
  return {90,
          Style::Walking,
          {{38, 45, {38, 41, 45, 48}, {53, 57, 60, 64}},   // Dm9
           {31, 38, {31, 35, 38, 41}, {53, 59, 64}},       // G13
           {36, 43, {36, 40, 43, 47}, {52, 55, 59, 62}},   // Cmaj9
           {33, 40, {33, 37, 40, 43}, {55, 61, 65}}},      // A7(b13)
          {},
          21};
}

// Replays: slow, dreamy arpeggios over long bass notes.
Piece Video() {
  return {72,
          Style::Arpeggio,
          {{41, 48, {}, {57, 60, 64, 67}},   // Fmaj9
           {40, 47, {}, {55, 59, 62, 66}},   // Em9
           {38, 45, {}, {53, 57, 60, 64}},   // Dm9
           {37, 44, {}, {53, 56, 60, 63}}},  // Dbmaj7(9)
          {{0, 81}, {4, 79}, {8, 77}, {12, 75}},
          31};
}

}  // namespace

std::optional<plat::PcmBuffer> MusicSynth::Render(BGM bgm) {
  Piece piece;
  switch (bgm) {
    case BGM::bgm_lobby: piece = Lobby(); break;
    case BGM::bgm_ingame: piece = InGame(); break;
    case BGM::bgm_video: piece = Video(); break;
    default: return std::nullopt;
  }
  // A whole number of samples per beat at these tempos keeps the bars exact.
  const double seconds = 4.0 * piece.bars.size() * 60.0 / piece.bpm;
  Band band(seconds, piece.seed);
  Play(band, piece);
  return Mix(band);
}
