/*
 * Encodes float samples as a 16-bit PCM WAV image in memory, which WriteWav then puts in a file.
 * The header is written field by field, low byte first, with the sizes worked out before any
 * sample is added.
 */
#include "platform/audio/PcmBuffer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/store/Log.h"

namespace plat {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<uint8_t> PcmBuffer::ToWav() const {
  if (channels <= 0 || sampleRate <= 0) return {};
  const uint32_t frames = static_cast<uint32_t>(Frames());
  // Two bytes per sample, whole frames only: 5 stereo samples make 2 frames and 8 bytes, and the
  // fifth is left out.
  const uint32_t dataBytes = frames * channels * 2;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // This size counts what follows the first 8 bytes: 44 header bytes less 8, plus the samples.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // integer PCM
  Put16(out, channels);
  Put32(out, sampleRate);
  Put32(out, sampleRate * channels * 2);
  Put16(out, channels * 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (size_t i = 0; i < size_t(frames) * channels; ++i) {
    // NaN is replaced first, since lround has no defined result for it.
    float s = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
  }
  return out;
}

bool PcmBuffer::WriteWav(const std::filesystem::path& file) const {
  const auto wav = ToWav();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  // Closing flushes the last bytes, so a late write error still shows in the test of the stream
  // below.
  out.close();
  if (wav.empty() || !out) {
    Log::Error("Audio: cannot write WAV file " + file.string());
    return false;
  }
  return true;
}

}  // namespace plat
