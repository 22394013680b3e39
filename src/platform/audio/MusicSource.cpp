/*
 * Drives the looping music on one mixer channel and keeps its own playing, paused and volume
 * state, which changes even while no device is open. LoadAsync hands the work to the loader and
 * remembers the newest token; Poll installs the clip whose token matches, through SetClip and
 * then, if asked for, Play. Opening a device later starts nothing by itself: Play must be called
 * again.
 */
#include "platform/audio/MusicSource.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/store/Log.h"

namespace plat {
namespace {
constexpr int kChannel = AudioDevice::kMusicChannel;
}  // namespace

MusicSource::MusicSource(AsyncClipLoader::LoadFn load) : loader_(std::move(load)) {}

MusicSource::~MusicSource() { Stop(); }

void MusicSource::SetClip(std::shared_ptr<SoundClip> clip) {
  Stop();
  clip_ = std::move(clip);
  // Zero matches no token, as tokens start at 1, so a load still running is dropped when it
  // arrives.
  awaited_ = 0;
}

uint64_t MusicSource::LoadAsync(const std::string& path, bool playWhenLoaded) {
  awaited_ = loader_.Request(path);
  playWhenLoaded_ = playWhenLoaded;
  return awaited_;
}

bool MusicSource::Poll() {
  bool installed = false;
  for (auto& r : loader_.Poll()) {
    if (r.token != awaited_) continue;  // superseded by a later request
    // Cleared before the clip is tested, so a failed load also ends IsLoading.
    awaited_ = 0;
    if (!r.clip) {
      Log::Warning("Audio: music \"" + r.path + "\" could not be loaded; the current music stays");
      continue;
    }
    SetClip(std::move(r.clip));
    if (playWhenLoaded_) Play();
    installed = true;
  }
  return installed;
}

void MusicSource::Play() {
  if (!clip_) return;
  playing_ = true;
  paused_ = false;
  if (!AudioDevice::IsOpen()) return;
  Mix_Chunk* chunk = clip_->Chunk();
  if (!chunk) return;
  Mix_HaltChannel(kChannel);
  Mix_Volume(kChannel, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
  // loops = -1: the mixer wraps to the start inside its buffer, so the loop has no gap.
  Mix_PlayChannel(kChannel, chunk, -1);
}

void MusicSource::Stop() {
  playing_ = paused_ = false;
  if (AudioDevice::IsOpen()) Mix_HaltChannel(kChannel);
}

void MusicSource::Pause() {
  if (!playing_) return;
  paused_ = true;
  if (AudioDevice::IsOpen()) Mix_Pause(kChannel);
}

void MusicSource::Resume() {
  if (!playing_) return;
  paused_ = false;
  if (AudioDevice::IsOpen()) Mix_Resume(kChannel);
}

void MusicSource::SetVolume(float volume) {
  // NaN fails the comparison and becomes 0.
  volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
  if (AudioDevice::IsOpen()) Mix_Volume(kChannel, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace plat
