#include "platform/audio/SoundClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioDevice.h"
#include "platform/store/Log.h"
#include "platform/store/ResourceStore.h"

namespace plat {
namespace {
// Live clips, their WAV bytes and the bytes of their mixer chunks, for the memory read-out.
std::atomic<int64_t> liveClips, liveWav, liveMixer;
}  // namespace

std::shared_ptr<SoundClip> SoundClip::FromWav(std::vector<uint8_t> wav, std::string name) {
  // Decode once to check the data and learn its format; the decoded copy is not kept.
  SDL_AudioSpec wavFormat{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = wav.empty() ? nullptr : SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buf, &len)) {
    Log::Error("Audio: \"" + name + "\" is not a readable WAV sound: " +
               (wav.empty() ? "no data" : SDL_GetError()));
    return nullptr;
  }
  SDL_FreeWAV(buf);
  std::shared_ptr<SoundClip> clip(new SoundClip());
  clip->name_ = std::move(name);
  clip->wav_ = std::move(wav);
  liveClips += 1;
  liveWav += int64_t(clip->wav_.size());
  clip->channels_ = wavFormat.channels;
  clip->rate_ = wavFormat.freq;
  const double frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8.0 * wavFormat.channels;
  clip->length_ = wavFormat.freq > 0 && frameBytes > 0 ? len / frameBytes / wavFormat.freq : 0;
  return clip;
}

std::shared_ptr<SoundClip> SoundClip::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Audio: cannot open sound file " + file.string());
    return nullptr;
  }
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromWav(std::move(data), file.string());
}

std::shared_ptr<SoundClip> SoundClip::FromPcm(const PcmBuffer& pcm, std::string name) {
  return FromWav(pcm.ToWav(), std::move(name));
}

std::shared_ptr<SoundClip> SoundClip::FromResource(std::string_view path) {
  auto bytes = ResourceStore::LoadBytes(path, {".wav"});
  if (!bytes) return nullptr;
  return FromWav(std::move(*bytes), std::string(path));
}

SoundClip::~SoundClip() {
  if (!wav_.empty()) {
    liveClips -= 1;
    liveWav -= int64_t(wav_.size());
  }
  // Freeing a chunk also stops the channels that play it.
  if (chunk_) {
    liveMixer -= chunk_->alen;
    Mix_FreeChunk(chunk_);
  }
}

SoundClip::Live SoundClip::Alive() { return {liveClips.load(), liveWav.load(), liveMixer.load()}; }

Mix_Chunk* SoundClip::Chunk() const {
  if (!AudioDevice::IsOpen()) return nullptr;
  if (chunk_ && chunkGeneration_ == AudioDevice::Generation()) return chunk_;
  if (chunk_) {  // made for an earlier opening of the device
    liveMixer -= chunk_->alen;
    Mix_FreeChunk(chunk_);
  }
  chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav_.data(), static_cast<int>(wav_.size())), 1);
  if (chunk_) liveMixer += chunk_->alen;
  chunkGeneration_ = AudioDevice::Generation();
  if (!chunk_ && !chunkFailed_) {
    chunkFailed_ = true;
    Log::Error("Audio: the mixer cannot use \"" + name_ + "\": " + Mix_GetError());
  }
  return chunk_;
}

}  // namespace plat
