// DrawBoard of a full-capacity board (10000 parts, 50000 pins, 4096 nails,
// 1000 outline points, both sides) in the pin and nail map on a 1920 x 1080
// image, with three Find Net entries marked, without and with part names and
// nail numbers; beside it the reference: the same picture drawn with plain
// QPainter calls, one drawEllipse, drawRect, drawLine or drawText per item.
// Prints both, their ratio and the targets (5 x faster than the reference;
// under 16 ms without labels, under 33 ms with them). Then the same picture at
// device pixel ratio 2 against the canvas's own plain path at that ratio
// (targets: under 8 ms, 5 x faster).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_support.h"
#include "board_renderer.h"
#include "canvas/null_canvas.h"
#include "canvas/qimage_canvas.h"
#include "count_allocations.h"
#include "full_board.h"
#include "kerrow_state.h"
#include "search_marks.h"
#include "view_transform.h"

namespace {

using kerrow::KerrowState;

constexpr int kImageWidth = 1920;
constexpr int kImageHeight = 1080;

// The full board (FitScale 3 in a 1890 x 1050 area; PadSize 6: glyphs 7
// pixels wide) with a net every 7 pins and a nail on every 12th pin; 4096
// nails on a 64 x 64 grid, alternating sides.
std::unique_ptr<KerrowState> MakeFullBoard() {
  auto state = std::make_unique<KerrowState>();
  KerrowState& s = *state;
  kerrow::BoardData& b = s.Board;
  bench::FillFullBoardWithNailGrid(b);

  // Three Find Net entries: the pins of three nails, about 50 items each.
  kerrow::SearchInputs& search = s.Search;
  for (int k = 0; k < 3; ++k) {
    search.OpenNetList[k] = 100 + 200 * k;
    for (int j = 0; j < 50; ++j) {
      const int pin = (k * 7919 + j * 997) % b.PinCount;
      search.AddNetMark({0, 0, pin, k}, b.Pins[pin].PartName);
    }
  }
  s.View.MapLive_i = 6;
  s.View.Top_fg = true;
  s.View.BoardShown = true;
  s.MapKindLetter = 'c';
  return state;
}

struct Fixture {
  std::unique_ptr<KerrowState> State = MakeFullBoard();
  canvas::QImageCanvas Canvas;
  // ratio: the device pixel ratio; fast false: the canvas's plain QPainter path.
  explicit Fixture(bool labels, double ratio = 1.0, bool fast = true)
      : Canvas(kImageWidth, kImageHeight, ratio) {
    Canvas.SetFastPaths(fast);
    State->Canvas = &Canvas;
    State->Checks.ShowPinNailMapItem = true;
    kerrow::ShowMapKind(*State, "Component", 1, 1);
    State->Checks.ShowHidePartNameItem = labels;
    State->Checks.ShowHideNailNumberItem = labels;
    State->AutoSideFlag = false;
  }
  void Draw() {
    State->AutoSideFlag = false;  // as the view commands do
    kerrow::DrawBoard(*State, "", 1, 1);
    Canvas.Flush();
  }
};

QColor Q(platform::WinColor c) {
  return QColor::fromRgb(canvas::ToQRgb(c));
}

// The same picture with one plain QPainter call per item.
struct Reference {
  std::unique_ptr<KerrowState> State = MakeFullBoard();
  QImage Image{kImageWidth, kImageHeight, QImage::Format_RGB32};
  bool Labels;
  explicit Reference(bool labels) : Labels(labels) {
    canvas::QImageCanvas layout(kImageWidth, kImageHeight);
    State->Canvas = &layout;
    State->Checks.ShowPinNailMapItem = true;
    kerrow::ShowMapKind(*State, "Component", 1, 1);  // the same layout
    State->Canvas = nullptr;
  }
  void Draw() {
    KerrowState& s = *State;
    kerrow::BoardData& b = s.Board;
    const kerrow::ViewMapping map(s, s.View.MoveOffsetX_i, s.View.MoveOffsetY_i);
    const int h = s.PadSize / 2;
    QPainter p(&Image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font("DejaVu Sans");
    font.setPixelSize(7);
    p.setFont(font);
    p.fillRect(Image.rect(), Qt::black);
    const char side = 'T';
    p.setBrush(Qt::black);
    p.setPen(Q(s.Colors.DeviceBodyColorTop));
    for (int i = 0; i <= b.PartLast; ++i) {
      kerrow::PartRecord& part = b.Parts[i];
      if (part.Side[1] != side) continue;
      const canvas::Point a = map.Map(part.MinX, part.MinY);
      const canvas::Point c = map.Map(part.MaxX, part.MaxY);
      part.PixelX1 = a.X, part.PixelY1 = a.Y, part.PixelX2 = c.X, part.PixelY2 = c.Y;
      p.setPen(Q(s.Colors.DeviceBodyColorTop));
      p.drawRect(QRect(QPoint(a.X - 3, a.Y - 3), QPoint(c.X + 2, c.Y + 2)));
      if (Labels) {
        p.setPen(Q(s.Colors.SearchDeviceTextColor));
        p.drawText(c.X, c.Y + h + 7, QString::fromLatin1(part.Name.data(), part.Name.size()));
      }
    }
    p.setPen(Q(s.Colors.DevicePinColorTop));
    for (int i = 0; i < b.PinCount; ++i) {
      kerrow::PinRecord& pin = b.Pins[i];
      if (pin.Side[1] != side) continue;
      const canvas::Point at = map.Map(pin.X, pin.Y);
      pin.PixelX = at.X, pin.PixelY = at.Y;
      p.drawEllipse(QRect(at.X - h, at.Y - h, 2 * h, 2 * h));
    }
    for (int i = 0; i < b.NailCount; ++i) {
      kerrow::NailRecord& n = b.Nails[i];
      if (n.Side[1] != side) continue;
      const canvas::Point at = map.Map(n.X, n.Y);
      n.PixelX = at.X, n.PixelY = at.Y;
      p.setPen(Q(s.Colors.NailColorTop));
      p.drawEllipse(QRect(at.X - h, at.Y - h, 2 * h, 2 * h));
      if (Labels) {
        p.setPen(Q(s.Colors.SelectTextColor));
        p.drawText(at.X + h, at.Y - h + 7, QString::number(n.NailNumber));
      }
    }
    p.setPen(Q(s.Colors.BoardBodyColorTop));
    canvas::Point last{};
    for (int i = 0; i < b.OutlineCount; ++i) {
      const canvas::Point at = map.Map(b.Outline[i].X, b.Outline[i].Y);
      if (i > 0) p.drawLine(last.X, last.Y, at.X, at.Y);
      last = at;
    }
    for (int i = 0; i < s.Search.NetMarkCount; ++i) {
      const kerrow::NetMarkItem& item = s.Search.NetMarkList[i];
      const kerrow::PinRecord& pin = b.Pins[item.PinIndex];
      if (pin.Side[1] != side) continue;
      p.setPen(Q(kerrow::NetEntryColor(item.Entry)));
      p.drawLine(pin.PixelX - 3, pin.PixelY, pin.PixelX + 3, pin.PixelY);
      p.drawLine(pin.PixelX, pin.PixelY - 3, pin.PixelX, pin.PixelY + 3);
    }
  }
};

// Forwards to a canvas and adds up the time spent in each primitive, to tell
// the renderer's own loop from the canvas.
class TimingCanvas final : public canvas::Canvas {
 public:
  explicit TimingCanvas(canvas::Canvas& inner) : inner_(inner) {}
  enum Kind { kRect, kEllipse, kMove, kLine, kPolyline, kText, kFill, kKinds };
  double Millis[kKinds] = {};
  long Calls[kKinds] = {};
  int Width() const override { return inner_.Width(); }
  int Height() const override { return inner_.Height(); }
  void Rectangle(int a, int b, int c, int d) override {
    Timed(kRect, [&] { inner_.Rectangle(a, b, c, d); });
  }
  void Ellipse(int a, int b, int c, int d) override {
    Timed(kEllipse, [&] { inner_.Ellipse(a, b, c, d); });
  }
  void MoveTo(int x, int y) override {
    Timed(kMove, [&] { inner_.MoveTo(x, y); });
    penPos_ = {x, y};
  }
  void LineTo(int x, int y) override {
    Timed(kLine, [&] { inner_.LineTo(x, y); });
    penPos_ = {x, y};
  }
  void Polyline(const canvas::Point* p, int n) override {
    Timed(kPolyline, [&] { inner_.Polyline(p, n); });
  }
  void TextOut(int x, int y, std::string_view t) override {
    Timed(kText, [&] { inner_.TextOut(x, y, t); });
  }
  void FillRect(int a, int b, int c, int d) override {
    Timed(kFill, [&] { inner_.FillRect(a, b, c, d); });
  }

 private:
  template <class F>
  void Timed(Kind k, F&& f) {
    inner_.pen = pen;
    inner_.brush = brush;
    inner_.font = font;
    const auto t0 = std::chrono::steady_clock::now();
    f();
    Millis[k] +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++Calls[k];
  }
  canvas::Canvas& inner_;
};

void BM_DrawBoard(benchmark::State& st) {
  Fixture f(st.range(0) != 0);
  f.Draw();  // the caches' first filling is not what is measured
  for (auto _ : st) f.Draw();
}
BENCHMARK(BM_DrawBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DrawBoardRatio2(benchmark::State& st) {
  Fixture f(st.range(0) != 0, 2.0);
  f.Draw();
  for (auto _ : st) f.Draw();
}
BENCHMARK(BM_DrawBoardRatio2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainQPainterReference(benchmark::State& st) {
  Reference r(st.range(0) != 0);
  for (auto _ : st) r.Draw();
}
BENCHMARK(BM_PlainQPainterReference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Summary() {
  constexpr int kRuns = 15;
  std::printf("\nDrawBoard, full-capacity board, pin and nail map, 1920 x 1080, min of %d runs\n",
              kRuns);
  std::printf("%-18s %13s %13s %7s %13s %13s %7s   %s\n", "case", "DrawBoard ms", "reference ms",
              "ratio", "DrawBoard cpu", "reference cpu", "ratio", "target");
  for (bool labels : {false, true}) {
    Fixture f(labels);
    Reference r(labels);
    f.Draw();  // warm the caches as a window does after its first picture
    r.Draw();
    // KERROW_BENCH_PNG=folder keeps both pictures for a look.
    if (qEnvironmentVariableIsSet("KERROW_BENCH_PNG")) {
      const QString dir = qEnvironmentVariable("KERROW_BENCH_PNG");
      const QString suffix = labels ? "-labels.png" : ".png";
      f.Canvas.Image().save(dir + "/drawboard" + suffix);
      r.Image.save(dir + "/reference" + suffix);
    }
    double oursCpu = 0, refCpu = 0;
    const double ours = bench::BestMillis(
        kRuns, [&f] { f.Draw(); }, &oursCpu);
    const double ref = bench::BestMillis(
        kRuns, [&r] { r.Draw(); }, &refCpu);
    const double limit = labels ? 33.0 : 16.0;
    const bool ok = ours < limit && ref / ours >= 5.0;
    std::printf("%-18s %13.2f %13.2f %6.1fx %13.2f %13.2f %6.1fx   <%2.0f ms, >=5x: %s\n",
                labels ? "names and numbers" : "no labels", ours, ref, ref / ours, oursCpu, refCpu,
                refCpu / oursCpu, limit, ok ? "met" : "NOT MET");
  }

  std::printf(
      "\nThe same at device pixel ratio 2 (3840 x 2160 device pixels): the canvas against its\n"
      "own plain QPainter path at that ratio, min of %d runs\n",
      kRuns);
  // The processor time beside it: on a busy machine a drawing of several
  // milliseconds is rarely run without being preempted.
  std::printf("%-18s %13s %13s %7s %13s   %s\n", "case", "DrawBoard ms", "plain path ms", "ratio",
              "DrawBoard cpu", "target");
  for (bool labels : {false, true}) {
    Fixture f(labels, 2.0);
    Fixture plain(labels, 2.0, false);
    f.Draw();
    plain.Draw();
    if (qEnvironmentVariableIsSet("KERROW_BENCH_PNG"))
      f.Canvas.Image().save(qEnvironmentVariable("KERROW_BENCH_PNG") + "/drawboard-ratio2" +
                            (labels ? "-labels.png" : ".png"));
    double oursCpu = 0;
    const double ours = bench::BestMillis(
        kRuns, [&f] { f.Draw(); }, &oursCpu);
    const double ref = bench::BestMillis(3, [&plain] { plain.Draw(); });
    const bool ok = ours < 8.0 && ref / ours >= 5.0;
    std::printf("%-18s %13.2f %13.2f %6.1fx %13.2f   <8 ms, >=5x: %s\n",
                labels ? "names and numbers" : "no labels", ours, ref, ref / ours, oursCpu,
                ok ? "met" : "NOT MET");
  }

  std::printf("\nWhere one drawing's time goes (names and numbers; timer overhead included)\n");
  {
    // KERROW_BENCH_RATIO2=1: the same at device pixel ratio 2.
    Fixture f(true, qEnvironmentVariableIsSet("KERROW_BENCH_RATIO2") ? 2.0 : 1.0);
    // A canvas that paints nothing: what is left is the renderer's own loop.
    canvas::NullCanvas none(kImageWidth, kImageHeight);
    f.State->Canvas = &none;
    const double loop = bench::BestMillis(kRuns, [&f] { f.Draw(); });
    long before = gAllocations.load();
    f.Draw();
    const long loopAllocations = gAllocations.load() - before;
    std::printf("  renderer loop alone (canvas paints nothing): %.2f ms, %ld allocations\n", loop,
                loopAllocations);
    f.State->Canvas = &f.Canvas;
    f.Draw();
    before = gAllocations.load();
    f.Draw();
    std::printf("  one drawing on the image canvas: %ld allocations (status texts included)\n",
                gAllocations.load() - before);
    TimingCanvas timing(f.Canvas);
    f.State->Canvas = &timing;
    f.Draw();
    for (double& m : timing.Millis) m = 0;
    for (long& c : timing.Calls) c = 0;
    f.Draw();
    const char* names[] = {"Rectangle", "Ellipse", "MoveTo",  "LineTo",
                           "Polyline",  "TextOut", "FillRect"};
    for (int k = 0; k < TimingCanvas::kKinds; ++k)
      if (timing.Calls[k] > 0)
        std::printf("  %-10s %7ld calls %8.2f ms\n", names[k], timing.Calls[k], timing.Millis[k]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (bench::Profile<Fixture>()) return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // KERROW_BENCH_NO_SUMMARY=1 leaves out the summary (profiling one case).
  if (!qEnvironmentVariableIsSet("KERROW_BENCH_NO_SUMMARY")) Summary();
  return 0;
}
