#pragma once
// Sound made by code: float samples, and their WAV form.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace plat {

/// Interleaved float samples in [-1, 1] (values outside are clipped, NaN becomes 0, when encoded).
struct PcmBuffer {
  static constexpr int kDefaultRate = 44'100;

  std::vector<float> samples;
  int channels = 1;
  int sampleRate = kDefaultRate;

  /// Number of sample frames (one sample per channel).
  size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
  /// The buffer as a 16-bit PCM WAV file image; empty when channels or rate are not positive.
  std::vector<uint8_t> ToWav() const;
  /// Writes ToWav() to a file; false (logged) when it cannot be written.
  bool WriteWav(const std::filesystem::path& file) const;
};

}  // namespace plat
