// soak: the bot plays the shipped levels one after another in one process for a set time and
// prints the process's memory as it goes, to show that nothing grows without bound.
//
//   soak [--minutes M] [--tries T]
//
// Every level of each kind is played in turn (and then again from the first), each by the
// bot with T tries per shot. A line per level gives the shots fired so far and the resident
// memory; the last line the totals and the memory at the start and at the end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "devtools/AutoPlay.h"
#include "leveldata/CheckpointType.h"
#include "leveldata/LevelReader.h"
#include "platform/core/ArgReader.h"
#include "platform/store/Log.h"

namespace {

/// Resident memory of this process in MiB.
double ResidentMiB() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  double minutes = 5;
  int tries = 8;
  for (plat::ArgReader in({argv + 1, argv + argc}); in.Next();) {
    std::optional<int> v;
    if (in.name == "--minutes" && in.TakeValue() && (v = plat::ArgReader::Whole(in.value, 1, 10'000)))
      minutes = *v;
    else if (in.name == "--tries" && in.TakeValue() && (v = plat::ArgReader::Whole(in.value, 1, 1000)))
      tries = *v;
    else {
      std::fprintf(stderr, "usage: soak [--minutes M] [--tries T]\n");
      return 2;
    }
  }
  plat::Log::SetEcho(false);
  // The bot's own lines go nowhere; the soak prints its own.
  std::FILE* report = fdopen(dup(fileno(stdout)), "w");
  if (!std::freopen("/dev/null", "w", stdout)) return 1;

  const double startMiB = ResidentMiB();
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  int64_t shotsBefore = AutoPlay::ShotsFired();
  int levels = 0, wins = 0;
  double firstMiB = 0;  // after the first level, once fonts, art and sound are made
  std::fprintf(report, "soak: start, resident %.1f MiB\n", startMiB);
  while (elapsed() < minutes * 60) {
    for (CheckpointType kind : {CheckpointType::Normal, CheckpointType::Hero}) {
      for (int id = 1; id <= LevelReader::Count(kind) && elapsed() < minutes * 60; ++id) {
        AutoPlay::Options o;
        o.level = id;
        o.kind = int(kind);
        o.tries = tries;
        o.seed = uint64_t(levels + 1);
        o.maxSeconds = minutes * 60 - elapsed() + 1;
        wins += AutoPlay::Run(o) == 0;
        if (++levels == 1) firstMiB = ResidentMiB();
        std::fprintf(report, "soak: %6.0f s  %s level %2d  %7lld shots  resident %.1f MiB\n",
                     elapsed(), kind == CheckpointType::Hero ? "hero  " : "normal", id,
                     (long long)(AutoPlay::ShotsFired() - shotsBefore), ResidentMiB());
        std::fflush(report);
      }
    }
  }
  std::fprintf(report,
               "soak: %.0f s, %d levels played (%d won), %lld shots fired, resident %.1f MiB "
               "before the first level, %.1f MiB after it, %.1f MiB at the end\n",
               elapsed(), levels, wins, (long long)(AutoPlay::ShotsFired() - shotsBefore),
               startMiB, firstMiB, ResidentMiB());
  return 0;
}
