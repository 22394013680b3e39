#pragma once
// Sound effects and background music of the game.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "platform/audio/AsyncClipLoader.h"
#include "platform/audio/MusicSource.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"
#include "platform/store/DateTime.h"
#include "foundation/BGM.h"
#include "foundation/SE.h"

/// Scene manager on "Mgrs/AudioMgr". Effects are one-shots whose clips ("Audio/SE/<name>") are
/// kept once loaded; all are loaded and made ready for the mixer from the start (their sounds
/// made on a worker thread, then one clip a frame), so later play adds no memory. Music plays
/// on one looping source and changes only when a different piece is asked for, its clip
/// ("Audio/BGM/<name>") loaded in the background. Only the piece asked for last ever starts: a
/// load that arrives after another request is cached but not played. Ball-against-ball sounds
/// are throttled to one per 3 ms. Works without a scene; only Instance() needs one, and
/// Update() drives the music loads and the effects' preparation.
class AudioMgr : public plat::Component {
 public:
  static constexpr const char* kPath = "Mgrs/AudioMgr";
  /// Minimum spacing of collision sounds, in 100-ns ticks (3 ms).
  static constexpr int64_t kColliderTicks = 30'000;

  /// The outcome of a synchronous effect load.
  struct ClipLoad {
    bool found = false;                     // the resource exists
    std::shared_ptr<plat::SoundClip> clip;  // null when it exists but is unreadable
  };
  /// Where clips come from and where one-shots go; tests replace them.
  struct Backend {
    /// Loads an effect clip on the main thread; by default from the resource store.
    std::function<ClipLoad(const std::string& path)> loadSE;
    /// Loads a music clip on a worker thread; by default SoundClip::FromResource.
    plat::AsyncClipLoader::LoadFn loadBGM;
    /// Starts a one-shot at a volume 0..1; by default on the audio device.
    std::function<void(const std::shared_ptr<plat::SoundClip>&, float)> playOneShot;
  };

  /// The scene's AudioMgr, looked up once and cached until the scene ends; nullptr when absent.
  static AudioMgr* Instance();

  /// Empty members of `backend` take the defaults.
  explicit AudioMgr(Backend backend = {});
  /// Waits for the background preparation of the effect clips.
  ~AudioMgr() override;

  /// Registers the synthesised clips, starts making the effect clips in the background (so a
  /// first play does not hold up its frame) and opens the sound device.
  void Awake() override;
  /// Takes the saved volumes; Start follows every Awake of the scene, so the profile that a
  /// manager loads in its Awake is already there.
  void Start() override;
  /// Takes finished music loads.
  void Update() override;

  /// Plays one effect at VolumeSE. A missing clip plays nothing (and is retried next time).
  void PlaySE(SE se);
  /// The same by member name ("combo_" + n); an unknown name plays nothing (logged once).
  void PlaySE(std::string_view name);
  /// Switches the music; asking for the piece already asked for keeps it playing as it is.
  void PlayBGM(BGM bgm);
  /// The same by member name; an unknown name changes nothing (logged once).
  void PlayBGM(std::string_view name);

  /// Music volume 0..1, applied to the playing music at once.
  float VolumeBGM() const { return volumeBGM; }
  void SetVolumeBGM(float volume);
  /// Music level while ducked, as a share of VolumeBGM.
  static constexpr float kDuckShare = 0.2f;
  /// Ducks the music (the game is paused) or brings it back to VolumeBGM.
  void SetDucked(bool ducked);
  bool Ducked() const { return ducked_; }
  /// Effect volume 0..1 for effects started afterwards.
  float VolumeSE() const { return volumeSE_; }
  void SetVolumeSE(float volume);
  /// The music asked for last; BGM::none at first.
  BGM ThisBGM() const { return thisBGM_; }
  /// Copies the volumes saved in the profile.
  void LoadVolumes();

  /// Takes the music loads that have finished (called by Update).
  void PollLoads();
  /// True while some music load has not arrived.
  bool IsLoadingBGM() const { return !loadingBGM_.empty(); }
  /// True while a load of `bgm` has not arrived.
  bool IsLoadingBGM(BGM bgm) const { return loadingBGM_.count(BGMName(bgm)) > 0; }
  /// The music source (clip, playing state, volume).
  const plat::MusicSource& BgmSource() const { return bgmSource; }
  /// How many times a piece was started from its beginning (debug read-out, tests).
  int MusicStarts() const { return musicStarts_; }

 private:
  // Puts `clip` on the music source and starts it from its beginning; null leaves it silent.
  void StartMusic(const std::shared_ptr<plat::SoundClip>& clip);
  // Logs a problem once per text, so repeated requests cannot flood the log.
  void WarnOnce(const std::string& text);
  // Once the worker has made the effects' sounds: takes in the next effect clip not loaded yet
  // and makes its mixer copy (one a frame, so the start does not stall).
  void PrepareNextEffect();

  Backend backend_;
  plat::MusicSource bgmSource;
  float volumeBGM = 1.0f;
  float volumeSE_ = 1.0f;
  bool ducked_ = false;
  BGM thisBGM_ = BGM::none;
  /// Effect clips by member name; null for a clip that exists but cannot be read.
  std::map<std::string, std::shared_ptr<plat::SoundClip>> seClipDict;
  /// Music clips by member name; null records a piece that has no clip.
  std::map<std::string, std::shared_ptr<plat::SoundClip>> bgmClipDict;
  plat::DateTime lastColliderTime;
  plat::AsyncClipLoader bgmLoader_;
  std::set<std::string> loadingBGM_;        // names with a load in flight
  std::optional<std::string> awaitedBGM_;  // the name whose arrival starts the music
  std::set<std::string> warned_;
  int musicStarts_ = 0;
  std::thread warmer_;  // makes the effect clips ahead of their first use
  std::atomic<bool> warmed_{false};  // the worker has made every effect's sound
  size_t prepared_ = 0;              // effect clips of the bank looked at by PrepareNextEffect
};
