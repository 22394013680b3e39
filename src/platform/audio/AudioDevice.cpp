/*
 * Keeps one process-wide device state and plays sounds through SDL_mixer on 32 channels. Open must
 * succeed before a sound can start; the play and stop calls return quietly while the device is
 * closed. Each successful Open raises the generation, which Close leaves alone, so data prepared
 * for an earlier opening can be recognised.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

#include "platform/audio/SoundClip.h"
#include "platform/store/Log.h"

namespace plat {
namespace {

constexpr int kChannels = 32;

struct DeviceState {
  bool open = false;
  bool failureLogged = false;
  int generation = 0;
};

DeviceState& D() {
  static DeviceState d;
  return d;
}

int MixVolume(float volume) {
  if (!(volume > 0.0f)) return 0;  // also NaN
  // Rounds to the nearest mixer step from 0 to 128: 0.3 gives 38.4 + 0.5, cut to 38.
  return static_cast<int>(std::min(volume, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

bool AudioDevice::Open(int rate) {
  auto& d = D();
  if (d.open) return true;
  std::string error;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
  } else if (Mix_OpenAudio(rate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    // Undoes the successful init above, so a failed Open keeps no hold on the audio subsystem.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (!error.empty()) {
    if (!d.failureLogged) Log::Warning("Audio: no sound device (" + error + "); the game runs silent");
    d.failureLogged = true;
    return false;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kMusicChannel + 1);  // one-shots never take the music channel
  d.open = true;
  ++d.generation;
  return true;
}

void AudioDevice::Close() {
  auto& d = D();
  d.failureLogged = false;  // the next opening is a fresh attempt
  if (!d.open) return;
  // -1 halts every channel, the music's included.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  d.open = false;
}

bool AudioDevice::IsOpen() { return D().open; }
int AudioDevice::Generation() { return D().generation; }

void AudioDevice::PlayOneShot(const std::shared_ptr<SoundClip>& clip, float volume) {
  if (!IsOpen() || !clip) return;
  Mix_Chunk* chunk = clip->Chunk();
  if (!chunk) return;
  // Pick the free channel here so its volume is set before the first sample plays.
  for (int c = kMusicChannel + 1; c < kChannels; ++c) {
    // Channels 1 to 31 are tried in order, and a sound already playing is not cut off.
    if (Mix_Playing(c)) continue;
    Mix_Volume(c, MixVolume(volume));
    Mix_PlayChannel(c, chunk, 0);
    return;
  }
}

void AudioDevice::StopOneShots() {
  if (!IsOpen()) return;
  for (int c = kMusicChannel + 1; c < kChannels; ++c) Mix_HaltChannel(c);
}

}  // namespace plat
