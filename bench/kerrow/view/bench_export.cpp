// Export of a full-capacity Kerrow picture (10000 parts, 50000 pins, 4096
// nails, 1000 outline points, part names and nail numbers shown, three Find
// Net entries marked) on a 1920 x 1080 view, as PDF and as SVG with the
// caption, from the recorded calls the window replays. Prints each time and
// file size beside its target (each under 1 s, the PDF under 10 MB).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_support.h"
#include "board_renderer.h"
#include "canvas/picture_export.h"
#include "canvas/picture_recorder.h"
#include "canvas/qimage_canvas.h"
#include "full_board.h"
#include "kerrow_state.h"

namespace {

using kerrow::KerrowState;

constexpr int kW = 1920, kH = 1080;

// The full board in the pin and nail map, labelled, with about 50 pins
// marked for each of the three Find Net entries; the picture's calls.
const canvas::ExportPicture& FullPicture() {
  static const canvas::ExportPicture picture = [] {
    auto state = std::make_unique<KerrowState>();
    KerrowState& s = *state;
    kerrow::BoardData& b = s.Board;
    bench::FillFullBoardWithNailGrid(b);
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 50; ++j) {
        const int pin = (k * 7919 + j * 997) % b.PinCount;
        s.Search.AddNetMark({0, 0, pin, k}, b.Pins[static_cast<std::size_t>(pin)].PartName);
      }
    s.View.MapLive_i = 6;
    s.View.Top_fg = true;
    s.View.BoardShown = true;
    canvas::QImageCanvas canvas(kW, kH);
    canvas::PictureRecorder recorder(canvas);
    s.Canvas = &recorder;
    s.Checks.ShowPinNailMapItem = true;
    s.Checks.ShowHidePartNameItem = true;
    s.Checks.ShowHideNailNumberItem = true;
    kerrow::ShowMapKind(s, "Component", 1, 1);
    canvas::ExportPicture p;
    p.Calls = recorder.Calls();
    p.Width = kW;
    p.Height = kH;
    p.Caption = canvas::PictureCaption{
        "full.krw",
        "2026-01-01 00:00",
        {s.StatusPanels[0], s.StatusPanels[1]},
        {{0x0000FF, "Net 1: N100"}, {0x00FF00, "Net 2: N300"}, {4227327, "Net 3: N500"}}};
    return p;
  }();
  return picture;
}

std::string OutPath(const char* name) {
  static QTemporaryDir dir;
  return dir.filePath(name).toStdString();
}

void Export(const char* name, bool paper) {
  canvas::ExportPicture picture = FullPicture();
  picture.Paper = paper;
  if (!canvas::WritePicture(OutPath(name), picture).Ok) std::abort();
}

void BM_ExportPdf(benchmark::State& state) {
  FullPicture();
  for (auto _ : state) Export("full.pdf", false);
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

void BM_ExportSvg(benchmark::State& state) {
  FullPicture();
  for (auto _ : state) Export("full.svg", false);
}
BENCHMARK(BM_ExportSvg)->Unit(benchmark::kMillisecond);

void BM_ExportPdfPaper(benchmark::State& state) {
  FullPicture();
  for (auto _ : state) Export("paper.pdf", true);
}
BENCHMARK(BM_ExportPdfPaper)->Unit(benchmark::kMillisecond);

void Summary() {
  std::printf("\nexport of the full board, %zu drawing calls, best of 5 runs:\n",
              FullPicture().Calls.size());
  std::printf("  %-10s %10s %8s %12s %8s\n", "file", "ms", "target", "size MB", "target");
  for (const char* name : {"full.pdf", "full.svg"}) {
    const double ms = bench::BestMillis(5, [name] { Export(name, false); });
    const double mb =
        static_cast<double>(QFileInfo(QString::fromStdString(OutPath(name))).size()) / 1e6;
    const bool pdf = std::string(name).find(".pdf") != std::string::npos;
    std::printf("  %-10s %10.1f %8s %12.2f %8s  time ratio %.2f of the target%s\n", name, ms,
                "1000", mb, pdf ? "10" : "-", ms / 1000.0,
                ms < 1000.0 && (!pdf || mb < 10.0) ? "" : "  MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Summary();
  return 0;
}
