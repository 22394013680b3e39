// Writes every synthesised sound of the game as a WAV file, so a person can listen to them,
// and prints each clip's length, loudness and peak.
//   soundbank <folder>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "presentation/AudioBank.h"
#include "presentation/SoundSynth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundbank <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "soundbank: cannot create %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const auto& clip : AudioBank::Clips()) {
    const auto start = std::chrono::steady_clock::now();
    auto pcm = AudioBank::Render(clip.path);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::string name = std::filesystem::path(clip.path).filename().string();
    if (!pcm || !pcm->WriteWav(folder / (name + ".wav"))) {
      ++failures;
      continue;
    }
    std::printf("%-16s %-9s %6.2f s  loudness %6.1f dB  peak %5.1f dBFS  made in %5.1f ms\n",
                name.c_str(), clip.family.c_str(), double(pcm->Frames()) / pcm->sampleRate,
                AudioBank::LoudnessDb(*pcm, clip.music), SoundSynth::PeakDb(pcm->samples), ms);
  }
  return failures ? 1 : 0;
}
