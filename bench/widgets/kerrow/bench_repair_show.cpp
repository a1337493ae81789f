// Showing the next repair item on a full-capacity board (10000 parts, 50000
// pins, 4096 nails, both sides) in a maximised main window of a 1920 x 1080
// screen, the repair list's panel shown beside the picture: the marks of the
// item, the side and map, the zoom, the one DrawBoard and the window
// repainted (the locator's first frame included).
// The items cycle through every kind: a pin, a part, a nail, a net with a
// pin, two nails on both sides. Floor: 16 ms per item (one frame at 60 Hz).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "board_renderer.h"
#include "full_board.h"
#include "graphic_form.h"
#include "image_widget.h"
#include "repair_dock.h"
#include "repair_session.h"

namespace {

using bench::Percentile;

constexpr double kFloorMs = 16.0;

using kerrow::ui::TGraphicForm;

// 300 items spread over the board.
std::string Report() {
  std::string text = "# full-capacity report\n";
  for (int i = 0; i < 60; ++i) {
    const int part = (i * 997) % 10000;
    const std::string name = (part % 3 == 0   ? "U"
                              : part % 3 == 1 ? "R"
                                              : "C") +
                             std::to_string(part + 1);
    text += "OPEN " + name + "." + std::to_string(1 + i % 5) + "\n";
    text += name + " value low 12.3k\n";
    text += "#" + std::to_string(1 + (i * 613) % 4096) + " no contact\n";
    text += "N" + std::to_string((i * 131) % 7000) + " open " + name + ".2\n";
    text +=
        "SHORT nails " + std::to_string(1 + i * 37) + " " + std::to_string(2048 + i * 29) + "\n";
  }
  return text;
}

struct Fixture {
  std::unique_ptr<TGraphicForm> Form;
  int Next = 0;

  Fixture() {
    Form = std::make_unique<TGraphicForm>();
    Form->MouseTimer->stop();
    Form->show();
    Form->activateWindow();
    Settle();
    kerrow::KerrowState& s = Form->State();
    bench::FillFullBoardWithNailsOnPins(s.Board);
    kerrow::ShowMapKind(s, "Component", 1, 1);
    Form->MirrorState();
    if (!Form->Repair().LoadText(QString::fromStdString(Report()))) std::abort();
    // The panel now takes its place beside the picture.
    Settle();
  }
  static void Settle() {
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 100) QApplication::processEvents();
  }
  void ShowNext() {
    Form->Repair().ShowItem(Next);
    Next = (Next + 1) % Form->Repair().List().Size();
    Form->Image->repaint();
  }
};

Fixture* gFixture = nullptr;
std::vector<double> gWallMs, gCpuMs;

void BM_NextRepairItemToRepaintedWindow(benchmark::State& state) {
  Fixture& f = *gFixture;
  for (auto _ : state) {
    const double c0 = bench::ThreadCpuMillis();
    const auto t0 = std::chrono::steady_clock::now();
    f.ShowNext();
    const auto t1 = std::chrono::steady_clock::now();
    gCpuMs.push_back(bench::ThreadCpuMillis() - c0);
    gWallMs.push_back(bench::Millis(t0, t1));
  }
  state.counters["floor_ms"] = kFloorMs;
}

BENCHMARK(BM_NextRepairItemToRepaintedWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  // A plain offscreen platform is an 800 x 800 screen: the figure is for a
  // full-HD one.
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") qunsetenv("QT_QPA_PLATFORM");
  bench::UseWindowBenchSurroundings(dir);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Fixture fixture;
  gFixture = &fixture;
  const kerrow::KerrowState& s = fixture.Form->State();
  const kerrow::ui::RepairDock* panel = fixture.Form->Repair().RepairPanel;
  std::printf(
      "window %d x %d, repair panel %s %d wide, image %d x %d, %d pins, %d nails,"
      " %d parts, %d items\n",
      fixture.Form->width(), fixture.Form->height(), panel->isVisible() ? "shown" : "HIDDEN",
      panel->width(), s.ImageWidth, s.ImageHeight, s.Board.PinCount, s.Board.NailCount,
      s.Board.PartLast + 1, fixture.Form->Repair().List().Size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double median = Percentile(gWallMs, 0.5), p95 = Percentile(gWallMs, 0.95);
  const double cpuMedian = Percentile(gCpuMs, 0.5), cpuP95 = Percentile(gCpuMs, 0.95);
  std::printf(
      "\nnext repair item -> repainted window: median %.2f ms, 95th percentile %.2f ms"
      " (floor %.0f ms, ratio %.2f) over %zu items\n",
      median, p95, kFloorMs, median / kFloorMs, gWallMs.size());
  std::printf(
      "  in processor time of the window's thread: median %.2f ms, 95th percentile %.2f ms"
      " (ratio %.2f): %s\n",
      cpuMedian, cpuP95, cpuMedian / kFloorMs, cpuMedian < kFloorMs ? "within" : "TOO SLOW");
  gFixture = nullptr;
  return 0;
}
