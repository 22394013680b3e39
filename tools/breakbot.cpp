// breakbot: fires thousands of random full-power shots on the table and checks that the
// physics stays sound: no two balls closer than two radii minus the allowed overlap, no ball
// off the cloth unless pocketed, every value finite, every shot at rest in bounded time.
//
//   breakbot [--shots N] [--seed FIRST] [--balls K] [--seconds S] [--fixed]
//
// Each shot is numbered by its seed (printed on failure) and can be replayed alone with
// --seed SEED --shots 1. By default the table is stepped one sub-step at a time so that every
// sub-step is checked; --fixed steps whole fixed steps as the game does and checks after each.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "devtools/IntegrityShot.h"

int main(int argc, char** argv) {
  int shots = 2000, count = 8;
  uint32_t first = 1;
  double seconds = 60;
  bool fixedSteps = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "breakbot: %s needs a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--shots") shots = std::atoi(next("--shots"));
    else if (a == "--seed") first = uint32_t(std::strtoul(next("--seed"), nullptr, 10));
    else if (a == "--balls") count = std::atoi(next("--balls"));
    else if (a == "--seconds") seconds = std::atof(next("--seconds"));
    else if (a == "--fixed") fixedSteps = true;
    else {
      std::fprintf(stderr,
                   "usage: breakbot [--shots N] [--seed FIRST] [--balls K] [--seconds S] "
                   "[--fixed]\n");
      return 2;
    }
  }
  if (shots < 1 || count < 1 || count > 40 || !(seconds > 0)) {
    std::fprintf(stderr, "breakbot: need shots >= 1, 1 <= balls <= 40, seconds > 0\n");
    return 2;
  }
  int failures = 0;
  double closest = 1e9, deepest = 0, slowest = 0;
  long pocketed = 0;
  for (int k = 0; k < shots; ++k) {
    uint32_t seed = first + uint32_t(k);
    IntegrityShot::Result r = IntegrityShot::Run(seed, count, seconds, fixedSteps);
    if (!r.problem.empty()) {
      ++failures;
      std::printf("seed %u: %s\n", seed, r.problem.c_str());
      continue;
    }
    closest = std::min(closest, r.closest);
    deepest = std::max(deepest, r.deepest);
    slowest = std::max(slowest, r.rest);
    pocketed += r.pocketed;
  }
  std::printf("%d shots (seeds %u..%u, %d balls, %s): %d failed; closest %.4f, deepest %.4f, "
              "slowest rest %.2f s, %ld balls pocketed\n",
              shots, first, first + uint32_t(shots - 1), count,
              fixedSteps ? "checked per fixed step" : "checked per sub-step", failures, closest,
              deepest, slowest, pocketed);
  return failures ? 1 : 0;
}
