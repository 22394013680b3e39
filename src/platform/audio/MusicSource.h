#pragma once
// The looping background music player.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AsyncClipLoader.h"
#include "platform/audio/SoundClip.h"

namespace plat {

/// Plays one clip in a seamless loop on the mixer's music channel, with volume, pause and
/// asynchronous loading. Only the newest load request can take effect: a load that finishes
/// after a later request (or after SetClip) is dropped, so late loads never play the wrong
/// music. Without an audio device the state is kept and nothing sounds. Use one at a time,
/// from the main thread.
class MusicSource {
 public:
  explicit MusicSource(AsyncClipLoader::LoadFn load = {});
  ~MusicSource();
  MusicSource(const MusicSource&) = delete;
  MusicSource& operator=(const MusicSource&) = delete;

  /// Replaces the clip (stopping playback) and cancels any pending load.
  void SetClip(std::shared_ptr<SoundClip> clip);
  const std::shared_ptr<SoundClip>& Clip() const { return clip_; }

  /// Starts loading `path` from the resource store; when it arrives through Poll() and no later
  /// request was made, it becomes the clip and, with `playWhenLoaded`, starts playing. The
  /// current music keeps playing meanwhile. Returns the request token.
  uint64_t LoadAsync(const std::string& path, bool playWhenLoaded = true);
  /// Call once a frame: takes finished loads. True when the awaited clip was installed.
  bool Poll();
  /// True while the newest load request has not arrived.
  bool IsLoading() const { return awaited_ != 0; }
  /// Load requests (superseded ones too) whose result Poll has not taken yet.
  size_t PendingLoads() const { return loader_.Pending(); }

  /// Plays the clip from its start, looping.
  void Play();
  void Stop();
  void Pause();
  void Resume();
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return playing_ && paused_; }

  /// Volume 0..1 (clamped), applied at once.
  void SetVolume(float volume);
  float Volume() const { return volume_; }

 private:
  AsyncClipLoader loader_;
  std::shared_ptr<SoundClip> clip_;
  uint64_t awaited_ = 0;  // token of the load that may still take effect; 0: none
  bool playWhenLoaded_ = false;
  bool playing_ = false, paused_ = false;
  float volume_ = 1.0f;
};

}  // namespace plat
