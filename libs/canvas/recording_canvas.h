#pragma once
// A canvas that draws nothing and records every call with the pen, brush
// and font it was made with, for tests of the renderers: what was drawn,
// where, in which order and colour.
#include <string>
#include <vector>

#include "canvas.h"

namespace canvas {

struct CanvasCall {
  enum class Kind { Rectangle, Ellipse, MoveTo, LineTo, Polyline, TextOut, FillRect };
  Kind kind = Kind::MoveTo;
  // Rectangle, Ellipse, FillRect: the corners as given. MoveTo, TextOut:
  // (x1, y1). LineTo: from the pen position (x1, y1) to (x2, y2).
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::vector<Point> points;  // Polyline
  std::string text;           // TextOut, the bytes as given
  Pen pen;
  Brush brush;
  Font font;
};

class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(int width = 800, int height = 600) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const Point* points, int count) override;
  void TextOut(int x, int y, std::string_view latin1) override;
  void FillRect(int x1, int y1, int x2, int y2) override;

  const std::vector<CanvasCall>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

  // One line per call: "Rectangle(0,0,10,10)", "Ellipse(...)",
  // "FillRect(...)", "MoveTo(3,4)", "LineTo(3,4->9,4)",
  // "Polyline(1,2 5,6 7,8)", "TextOut(5,6,\"U1\")".
  static std::string Describe(const CanvasCall& call);
  // The drawing state of a call: "pen 0000FF w1 copy solid, brush 000000
  // solid, font 8pt 00FF00" (colours as the WinColor value in hex).
  static std::string DescribeState(const CanvasCall& call);
  std::vector<std::string> Lines() const;

 private:
  CanvasCall& Record(CanvasCall::Kind kind, int x1, int y1, int x2, int y2);

  int width_, height_;
  std::vector<CanvasCall> calls_;
};

}  // namespace canvas
