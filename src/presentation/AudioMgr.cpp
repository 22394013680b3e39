#include "presentation/AudioMgr.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/core/SceneCached.h"
#include "platform/store/Clock.h"
#include "platform/store/Log.h"
#include "platform/store/ResourceStore.h"
#include "presentation/AudioBank.h"
#include "progress/UserDataMgr.h"

namespace {

const std::string kSEFolder = "Audio/SE/";
const std::string kBGMFolder = "Audio/BGM/";

AudioMgr::ClipLoad LoadSEFromStore(const std::string& path) {
  auto bytes = plat::ResourceStore::TakeBytes(path, {".wav"});  // the clip keeps the sound
  if (!bytes) return {};
  return {true, plat::SoundClip::FromWav(std::move(*bytes), path)};
}

AudioMgr::Backend WithDefaults(AudioMgr::Backend b) {
  if (!b.loadSE) b.loadSE = LoadSEFromStore;
  if (!b.loadBGM) b.loadBGM = [](const std::string& p) { return plat::SoundClip::FromResource(p); };
  if (!b.playOneShot) b.playOneShot = [](const std::shared_ptr<plat::SoundClip>& clip, float v) {
    plat::AudioDevice::PlayOneShot(clip, v);
  };
  return b;
}

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0

}  // namespace

AudioMgr* AudioMgr::Instance() {
  static plat::SceneCached<AudioMgr> cache(kPath);
  return cache.Get();
}

AudioMgr::AudioMgr(Backend backend)
    : backend_(WithDefaults(std::move(backend))), bgmLoader_(backend_.loadBGM) {
  bgmSource.SetVolume(volumeBGM);
}

AudioMgr::~AudioMgr() {
  if (warmer_.joinable()) warmer_.join();
}

void AudioMgr::Awake() {
  AudioBank::Register();
  // The store keeps what a generator made, so the main thread's first load finds it ready.
  if (!warmer_.joinable()) {
    warmer_ = std::thread([this] {
      for (const auto& c : AudioBank::Clips())
        if (!c.music) plat::ResourceStore::LoadBytes(c.path, {".wav"});
      warmed_ = true;
    });
  }
  plat::AudioDevice::Open();
}

void AudioMgr::Start() { LoadVolumes(); }

void AudioMgr::Update() {
  PollLoads();
  PrepareNextEffect();
}

void AudioMgr::PrepareNextEffect() {
  const auto& bank = AudioBank::Clips();
  if (!warmed_ || !plat::AudioDevice::IsOpen()) return;
  for (; prepared_ < bank.size(); ++prepared_) {
    const auto& c = bank[prepared_];
    if (c.music || c.path.rfind(kSEFolder, 0) != 0) continue;
    const std::string key = c.path.substr(kSEFolder.size());
    if (seClipDict.count(key)) {  // loaded before the worker made it: its copy is not needed
      plat::ResourceStore::ForgetBytes(c.path);
      continue;
    }
    ClipLoad load = backend_.loadSE(c.path);
    if (!load.found) continue;  // PlaySE tells of a missing clip when it is asked for
    seClipDict.emplace(key, load.clip);
    if (load.clip) load.clip->Prepare();
    ++prepared_;
    return;
  }
}

void AudioMgr::LoadVolumes() {
  SetVolumeBGM(static_cast<float>(UserDataMgr::UserData().VolumeBGM));
  SetVolumeSE(static_cast<float>(UserDataMgr::UserData().VolumeSE));
}

void AudioMgr::SetVolumeBGM(float volume) {
  volumeBGM = Clamp01(volume);
  bgmSource.SetVolume(ducked_ ? volumeBGM * kDuckShare : volumeBGM);
}

void AudioMgr::SetDucked(bool ducked) {
  ducked_ = ducked;
  SetVolumeBGM(volumeBGM);
}

void AudioMgr::SetVolumeSE(float volume) { volumeSE_ = Clamp01(volume); }

void AudioMgr::PlaySE(SE se) {
  if (IsCollideSE(se)) {
    // One time stamp for all collision sounds; a clock set back restarts the window.
    const plat::DateTime now = plat::Clock::Now();
    const int64_t since = now.Ticks() - lastColliderTime.Ticks();
    if (since >= 0 && since < kColliderTicks) return;
    lastColliderTime = now;
  }
  const std::string key = SEName(se);
  std::shared_ptr<plat::SoundClip> clip;
  if (auto it = seClipDict.find(key); it != seClipDict.end()) {
    clip = it->second;
  } else {
    ClipLoad load = backend_.loadSE(kSEFolder + key);
    if (!load.found) {
      // Not cached: the next request looks again. `none` is asked for on purpose.
      if (se != SE::none) WarnOnce("Audio: no sound clip \"" + kSEFolder + key + "\"");
      return;
    }
    clip = load.clip;  // an unreadable clip (logged by the loader) is remembered as null
    seClipDict.emplace(key, clip);
  }
  if (clip) backend_.playOneShot(clip, volumeSE_);
}

void AudioMgr::PlaySE(std::string_view name) {
  if (auto se = ParseSE(name)) return PlaySE(*se);
  WarnOnce("Audio: unknown sound effect name \"" + std::string(name) + "\"");
}

void AudioMgr::PlayBGM(BGM bgm) {
  const std::string key = BGMName(bgm);
  plat::Log::Info("播放BGM：" + key);
  if (bgm == thisBGM_) return;
  thisBGM_ = bgm;
  if (auto it = bgmClipDict.find(key); it != bgmClipDict.end()) {
    awaitedBGM_.reset();
    StartMusic(it->second);
    return;
  }
  // The current music keeps playing until the clip arrives; a load already running for this
  // name is awaited instead of starting a second one.
  awaitedBGM_ = key;
  if (loadingBGM_.insert(key).second) bgmLoader_.Request(kBGMFolder + key);
}

void AudioMgr::PlayBGM(std::string_view name) {
  if (auto bgm = ParseBGM(name)) return PlayBGM(*bgm);
  WarnOnce("Audio: unknown music name \"" + std::string(name) + "\"");
}

void AudioMgr::PollLoads() {
  for (auto& r : bgmLoader_.Poll()) {
    const std::string key = r.path.substr(kBGMFolder.size());
    loadingBGM_.erase(key);
    const auto& clip = bgmClipDict.emplace(key, std::move(r.clip)).first->second;
    if (!clip && key != BGMName(BGM::none))
      WarnOnce("Audio: no music clip \"" + r.path + "\"; the music stays silent");
    // Only the piece asked for last may start: an earlier request arriving late is kept for
    // later but not played.
    if (awaitedBGM_ == key) {
      awaitedBGM_.reset();
      StartMusic(clip);
    }
  }
}

void AudioMgr::StartMusic(const std::shared_ptr<plat::SoundClip>& clip) {
  bgmSource.SetClip(clip);
  bgmSource.Play();
  ++musicStarts_;
}

void AudioMgr::WarnOnce(const std::string& text) {
  if (warned_.insert(text).second) plat::Log::Warning(text);
}
