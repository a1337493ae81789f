#pragma once
// What the fuzz targets that draw share: the Qt application the image
// canvas needs (LLVMFuzzerInitialize, defined in fuzz_gui.cpp) and the choice
// between the real image canvas and one of any size that draws nothing.
#include <memory>
#include <string_view>

#include "fuzz_support.h"
#include "canvas/null_canvas.h"

namespace fuzz {

// Draws nothing, but reads every point it is given, so that AddressSanitizer
// sees a point array shorter than its count.
class SizeOnlyCanvas : public canvas::NullCanvas {
 public:
  using NullCanvas::NullCanvas;
  void Polyline(const canvas::Point* points, int count) override {
    FUZZ_CHECK(count >= 0);
    for (int i = 0; i < count; ++i) (void)points[i];
  }
};

// The canvas the first three bytes of choice pick: bit 0 of the first, the
// image canvas with its fast paths (whose pixel writes ASan watches), else a
// SizeOnlyCanvas; the next two its width and height, in pixels for the image
// and in 4 pixels for the other (640 x 480 when missing).
std::unique_ptr<canvas::Canvas> ChosenCanvas(std::string_view choice);

}  // namespace fuzz
