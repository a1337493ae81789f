#pragma once
// The drawing surface both viewers paint on. It keeps the semantics the
// board pictures were designed against: whole pixels, no antialiasing,
// rectangles that exclude their right and bottom edges, lines whose end
// pixel is not drawn, text placed by its top-left corner on the brush colour.
//
// Colours everywhere above this layer are Windows RGB values (red in the low
// byte); they are converted to Qt colours inside the backends only.
#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/win_color.h"

namespace canvas {

// The colour values and names every layer shares.
using platform::WinColor;
namespace colors = platform::colors;

enum class PenMode { Copy, NotXor };
enum class PenStyle { Solid, Dash };
enum class BrushStyle { Solid, Clear };

struct Pen {
  WinColor Color = colors::Black;
  int Width = 1;  // 0 draws like 1
  PenMode Mode = PenMode::Copy;
  PenStyle Style = PenStyle::Solid;
};

struct Brush {
  WinColor Color = colors::White;
  BrushStyle Style = BrushStyle::Solid;
};

struct Font {
  static constexpr int kDefaultSize = 8;
  int Size = kDefaultSize;  // points at 96 dots per inch
  WinColor Color = colors::Black;
  // The size drawn: the old platform gave a font of size 0 its default size,
  // and a negative size (from a negative zoom) is taken the same way.
  int Points() const { return Size > 0 ? Size : kDefaultSize; }
  // Negative for a font sized in points: minus the character height in
  // pixels, as the older viewer's label placement expects. Saturates, as
  // the rest of the pixel arithmetic does, for sizes near the int limit.
  int Height() const {
    const long long pixels = (static_cast<long long>(Points()) * 96 + 36) / 72;
    return pixels > INT_MAX ? -INT_MAX : -static_cast<int>(pixels);
  }
};

struct Point {
  int X = 0;
  int Y = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  Pen pen;
  Brush brush;
  Font font;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Brush fill inside, pen border; pixels x2 and y2 are outside the shape.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  // Ellipse inscribed in the box (x1, y1)-(x2, y2), same exclusion rule.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  // The same as Ellipse(x - r, y - r, x + r, y + r) for each centre in
  // turn: a board of a million pins draws them in a few calls, which a
  // canvas may serve faster than one call each.
  virtual void Ellipses(const Point* centres, int count, int r) {
    for (int i = 0; i < count; ++i)
      Ellipse(centres[i].X - r, centres[i].Y - r, centres[i].X + r, centres[i].Y + r);
  }
  virtual void MoveTo(int x, int y) = 0;
  // Draws from the pen position to (x, y) without the end pixel and moves
  // the pen there.
  virtual void LineTo(int x, int y) = 0;
  virtual void Polyline(const Point* points, int count) = 0;
  // Text as stored bytes (Latin-1); top-left corner at (x, y), drawn on an
  // opaque box of the brush colour unless the brush is clear.
  virtual void TextOut(int x, int y, std::string_view latin1) = 0;
  // Brush fill of (x1, y1)-(x2, y2) without a border; x2, y2 excluded.
  virtual void FillRect(int x1, int y1, int x2, int y2) = 0;

  Point PenPos() const { return penPos_; }

 protected:
  Point penPos_;
};

}  // namespace canvas
