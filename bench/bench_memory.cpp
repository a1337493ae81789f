// The heap a board costs: a program that starts as a viewer does (its state
// and the window's 1920 x 1080 drawing image), then, when given a file, opens
// it the way the open command does and draws it once. bench/memory.sh runs it
// under heaptrack with and without a file and prints the difference of the
// peaks against the 64 MiB allowed.
//
//   bench_memory kerrow [FILE.krw]     the main viewer's state, readers,
//                                      initial state and ShowMapKind
//   bench_memory kerrowr4 [FILE.brd]   the older viewer's core and its Open
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "board_renderer.h"
#include "brd_viewer_core.h"
#include "initial_state.h"
#include "kerrow_state.h"
#include "canvas/qimage_canvas.h"
#include "section_readers.h"

namespace {

int RunKerrow(const char* file) {
  auto state = std::make_unique<kerrow::KerrowState>();
  canvas::QImageCanvas canvas(1920, 1080);
  state->Canvas = &canvas;
  if (file) {
    const std::string path = file;
    kerrow::ReadBoardSections(path, state->Board, state->View);
    kerrow::ReadInitialState(kerrow::InitialStatePath(path), state->View);
    kerrow::ShowMapKind(*state, "Component", 1, 1);
    canvas.Flush();
    std::printf("kerrow: %d outline points, %d nails, %d parts, %d pins\n",
                state->Board.OutlineCount, state->Board.NailCount, state->Board.PartLast + 1,
                state->Board.PinCount);
  }
  return 0;
}

int RunKerrowR4(const char* file) {
  kerrowr4::ViewerCore core;
  canvas::QImageCanvas canvas(1920, 1080);
  core.SetCanvas(&canvas);
  core.SetConFileWriting(false);
  if (file) {
    core.Open(file);
    if (!core.Loaded()) {
      std::fprintf(stderr, "bench_memory: %s was not accepted\n", file);
      return 1;
    }
    canvas.Flush();
    std::printf("kerrowr4: %d outline points, %d nets, %d pins, %d parts, %d nails\n",
                core.Board().OutlineCount(), core.Board().NetCount(), core.Board().PinCount(),
                core.Board().PartCount(), core.Board().NailCount());
  }
  core.SetCanvas(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "kerrow") != 0 && std::strcmp(argv[1], "kerrowr4") != 0)) {
    std::fputs("usage: bench_memory kerrow|kerrowr4 [FILE]\n", stderr);
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  const char* file = argc > 2 ? argv[2] : nullptr;
  return std::strcmp(argv[1], "kerrow") == 0 ? RunKerrow(file) : RunKerrowR4(file);
}
