#pragma once
// A canvas that only has a size: the view draws into it when there is no
// image yet, and fuzz targets and benchmarks to run the callers' own
// arithmetic without the cost or the checks of a real image. The pen still
// moves, since callers read it back.
#include "canvas.h"

namespace canvas {

class NullCanvas : public Canvas {
 public:
  explicit NullCanvas(int w = 0, int h = 0) : w_(w), h_(h) {}

  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void Rectangle(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void MoveTo(int x, int y) override { penPos_ = {x, y}; }
  void LineTo(int x, int y) override { penPos_ = {x, y}; }
  void Polyline(const Point*, int) override {}
  void TextOut(int, int, std::string_view) override {}
  void FillRect(int, int, int, int) override {}

 private:
  int w_;
  int h_;
};

}  // namespace canvas
