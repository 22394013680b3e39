#pragma once
// Seedable random streams that give the same numbers on every machine and compiler.
#include <cstdint>
#include <string_view>

namespace plat {

/// A PCG32 stream (64-bit state, 32-bit output) with the range mapping written out here rather
/// than left to std:: distributions, whose results differ between standard libraries.
/// Copying a stream copies its position.
class Random {
 public:
  /// A stream started from `seed`; `stream` selects one of 2^63 independent sequences.
  explicit Random(uint64_t seed = 0, uint64_t stream = 0);

  /// Restarts the stream from a seed.
  void Seed(uint64_t seed, uint64_t stream = 0);

  /// The next raw 32-bit number.
  uint32_t NextU32();
  /// An integer in [min, max): the upper bound is never drawn; returns min when max <= min.
  int Range(int min, int max);
  /// A number in [min, max], both bounds reachable; returns min when min == max.
  /// With max < min the result lies in [max, min]; an infinite or NaN bound gives min.
  float Range(float min, float max);
  double Range(double min, double max);
  /// A number in [0, 1], both ends included.
  double Value01();

  /// The process-wide default stream. Seeded by SeedGlobal (the program's --seed), otherwise
  /// from the time of first use.
  static Random& Global();
  /// Reseeds the default stream and forgets every named stream.
  static void SeedGlobal(uint64_t seed);
  /// The seed the default stream started from (log it to reproduce a run).
  static uint64_t GlobalSeed();
  /// A stream of its own for one subsystem, created on first use from the global seed and the
  /// name, so subsystems do not shift each other's numbers.
  static Random& Named(std::string_view name);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

}  // namespace plat
