/*
 * Builds the table of synthesised clips and turns a clip's resource path into a levelled PCM
 * buffer. Register gives the resource store one generator per table entry; the generator calls
 * Render, which finds the entry, has the music or effect synthesiser make the samples, brings them
 * to the entry's loudness and then limits the peaks. The path is the key throughout, so the name
 * after its folder must parse back to the enum value it was made from.
 */
#include "presentation/AudioBank.h"

#include <cmath>

#include "platform/store/ResourceStore.h"
#include "foundation/BGM.h"
#include "presentation/EffectSynth.h"
#include "presentation/MusicSynth.h"
#include "foundation/SE.h"
#include "presentation/SoundSynth.h"

namespace {

const std::string kSEFolder = "Audio/SE/";
const std::string kBGMFolder = "Audio/BGM/";

// Family loudness (dBFS) and the spread of graded families: members sit within ±2.25 dB.
struct Family {
  const char* name;
  double levelDb;
};
constexpr Family kUi{"ui", -20}, kCue{"cue", -19}, kCushion{"cushion", -17},
    kCollide{"collide", -17}, kHit{"hit", -17}, kPocket{"inpocket", -18}, kCombo{"combo", -18},
    kCoin{"coin", -19}, kSting{"sting", -18}, kMusic{"music", -23};
constexpr double kSpreadDb = 2.25;

// `k` of `count` graded members, from softest (0) to loudest (count - 1).
double Graded(int k, int count) { return -kSpreadDb + 2 * kSpreadDb * k / (count - 1); }

AudioBank::Clip Effect(SE se, const Family& f, double offsetDb = 0) {
  return {kSEFolder + SEName(se), f.name, false, f.levelDb + offsetDb};
}

std::vector<AudioBank::Clip> MakeClips() {
  std::vector<AudioBank::Clip> clips;
  for (SE se : AllSE()) {
    const int v = static_cast<int>(se);
    if (se == SE::none) continue;
    if (IsCollideSE(se)) {
      // Loudness falls as the enum value rises: 57 gives k = 0 and -17 - 2.25 = -19.25 dB, 50
      // gives k = 7 and -14.75 dB.
      clips.push_back(Effect(se, kCollide, Graded(57 - v, 8)));  // collide_01 is the hardest
    } else if (se >= SE::hit_01 && se <= SE::hit_08) {
      clips.push_back(Effect(se, kHit, Graded(v - 60, 8)));
    } else if (se >= SE::inpocket_01 && se <= SE::inpocket_07) {
      clips.push_back(Effect(se, kPocket, Graded(v - 70, 7)));
    } else if (se >= SE::combo_1 && se <= SE::combo_6) {
      // Combos climb in even steps of 0.3 dB, not over the full spread: value 40 gives -18.75 dB,
      // 45 gives -17.25 dB.
      clips.push_back(Effect(se, kCombo, 0.3 * (v - 40) - 0.75));
    } else {
      switch (se) {
        case SE::click_button:
        case SE::popup_page: clips.push_back(Effect(se, kUi)); break;
        case SE::hitcusion: clips.push_back(Effect(se, kCushion)); break;
        case SE::bluecoin:
        case SE::redcoin:
        case SE::yellowcoin:
        case SE::getcoin: clips.push_back(Effect(se, kCoin)); break;
        case SE::more_cue_clear:
        case SE::one_cue_clear:
        case SE::allcombo:
        case SE::hero_win:
        case SE::hero_lose: clips.push_back(Effect(se, kSting)); break;
        default: clips.push_back(Effect(se, kCue)); break;  // pop-up, foul, energy, star
      }
    }
  }
  for (BGM bgm : AllBGM())
    if (bgm != BGM::none)
      clips.push_back({kBGMFolder + BGMName(bgm), kMusic.name, true, kMusic.levelDb});
  return clips;
}

const AudioBank::Clip* Find(std::string_view path) {
  for (const auto& c : AudioBank::Clips())
    if (c.path == path) return &c;
  return nullptr;
}

}  // namespace

const std::vector<AudioBank::Clip>& AudioBank::Clips() {
  // Built once, on the first call, and constant afterwards, so the pointers Find returns stay
  // valid.
  static const std::vector<Clip> clips = MakeClips();
  return clips;
}

// Effects and music use different measures, so a levelDb compares directly only with clips of the
// same kind.
double AudioBank::LoudnessDb(const plat::PcmBuffer& pcm, bool music) {
  return music ? SoundSynth::RmsDb(pcm.samples) : SoundSynth::MomentaryDb(pcm.samples);
}

std::optional<plat::PcmBuffer> AudioBank::Render(std::string_view path) {
  const Clip* clip = Find(path);
  if (!clip) return std::nullopt;
  std::optional<plat::PcmBuffer> pcm;
  if (clip->music) {
    // The parse result is used unchecked because Find has already matched the path, and MakeClips
    // built it from this folder and a member name.
    pcm = MusicSynth::Render(*ParseBGM(path.substr(kBGMFolder.size())));
  } else if (auto samples = EffectSynth::Render(*ParseSE(path.substr(kSEFolder.size())))) {
    pcm.emplace();
    pcm->samples = std::move(*samples);
    SoundSynth::TrimTail(pcm->samples);
  }
  if (!pcm) return std::nullopt;
  // The dB difference becomes an amplitude factor: a clip measured at -26 dB with a target of -20
  // dB is scaled by 10^(6/20), about 2. This comes before the limiter because the gain can lift
  // peaks over the ceiling.
  SoundSynth::Gain(pcm->samples,
                   std::pow(10.0, (clip->levelDb - LoudnessDb(*pcm, clip->music)) / 20));
  // Transients louder than the ceiling are rounded off rather than clipped. The limiter works
  // sample by sample, so a loop stays periodic.
  const double ceiling = std::pow(10.0, (kPeakCeilingDb - 0.2) / 20);
  SoundSynth::SoftLimit(pcm->samples, 0.7 * ceiling, ceiling);
  return pcm;
}

void AudioBank::Register() {
  for (const auto& c : Clips()) {
    // The generator holds its own copy of the path; a failed render gives empty bytes.
    plat::ResourceStore::RegisterGeneratedBytes(c.path, [path = c.path] {
      auto pcm = Render(path);
      return pcm ? pcm->ToWav() : plat::ResourceStore::Bytes{};
    });
  }
}
