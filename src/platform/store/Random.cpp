#include "platform/store/Random.h"

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/store/GameContext.h"

namespace plat {
namespace {

constexpr uint64_t kMultiplier = 6'364'136'223'846'793'005ULL;

// FNV-1a: a stable hash of a stream name (std::hash differs between libraries).
uint64_t HashName(std::string_view name) {
  uint64_t h = 14'695'981'039'346'656'037ULL;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1'099'511'628'211ULL;
  }
  return h;
}

struct GlobalState {
  bool seeded = false;
  uint64_t seed = 0;
  Random stream;
  std::map<std::string, std::unique_ptr<Random>, std::less<>> named;

  void EnsureSeeded() {
    if (seeded) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Reseed(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  }
  void Reseed(uint64_t s) {
    seeded = true;
    seed = s;
    stream.Seed(s);
    named.clear();
  }
};

// The running game's streams.
GlobalState& State() { return GameContext::Current().Get<GlobalState>(); }

}  // namespace

Random::Random(uint64_t seed, uint64_t stream) { Seed(seed, stream); }

void Random::Seed(uint64_t seed, uint64_t stream) {
  // The reference PCG32 seeding procedure.
  state_ = 0;
  inc_ = (stream << 1) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + inc_;
  const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const uint32_t rot = static_cast<uint32_t>(old >> 59);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Reject the few values that would make the low residues more likely than the others.
  const uint32_t threshold = static_cast<uint32_t>(-span) % span;
  uint32_t r;
  do r = NextU32();
  while (r < threshold);
  return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

double Random::Value01() {
  // 53 random bits over 2^53 - 1, so both 0 and 1 can come out.
  const uint64_t hi = NextU32(), lo = NextU32();
  const uint64_t bits = ((hi << 32) | lo) >> 11;
  return static_cast<double>(bits) / 9'007'199'254'740'991.0;
}

double Random::Range(double min, double max) {
  if (min == max || !std::isfinite(min) || !std::isfinite(max)) return min;
  const double u = Value01();
  if (u == 1.0) return max;
  double v = min + (max - min) * u;
  if (!std::isfinite(v)) v = min * (1.0 - u) + max * u;  // the span itself overflowed
  // Rounding must not step outside the bounds.
  const double lo = min < max ? min : max, hi = min < max ? max : min;
  return v < lo ? lo : (v > hi ? hi : v);
}

float Random::Range(float min, float max) {
  if (min == max || !std::isfinite(min) || !std::isfinite(max)) return min;
  // 24 random bits over 2^24 - 1: a float's worth of precision, both ends reachable.
  const double u = static_cast<double>(NextU32() >> 8) / 16'777'215.0;
  if (u == 1.0) return max;
  const float v = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * u);
  const float lo = min < max ? min : max, hi = min < max ? max : min;
  return v < lo ? lo : (v > hi ? hi : v);
}

Random& Random::Global() {
  auto& g = State();
  g.EnsureSeeded();
  return g.stream;
}

void Random::SeedGlobal(uint64_t seed) { State().Reseed(seed); }

uint64_t Random::GlobalSeed() {
  auto& g = State();
  g.EnsureSeeded();
  return g.seed;
}

Random& Random::Named(std::string_view name) {
  auto& g = State();
  g.EnsureSeeded();
  auto it = g.named.find(name);
  if (it == g.named.end()) {
    const uint64_t h = HashName(name);
    it = g.named.emplace(std::string(name), std::make_unique<Random>(g.seed ^ h, h)).first;
  }
  return *it->second;
}

}  // namespace plat
