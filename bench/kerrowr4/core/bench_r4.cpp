// The older viewer on a large board (20000 pins, 5000 parts, 5000 nails,
// made by the generator and written to a temporary .brd file):
// - loading: reading the file and parsing it into a board, against the floor
//   of reading the file and splitting it into words only (target <= 2 x);
// - PaintBoard on a 1920 x 1080 image through the canvas's fast paths,
//   against the same picture drawn with plain QPainter calls, one per item
//   (targets: at least 4 x faster and under 16 ms);
// - the same at device pixel ratio 2 against the canvas's own plain path at
//   that ratio (targets: at least 5 x faster and under 8 ms).
// Prints the figures, the ratios and whether the targets are met.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "brd_loader.h"
#include "brd_paint.h"
#include "brd_view.h"
#include "brd_viewer_core.h"
#include "brd_writer.h"
#include "canvas/qimage_canvas.h"
#include "count_allocations.h"

namespace {

using namespace kerrowr4;

constexpr int kImageWidth = 1920;
constexpr int kImageHeight = 1080;
constexpr int kRuns = 15;

// 19000 x 10500 units: at the largest opening size (10, S = 0.1) the board
// fills 1900 x 1050 pixels.
const SyntheticBoardSize kLargeBoard{20000, 5000, 5000, 4000, 19000, 10500, 11};

struct BoardFile {
  QTemporaryDir dir;
  std::string path;
  BoardFile() {
    path = dir.path().toStdString() + "/large.brd";
    const std::string text = WriteBrd(MakeSyntheticBoard(kLargeBoard));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    f = std::fopen((dir.path().toStdString() + "/large.con").c_str(), "wb");
    std::fputs("10", f);
    std::fclose(f);
  }
};

BoardFile& File() {
  static BoardFile file;
  return file;
}

std::size_t Load() {
  const std::optional<std::string> bytes = ReadWholeFile(File().path);
  const BrdParseResult parsed = ParseBrd(*bytes);
  return parsed.Board.Pins.size() + parsed.Accepted;
}

// The floor: the same file read, and split into words, nothing else.
std::size_t ReadWords() {
  const std::optional<std::string> bytes = ReadWholeFile(File().path);
  const std::string& s = *bytes;
  std::size_t words = 0, letters = 0;
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    while (i < n && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    if (i == n) break;
    const std::size_t begin = i;
    while (i < n && !(s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    ++words;
    letters += i - begin;
  }
  return words + letters;
}

struct Viewer {
  canvas::QImageCanvas canvas;
  ViewerCore core;
  // ratio: the device pixel ratio; fast false: the canvas's plain QPainter path.
  explicit Viewer(bool labels, double ratio = 1.0, bool fast = true)
      : canvas(kImageWidth, kImageHeight, ratio) {
    canvas.SetFastPaths(fast);
    core.SetConFileWriting(false);
    core.SetCanvas(&canvas);
    core.Open(File().path);
    if (labels) {
      core.ToggleAllPartNames();
      core.ToggleAllNailNumbers();
    }
  }
  void Draw() { core.PaintBoard(); }
};

// The same picture with one plain QPainter call per item.
struct Reference {
  QImage image{kImageWidth, kImageHeight, QImage::Format_RGB32};
  const BrdBoard& board;
  BrdViewState view;
  Reference(const Viewer& v) : board(v.core.Board()), view(v.core.View()) {}

  static QColor C(platform::WinColor c) { return QColor::fromRgb(canvas::ToQRgb(c)); }

  void Draw() {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(image.rect(), Qt::black);
    QFont font("Arial");
    font.setPixelSize(-canvas::Font{view.FontSize}.Height());
    p.setFont(font);
    const int h = canvas::Font{view.FontSize}.Height();
    const BrdTrig trig = TrigFor(view.Angle);
    std::vector<QPoint> outline;
    for (const BrdOutlinePoint& o : board.Outline) {
      const canvas::Point q = TransformPoint(OutlineTransform(view), o.X, o.Y, trig, board, view);
      outline.emplace_back(q.X, q.Y);
    }
    p.setPen(C(platform::colors::Red));
    p.drawPolyline(outline.data(), static_cast<int>(outline.size()));
    const BrdItemSizes sizes = SizesForScale(view.Scale);
    const int m = sizes.PartMargin;
    for (const BrdPart& part : board.Parts) {
      if (part.Side != view.ViewSide) continue;
      const canvas::Point a =
          TransformPoint(PartTransform(view), part.X1, part.Y1, trig, board, view);
      const canvas::Point b =
          TransformPoint(PartTransform(view), part.X2, part.Y2, trig, board, view);
      const int x1 = std::min(a.X, b.X), x2 = std::max(a.X, b.X);
      const int y1 = std::min(a.Y, b.Y), y2 = std::max(a.Y, b.Y);
      if (!(x1 > 0 && x1 < 2 * kImageWidth && y1 > 0 && y1 < 2 * kImageHeight) &&
          !(x2 > 0 && x2 < 2 * kImageWidth && y2 > 0 && y2 < 2 * kImageHeight))
        continue;
      if (view.ShowAllPartNames) {
        p.setPen(C(platform::colors::Yellow));
        p.drawText(x1 - m, y1 + 2 * h - h,
                   QString::fromLatin1(part.Name.data(), int(part.Name.size())));
      }
      p.setPen(C(platform::colors::Teal));
      p.setBrush(Qt::NoBrush);
      p.drawRect(x1 - m, y1 - m, x2 - x1 + 2 * m - 1, y2 - y1 + 2 * m - 1);
    }
    const int r = sizes.PinRadius;
    p.setPen(C(platform::colors::Blue));
    p.setBrush(Qt::black);
    for (const BrdPin& pin : board.Pins) {
      if (pin.Side != view.ViewSide && pin.Side != 0) continue;
      const canvas::Point q =
          TransformPoint(PinTransform(view, pin.Side), pin.X, pin.Y, trig, board, view);
      if (q.X <= 0 || q.X >= kImageWidth || q.Y <= 0 || q.Y >= kImageHeight) continue;
      p.drawEllipse(q.X - r, q.Y - r, 2 * r - 1, 2 * r - 1);
    }
    const int rn = sizes.NailRadius;
    for (const BrdNail& nail : board.Nails) {
      if (nail.Side != view.ViewSide) continue;
      const canvas::Point q =
          TransformPoint(NailTransform(view), nail.X, nail.Y, trig, board, view);
      if (q.X <= 0 || q.X >= kImageWidth || q.Y <= 0 || q.Y >= kImageHeight) continue;
      if (view.ShowAllNailNumbers) {
        p.setPen(C(platform::colors::Lime));
        p.drawText(q.X, q.Y + h, "$" + QString::number(nail.Number));
      }
      p.setPen(C(platform::colors::Fuchsia));
      p.drawEllipse(q.X - rn, q.Y - rn, 2 * rn - 1, 2 * rn - 1);
    }
  }
};

void BM_LoadBrd(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(Load());
}
BENCHMARK(BM_LoadBrd)->Unit(benchmark::kMillisecond);

void BM_ReadWordsFloor(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(ReadWords());
}
BENCHMARK(BM_ReadWordsFloor)->Unit(benchmark::kMillisecond);

void BM_PaintBoard(benchmark::State& st) {
  Viewer v(st.range(0) != 0);
  v.Draw();  // the caches' first filling is not what is measured
  for (auto _ : st) v.Draw();
}
BENCHMARK(BM_PaintBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PaintBoardRatio2(benchmark::State& st) {
  Viewer v(st.range(0) != 0, 2.0);
  v.Draw();
  for (auto _ : st) v.Draw();
}
BENCHMARK(BM_PaintBoardRatio2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainQPainterReference(benchmark::State& st) {
  Viewer v(st.range(0) != 0);
  Reference r(v);
  for (auto _ : st) r.Draw();
}
BENCHMARK(BM_PlainQPainterReference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Summary() {
  std::printf("\nKerrowR4, board of %d pins, %d parts, %d nails, %d nets; min of %d runs\n",
              kLargeBoard.Pins, kLargeBoard.Parts, kLargeBoard.Nails, kLargeBoard.Nets, kRuns);
  Load();
  ReadWords();
  const double load = bench::BestMillis(kRuns, Load);
  const double floor = bench::BestMillis(kRuns, ReadWords);
  std::printf("%-34s %9.2f ms\n%-34s %9.2f ms\n%-34s %9.2fx  (target <= 2x: %s)\n",
              "load (read + parse)", load, "floor (read + split into words)", floor, "ratio",
              load / floor, load / floor <= 2.0 ? "met" : "NOT MET");

  std::printf("\nPaintBoard at 1920 x 1080, top view, S = 0.1\n");
  std::printf("%-22s %13s %14s %8s\n", "case", "PaintBoard ms", "reference ms", "ratio");
  for (bool labels : {false, true}) {
    Viewer v(labels);
    Reference r(v);
    v.Draw();  // warm the canvas caches as the window's first picture does
    r.Draw();
    if (qEnvironmentVariableIsSet("KERROW_BENCH_PNG")) {
      const QString dir = qEnvironmentVariable("KERROW_BENCH_PNG");
      v.canvas.Image().save(dir + (labels ? "/r4-labels.png" : "/r4.png"));
      r.image.save(dir + (labels ? "/r4-reference-labels.png" : "/r4-reference.png"));
    }
    const double ours = bench::BestMillis(kRuns, [&v] { v.Draw(); });
    const double ref = bench::BestMillis(kRuns, [&r] { r.Draw(); });
    std::printf("%-22s %13.2f %14.2f %7.1fx", labels ? "all names and numbers" : "no labels", ours,
                ref, ref / ours);
    if (!labels)
      std::printf("   (targets >= 4x and < 16 ms: %s)",
                  ref / ours >= 4.0 && ours < 16.0 ? "met" : "NOT MET");
    std::printf("\n");
    const long before = gAllocations.load();
    v.Draw();
    std::printf("%-22s %ld allocations in one PaintBoard\n", "", gAllocations.load() - before);
  }

  std::printf(
      "\nPaintBoard at device pixel ratio 2 (3840 x 2160 device pixels), against the canvas's\n"
      "own plain QPainter path at that ratio\n");
  // The processor time beside it: on a busy machine a drawing of several
  // milliseconds is rarely run without being preempted.
  std::printf("%-22s %13s %14s %8s %14s\n", "case", "PaintBoard ms", "plain path ms", "ratio",
              "PaintBoard cpu");
  for (bool labels : {false, true}) {
    Viewer v(labels, 2.0);
    Viewer plain(labels, 2.0, false);
    v.Draw();
    plain.Draw();
    if (qEnvironmentVariableIsSet("KERROW_BENCH_PNG"))
      v.canvas.Image().save(qEnvironmentVariable("KERROW_BENCH_PNG") +
                            (labels ? "/r4-ratio2-labels.png" : "/r4-ratio2.png"));
    double oursCpu = 0;
    const double ours = bench::BestMillis(
        kRuns, [&v] { v.Draw(); }, &oursCpu);
    const double ref = bench::BestMillis(3, [&plain] { plain.Draw(); });
    std::printf("%-22s %13.2f %14.2f %7.1fx %14.2f   (targets >= 5x and < 8 ms: %s)\n",
                labels ? "all names and numbers" : "no labels", ours, ref, ref / ours, oursCpu,
                ref / ours >= 5.0 && ours < 8.0 ? "met" : "NOT MET");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (bench::Profile<Viewer>()) return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Summary();
  return 0;
}
