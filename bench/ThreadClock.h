#pragma once
// Processor time of the calling thread: unlike the wall clock it does not count the time the
// thread waits for a core, so spreads measured with it stay steady on a busy machine.
#include <ctime>

/// Seconds of processor time the calling thread has used so far.
inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
