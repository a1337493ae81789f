// QImageCanvas on a 1920 x 1080 image: the board pictures' workloads through
// the plain QPainter path and the fast paths. Google Benchmark figures for
// each, then a summary (minimum of several runs) with the ratio.
//   bench_canvas                       everything
//   bench_canvas --summary-only        just the summary table
//   bench_canvas --no-summary          just Google Benchmark's figures
//   bench_canvas --once WORK [plain]   one warm-up, then one run of WORK in
//                                      MeasuredRun, for an instruction count
//                                      that machine load does not change:
//     valgrind --tool=callgrind --collect-atstart=no
//       --toggle-collect='*MeasuredRun*' bench_canvas --once glyphs
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "canvas/qimage_canvas.h"

namespace {

using canvas::QImageCanvas;
namespace colors = platform::colors;

constexpr int kW = 1920, kH = 1080;

struct Scene {
  std::vector<canvas::Point> glyphs;  // 50 000 glyph centres
  std::vector<canvas::Point> rects;   // 10 000 rectangle corners
  std::vector<canvas::Point> textAt;  // 10 000 text positions
  std::vector<std::string> texts;
};

const Scene& TheScene() {
  static const Scene scene = [] {
    Scene s;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1);
    for (int i = 0; i < 50000; ++i) s.glyphs.push_back({x(rng), y(rng)});
    for (int i = 0; i < 10000; ++i) s.rects.push_back({x(rng), y(rng)});
    for (int i = 0; i < 10000; ++i) {
      s.textAt.push_back({x(rng), y(rng)});
      // Nail numbers and part names, as the pictures label them; a board has
      // a few thousand different ones.
      s.texts.push_back(i % 2 ? std::to_string(i % 4096) : "U" + std::to_string(i % 1500));
    }
    return s;
  }();
  return scene;
}

void Glyphs(QImageCanvas& c) {
  c.pen.Width = 1;
  c.brush.Color = colors::Black;
  int i = 0;
  for (const canvas::Point& p : TheScene().glyphs) {
    c.pen.Color = (++i & 3) ? colors::Yellow : colors::Fuchsia;
    c.Ellipse(p.X - 3, p.Y - 3, p.X + 3, p.Y + 3);
  }
}

void Rects(QImageCanvas& c) {
  c.pen.Width = 1;
  c.pen.Color = colors::Teal;
  c.brush.Color = colors::Black;
  for (const canvas::Point& p : TheScene().rects) c.Rectangle(p.X, p.Y, p.X + 20, p.Y + 12);
}

void Texts(QImageCanvas& c) {
  c.font.Size = 8;
  c.font.Color = colors::Lime;
  c.brush.Color = colors::Black;
  const Scene& s = TheScene();
  for (std::size_t i = 0; i < s.texts.size(); ++i)
    c.TextOut(s.textAt[i].X, s.textAt[i].Y, s.texts[i]);
}

void Board(QImageCanvas& c) {
  c.brush.Color = colors::Black;
  c.pen.Color = colors::Black;
  c.Rectangle(0, 0, kW, kH);  // ClearImage
  Rects(c);
  Glyphs(c);
  Texts(c);
}

using Work = void (*)(QImageCanvas&);
struct Workload {
  const char* name;
  Work work;
  const char* what;
};
const Workload kWorkloads[] = {
    {"glyphs", Glyphs, "50 000 ellipses 6 x 6"},
    {"rects", Rects, "10 000 rectangles 20 x 12"},
    {"texts", Texts, "10 000 short texts, 8 pt"},
    {"board", Board, "clear + all three"},
};

double RunMs(QImageCanvas& c, Work work) {
  auto start = std::chrono::steady_clock::now();
  work(c);
  c.Flush();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void BM_Canvas(benchmark::State& state, Work work, bool fast) {
  QImageCanvas c(kW, kH);
  c.SetFastPaths(fast);
  work(c);  // warm the caches, as every drawing after the first finds them
  for (auto _ : state) {
    work(c);
    c.Flush();
    benchmark::DoNotOptimize(c.Image().constBits());
  }
}

// Kept out of line so that callgrind can collect exactly this call.
__attribute__((noinline)) void MeasuredRun(QImageCanvas& c, Work work) {
  work(c);
  c.Flush();
}

int RunOnce(const char* name, bool fast) {
  for (const Workload& w : kWorkloads) {
    if (std::strcmp(w.name, name) != 0) continue;
    QImageCanvas c(kW, kH);
    c.SetFastPaths(fast);
    w.work(c);
    MeasuredRun(c, w.work);
    std::printf("%s %s: one run done\n", fast ? "fast" : "plain", w.name);
    return 0;
  }
  std::fprintf(stderr, "unknown work %s\n", name);
  return 2;
}

void PrintSummary() {
  std::printf("\nQImageCanvas on %d x %d, minimum of 9 runs after one warm-up run\n", kW, kH);
  std::printf("%-8s %-28s %10s %10s %8s\n", "work", "", "plain ms", "fast ms", "ratio");
  for (const Workload& w : kWorkloads) {
    double best[2] = {1e9, 1e9};
    for (int fast = 0; fast < 2; ++fast) {
      QImageCanvas c(kW, kH);
      c.SetFastPaths(fast == 1);
      RunMs(c, w.work);
      for (int i = 0; i < 9; ++i) best[fast] = std::min(best[fast], RunMs(c, w.work));
    }
    std::printf("%-8s %-28s %10.2f %10.2f %7.1fx\n", w.name, w.what, best[0], best[1],
                best[0] / best[1]);
  }
  std::printf("target: a full board picture in about 10 ms on the fast path\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  bool summaryOnly = false, summary = true;
  if (argc >= 3 && std::strcmp(argv[1], "--once") == 0)
    return RunOnce(argv[2], !(argc >= 4 && std::strcmp(argv[3], "plain") == 0));
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--summary-only") == 0)
      summaryOnly = true;
    else if (std::strcmp(argv[i], "--no-summary") == 0)
      summary = false;
    else
      args.push_back(argv[i]);
  }
  if (!summaryOnly) {
    for (const Workload& w : kWorkloads) {
      benchmark::RegisterBenchmark((std::string("plain/") + w.name).c_str(), BM_Canvas, w.work,
                                   false)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((std::string("fast/") + w.name).c_str(), BM_Canvas, w.work, true)
          ->Unit(benchmark::kMillisecond);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  if (summary) PrintSummary();
  return 0;
}
