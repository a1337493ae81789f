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

constexpr double kFloorMs = 16.0;

using kerrow::ui::TGraphicForm;

// The full board with 7000 nets in turn along the pins, and 4096 nails on
// every 12th pin.
void FillFullBoard(kerrow::BoardData& b) {
  bench::FillFullBoardGeometry(b);
  for (int i = 0; i < b.PinCount; ++i)
    b.Pins[static_cast<size_t>(i)].NetName = "N" + std::to_string(i % 7000);
  b.NailCount = 0;
  for (int i = 0; i < kerrow::kNailCapacity; ++i) {
    const kerrow::PinRecord& pin = b.Pins[static_cast<size_t>(i * 12)];
    kerrow::NailRecord& nail = b.Nails[static_cast<size_t>(b.NailCount++)];
    nail.NailNumber = i + 1;
    nail.NetName = pin.NetName;
    nail.Side = pin.Side;
    nail.X = pin.X;
    nail.Y = pin.Y;
  }
  b.PinsSectionFound = b.NailsSectionFound = true;
}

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
    FillFullBoard(s.Board);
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

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    // One 1920 x 1080 screen: the maximised window's image is nearly that.
    const QString config = dir.filePath("fhd.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
      file.write(R"({ "screens": [ { "name": "fhd", "x": 0, "y": 0, "width": 1920,
        "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  }
  qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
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
