// A right-button drag over a full-capacity board (10000 parts, 50000 pins,
// 4096 nails, 1000 outline points, both sides) in the pin and nail map, on a
// maximised main window of a 1920 x 1080 screen: the time from a mouse move
// to the repainted window (the drag's one DrawBoard plus the window's
// repaint from the image's bitmap), and the repaint alone, which must not
// draw the board again. Floor: 16 ms per move (one frame at 60 Hz).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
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

namespace {

using bench::Median;
using bench::Percentile;

constexpr double kFloorMs = 16.0;

using kerrow::ui::TGraphicForm;

struct Fixture {
  std::unique_ptr<TGraphicForm> Form;
  int Draws = 0;
  int X = 0, Y = 0, Step = 0;

  Fixture() {
    Form = std::make_unique<TGraphicForm>();
    Form->MouseTimer->stop();
    Form->show();
    Form->activateWindow();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 100) QApplication::processEvents();
    kerrow::KerrowState& s = Form->State();
    bench::FillFullBoardWithNailsOnPins(s.Board);
    s.Checks.ShowPinNailMapItem = true;
    kerrow::ShowMapKind(s, "Component", 1, 1);
    Form->MirrorState();
    Form->AfterDrawHook = [this] { ++Draws; };
    X = s.ImageWidth / 2;
    Y = s.ImageHeight / 2;
    Send(QEvent::MouseButtonPress, X, Y, Qt::RightButton, Qt::RightButton);
  }
  ~Fixture() { Send(QEvent::MouseButtonRelease, X, Y, Qt::RightButton, Qt::NoButton); }

  void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF local(x, y);
    QMouseEvent e(type, local, Form->Image->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Form->Image, &e);
  }
  // One pointer move of the drag, 5 to 40 pixels from the press point.
  void Move() {
    ++Step;
    const int dx = 5 + (Step * 7) % 36, dy = (Step * 3) % 21 - 10;
    Send(QEvent::MouseMove, X + dx, Y + dy, Qt::NoButton, Qt::RightButton);
  }
};

Fixture* gFixture = nullptr;
std::vector<double> gMoveMs, gMoveCpuMs, gRepaintMs;
int gRepaintDraws = 0;

void BM_DragMoveToRepaintedWindow(benchmark::State& state) {
  Fixture& f = *gFixture;
  for (auto _ : state) {
    const double c0 = bench::ThreadCpuMillis();
    const auto t0 = std::chrono::steady_clock::now();
    f.Move();  // ImageMouseMove: DrawBoard, then the image repainted at once
    const auto t1 = std::chrono::steady_clock::now();
    gMoveCpuMs.push_back(bench::ThreadCpuMillis() - c0);
    gMoveMs.push_back(bench::Millis(t0, t1));
  }
  state.counters["floor_ms"] = kFloorMs;
}

void BM_RepaintFromBitmapOnly(benchmark::State& state) {
  Fixture& f = *gFixture;
  const int before = f.Draws;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    f.Form->Image->repaint();
    const auto t1 = std::chrono::steady_clock::now();
    gRepaintMs.push_back(bench::Millis(t0, t1));
  }
  gRepaintDraws = f.Draws - before;
}

BENCHMARK(BM_DragMoveToRepaintedWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RepaintFromBitmapOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  bench::UseWindowBenchSurroundings(dir);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Fixture fixture;
  gFixture = &fixture;
  std::printf("image %d x %d, %d pins, %d nails, %d parts\n", fixture.Form->State().ImageWidth,
              fixture.Form->State().ImageHeight, fixture.Form->State().Board.PinCount,
              fixture.Form->State().Board.NailCount, fixture.Form->State().Board.PartLast + 1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double median = Median(gMoveMs), p95 = Percentile(gMoveMs, 0.95);
  double load = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }
  std::printf(
      "\ndrag move -> repainted window: median %.2f ms, 95th percentile %.2f ms"
      " (floor %.0f ms, ratio %.2f) over %zu moves, load average %.1f\n",
      median, p95, kFloorMs, median / kFloorMs, gMoveMs.size(), load);
  const double cpuP95 = Percentile(gMoveCpuMs, 0.95);
  std::printf(
      "  the same moves in processor time of the window's thread: median %.2f ms,"
      " 95th percentile %.2f ms (ratio to the floor %.2f): %s\n",
      Median(gMoveCpuMs), cpuP95, Median(gMoveCpuMs) / kFloorMs,
      cpuP95 < kFloorMs ? "keeps up with the pointer" : "TOO SLOW");
  std::printf(
      "repaint from the bitmap alone: median %.3f ms, %d board drawings during %zu repaints\n",
      Median(gRepaintMs), gRepaintDraws, gRepaintMs.size());
  gFixture = nullptr;
  return 0;
}
