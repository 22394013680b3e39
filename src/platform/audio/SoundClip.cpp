#include "platform/audio/SoundClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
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

void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A 16-bit WAV image of `len` bytes of samples in the mixer's format (rate, format, channels).
std::vector<uint8_t> WavOf(const Uint8* data, Uint32 len, int rate, Uint16 format, int channels) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, Uint8(channels), rate, AUDIO_S16LSB, Uint8(channels), rate) < 0)
    return {};
  std::vector<uint8_t> samples(size_t(len) * size_t(std::max(cvt.len_mult, 1)));
  std::copy(data, data + len, samples.begin());
  cvt.buf = samples.data();
  cvt.len = int(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return {};
  const uint32_t bytes = cvt.needed ? uint32_t(cvt.len_cvt) : len;
  std::vector<uint8_t> wav;
  wav.reserve(44 + bytes);
  for (char c : std::string("RIFF")) wav.push_back(uint8_t(c));
  Put(wav, 36 + bytes, 4);
  for (char c : std::string("WAVEfmt ")) wav.push_back(uint8_t(c));
  Put(wav, 16, 4);
  Put(wav, 1, 2);  // integer samples
  Put(wav, uint32_t(channels), 2);
  Put(wav, uint32_t(rate), 4);
  Put(wav, uint32_t(rate * channels * 2), 4);
  Put(wav, uint32_t(channels * 2), 2);
  Put(wav, 16, 2);
  for (char c : std::string("data")) wav.push_back(uint8_t(c));
  Put(wav, bytes, 4);
  wav.insert(wav.end(), samples.begin(), samples.begin() + bytes);
  return wav;
}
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
  auto bytes = ResourceStore::TakeBytes(path, {".wav"});  // the clip keeps the sound
  if (!bytes) return nullptr;
  return FromWav(std::move(*bytes), std::string(path));
}

SoundClip::~SoundClip() {
  liveClips -= 1;
  DropWav();
  // Freeing a chunk also stops the channels that play it.
  if (chunk_) {
    liveMixer -= chunk_->alen;
    Mix_FreeChunk(chunk_);
  }
}

SoundClip::Live SoundClip::Alive() { return {liveClips.load(), liveWav.load(), liveMixer.load()}; }

void SoundClip::DropWav() const {
  liveWav -= int64_t(wav_.size());
  std::vector<uint8_t>().swap(wav_);
}

Mix_Chunk* SoundClip::Chunk() const {
  if (!AudioDevice::IsOpen()) return nullptr;
  if (chunk_ && chunkGeneration_ == AudioDevice::Generation()) return chunk_;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (chunk_) {  // made for an earlier opening of the device
    chunkGeneration_ = AudioDevice::Generation();
    if (rate == chunkRate_ && format == chunkFormat_ && channels == chunkChannels_) return chunk_;
    // Another format: the sound lives only in the old mixer copy, so its WAV is made from it.
    wav_ = WavOf(chunk_->abuf, chunk_->alen, chunkRate_, chunkFormat_, chunkChannels_);
    liveWav += int64_t(wav_.size());
    liveMixer -= chunk_->alen;
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
  }
  if (!wav_.empty())
    chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav_.data(), static_cast<int>(wav_.size())), 1);
  if (chunk_) {
    liveMixer += chunk_->alen;
    chunkRate_ = rate;
    chunkFormat_ = format;
    chunkChannels_ = channels;
    DropWav();  // the mixer's copy is the sound from now on
  }
  chunkGeneration_ = AudioDevice::Generation();
  if (!chunk_ && !chunkFailed_) {
    chunkFailed_ = true;
    Log::Error("Audio: the mixer cannot use \"" + name_ + "\": " + Mix_GetError());
  }
  return chunk_;
}

}  // namespace plat
