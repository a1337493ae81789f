#pragma once
// Timing for the benchmarks' own summaries, which print the best of several
// runs: Google Benchmark's means follow the load of a busy machine.
#include <time.h>

#include <algorithm>
#include <chrono>

namespace bench {

inline double Millis(std::chrono::steady_clock::time_point from,
                     std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// This thread's processor time in milliseconds: on a busy machine the wall
// time includes waiting for a core, which the code measured does not cause.
inline double ThreadCpuMillis() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The shortest wall-clock time of runs calls of work, in milliseconds; cpu,
// when given, gets the shortest thread processor time, which a busy machine
// disturbs less.
template <class Work>
double BestMillis(int runs, Work&& work, double* cpu = nullptr) {
  double best = 1e30;
  double bestCpu = 1e30;
  for (int r = 0; r < runs; ++r) {
    const double c0 = cpu ? ThreadCpuMillis() : 0.0;
    const auto t0 = std::chrono::steady_clock::now();
    work();
    const auto t1 = std::chrono::steady_clock::now();
    if (cpu) bestCpu = std::min(bestCpu, ThreadCpuMillis() - c0);
    best = std::min(best, Millis(t0, t1));
  }
  if (cpu) *cpu = bestCpu;
  return best;
}

}  // namespace bench
