#include "mark_shape.h"

#include "platform/conversions.h"

#include <algorithm>

namespace colour {

namespace {

// Pixel sums held inside the int range, as the canvas's callers do.
int Add(int a, long long b) {
  return platform::SaturateInt32(a + b);
}

}  // namespace

MarkShape ShapeOfEntry(int entry) {
  if (entry == 0) return MarkShape::Ring;
  if (entry == 1) return MarkShape::Square;
  return MarkShape::Diamond;
}

const char* MarkShapeName(MarkShape shape) {
  switch (shape) {
    case MarkShape::None:
      return "";
    case MarkShape::Ring:
      return "ring";
    case MarkShape::Square:
      return "square";
    case MarkShape::Diamond:
      return "diamond";
  }
  return "";
}

int MarkShapeExtent(MarkShape shape, int r) {
  if (r < 1) r = 1;
  switch (shape) {
    case MarkShape::None:
      return 0;
    case MarkShape::Ring:
    case MarkShape::Square:
      return r;
    case MarkShape::Diamond:
      return Add(r, r / 2);
  }
  return 0;
}

void DrawFindRings(canvas::Canvas& canvas, int x, int y, int r) {
  DrawMarkShape(canvas, MarkShape::Ring, x, y, r);
  DrawMarkShape(canvas, MarkShape::Ring, x, y, Add(std::max(r, 1), 2));
}

void DrawOuterFrame(canvas::Canvas& canvas, int left, int top, int right, int bottom, int gap) {
  const int width = canvas.pen.Width;
  canvas.pen.Width = 1;
  const int l = Add(left, -static_cast<long long>(gap)), t = Add(top, -static_cast<long long>(gap));
  const int r = Add(right, gap), b = Add(bottom, gap);
  // Four lines as the frames themselves are drawn: each leaves out its end
  // pixel, which the next one starts from.
  canvas.MoveTo(l, t);
  canvas.LineTo(r, t);
  canvas.LineTo(r, b);
  canvas.LineTo(l, b);
  canvas.LineTo(l, t);
  canvas.pen.Width = width;
}

void DrawMarkShape(canvas::Canvas& canvas, MarkShape shape, int x, int y, int r) {
  if (r < 1) r = 1;
  switch (shape) {
    case MarkShape::None:
      return;
    case MarkShape::Ring: {
      const canvas::Brush kept = canvas.brush;
      canvas.brush.Style = canvas::BrushStyle::Clear;
      // The box excludes its right and bottom edges: + 1 centres the ring.
      canvas.Ellipse(Add(x, -r), Add(y, -r), Add(x, r + 1LL), Add(y, r + 1LL));
      canvas.brush = kept;
      return;
    }
    case MarkShape::Square: {
      const canvas::Point p[5] = {{Add(x, -r), Add(y, -r)},
                                  {Add(x, r), Add(y, -r)},
                                  {Add(x, r), Add(y, r)},
                                  {Add(x, -r), Add(y, r)},
                                  {Add(x, -r), Add(y, -r)}};
      canvas.Polyline(p, 5);
      return;
    }
    case MarkShape::Diamond: {
      const long long d = r + r / 2;
      const canvas::Point p[5] = {
          {x, Add(y, -d)}, {Add(x, d), y}, {x, Add(y, d)}, {Add(x, -d), y}, {x, Add(y, -d)}};
      canvas.Polyline(p, 5);
      return;
    }
  }
}

}  // namespace colour
