#pragma once
// Timing for the benchmarks' own summaries, which print the best of several
// runs: Google Benchmark's means follow the load of a busy machine.
#include <time.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The floor of the CAD imports: every line split into words at blanks, tabs
// and carriage returns, as the readers' word splitting does at least. Returns
// the number of words; words holds the last line's.
inline std::size_t SplitLinesIntoWords(const std::string& bytes,
                                       std::vector<std::string_view>& words) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    words.clear();
    std::size_t i = pos;
    while (i < end) {
      while (i < end && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r')) ++i;
      const std::size_t start = i;
      while (i < end && bytes[i] != ' ' && bytes[i] != '\t' && bytes[i] != '\r') ++i;
      if (i > start) words.emplace_back(bytes.data() + start, i - start);
    }
    count += words.size();
    pos = end + 1;
  }
  return count;
}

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

// The value below which a share p (0 to 1) of the samples lie; 0 for none.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The window benchmarks' surroundings, set before the QApplication is made:
// settings kept in dir (which must outlive the application), so the user's
// are neither read nor changed; and unless the caller chose a platform, Qt's
// offscreen platform with one 1920 x 1080 screen, so that a maximised main
// window's image is nearly that.
inline void UseWindowBenchSurroundings(const QTemporaryDir& dir) {
  qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
  const QString config = dir.filePath("fhd.json");
  QFile file(config);
  if (file.open(QIODevice::WriteOnly))
    file.write(R"({ "screens": [ { "name": "fhd", "x": 0, "y": 0, "width": 1920,
        "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
}

// Drawings of a warmed-up picture in a function of their own, for an
// instruction count that leaves out setup and the caches' first filling:
// valgrind --tool=callgrind --toggle-collect='*ProfiledDraws*'.
template <class Picture>
[[gnu::noinline]] void ProfiledDraws(Picture& picture, int runs) {
  for (int i = 0; i < runs; ++i) picture.Draw();
}

// KERROW_BENCH_PROFILE="RATIO LABELS" (e.g. "2 1"): only a picture made as
// Picture(labels, ratio), drawn once and then four times to profile; false
// when the variable is not set.
template <class Picture>
bool Profile() {
  if (!qEnvironmentVariableIsSet("KERROW_BENCH_PROFILE")) return false;
  const QStringList args = qEnvironmentVariable("KERROW_BENCH_PROFILE").split(' ');
  Picture picture(args.value(1) != "0", args.value(0, "2").toDouble());
  picture.Draw();
  ProfiledDraws(picture, 4);
  return true;
}

}  // namespace bench
