#pragma once
// The sound output: opens the mixer and plays one-shot sounds.
#include <memory>

namespace plat {

class SoundClip;

/// The process's audio output through SDL_mixer. When no device can be opened this is logged
/// once and every call does nothing. Channel 0 is kept for music (MusicSource). Main thread only.
class AudioDevice {
 public:
  /// Opens the device (stereo, `rate` samples a second: the game's 44.1 kHz unless a test asks
  /// for another); true when open. Calling it again while open is harmless.
  static bool Open(int rate = 44'100);
  /// Closes the device; a later Open that fails is logged again.
  static void Close();
  static bool IsOpen();
  /// Counts successful openings, so clips can tell that their mixer data is out of date.
  static int Generation();

  /// Starts `clip` once on a free channel at `volume` (0..1). Does nothing without a device,
  /// for a null clip, or when every channel is busy.
  static void PlayOneShot(const std::shared_ptr<SoundClip>& clip, float volume = 1.0f);
  /// Stops every one-shot sound (music keeps playing).
  static void StopOneShots();

  /// The mixer channel reserved for music.
  static constexpr int kMusicChannel = 0;
};

}  // namespace plat
