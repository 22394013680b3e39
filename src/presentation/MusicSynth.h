#pragma once
// Recipes of the game's music loops.
#include <optional>

#include "platform/audio/PcmBuffer.h"
#include "foundation/BGM.h"

/// Makes one loop of a piece of music: stereo, 44.1 kHz, a whole number of bars. Every note
/// that rings past the end of the loop is wrapped round to its start, so the waveform is
/// periodic over the loop and it repeats without a seam. Levels are set afterwards by AudioBank.
class MusicSynth {
 public:
  /// One loop of `bgm`; nullopt for BGM::none and values without a member.
  static std::optional<plat::PcmBuffer> Render(BGM bgm);
};
