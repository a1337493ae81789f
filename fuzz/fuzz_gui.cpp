#include "fuzz_gui.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "canvas/qimage_canvas.h"

// The image canvas paints with QPainter and fonts, which need an application.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

namespace fuzz {

std::unique_ptr<canvas::Canvas> ChosenCanvas(std::string_view choice) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(choice[i]); };
  const unsigned char mode = choice.size() > 0 ? byte(0) : 0;
  const int width = choice.size() > 1 ? byte(1) * 4 : 640;
  const int height = choice.size() > 2 ? byte(2) * 4 : 480;
  if (mode & 1) {
    // The window's image is never smaller than a pixel each way; up to 255
    // pixels keep the many whole-image fills of a run cheap.
    return std::make_unique<canvas::QImageCanvas>(std::max(width / 4, 1), std::max(height / 4, 1));
  }
  return std::make_unique<SizeOnlyCanvas>(width, height);
}

}  // namespace fuzz
