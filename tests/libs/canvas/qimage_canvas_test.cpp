// Key pixels of each primitive, checked on both paths of the canvas.
#include "qimage_canvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

namespace canvas {
namespace {

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kBlue = 0xFF0000FFu;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// Runs each test with the canvas's fast paths off and on, on a 40 x 30 canvas with a red pen and a
// blue brush.
class CanvasSemantics : public ::testing::TestWithParam<bool> {
 protected:
  CanvasSemantics() : canvas(40, 30) {
    canvas.SetFastPaths(GetParam());
    canvas.pen.Color = colors::Red;
    canvas.brush.Color = colors::Blue;
  }
  // Reads a pixel back from the canvas's image.
  QRgb At(int x, int y) { return canvas.Image().pixel(x, y); }
  canvas::QImageCanvas canvas;
};

TEST_P(CanvasSemantics, ColourConversion) {
  EXPECT_EQ(canvas::ToQRgb(colors::Red), kRed);
  EXPECT_EQ(canvas::ToQRgb(colors::Blue), kBlue);
  // The colour is stored with red in the low byte: 0x00336699 has red 0x99, green 0x66 and blue
  // 0x33, and so becomes 0xFF996633 with opaque alpha.
  EXPECT_EQ(canvas::ToQRgb(0x00336699), 0xFF996633u);
  EXPECT_EQ(At(0, 0), kBlack);  // a new canvas is black
}

// Rectangle(0, 0, 10, 10) covers pixels 0..9 in each direction: the border is on 0 and 9, the
// brush on 1..8, and column and row 10 stay black.
TEST_P(CanvasSemantics, RectangleExcludesRightAndBottom) {
  canvas.Rectangle(0, 0, 10, 10);
  struct Case {
    int x, y;
    QRgb colour;
  } cases[] = {{0, 0, kRed},    {9, 0, kRed},     {0, 9, kRed},  {9, 9, kRed},
               {5, 5, kBlue},   {1, 1, kBlue},    {8, 8, kBlue}, {10, 5, kBlack},
               {5, 10, kBlack}, {10, 10, kBlack}, {9, 5, kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(At(c.x, c.y), c.colour);
  }
}

TEST_P(CanvasSemantics, RectangleCornersInAnyOrderAndDegenerateBoxes) {
  canvas.Rectangle(10, 10, 0, 0);
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(9, 9), kRed);
  EXPECT_EQ(At(10, 10), kBlack);
  // A box one pixel wide has no room for an interior, so the whole column takes the pen colour.
  canvas.Rectangle(20, 2, 21, 7);  // one pixel wide: pen colour
  EXPECT_EQ(At(20, 2), kRed);
  EXPECT_EQ(At(20, 6), kRed);
  EXPECT_EQ(At(20, 7), kBlack);
  EXPECT_EQ(At(21, 2), kBlack);
  // With x1 == x2 the box has no width, and nothing is drawn.
  canvas.Rectangle(25, 2, 25, 7);  // empty
  EXPECT_EQ(At(25, 2), kBlack);
  canvas.Rectangle(30, 2, 31, 3);
  EXPECT_EQ(At(30, 2), kRed);
}

TEST_P(CanvasSemantics, RectangleWithClearBrushKeepsInside) {
  canvas.brush.Style = canvas::BrushStyle::Clear;
  canvas.Rectangle(0, 0, 10, 10);
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(5, 5), kBlack);
}

// The canvas is filled black between the two drawings, so any pixel that width 0 draws differently
// from width 1 makes the images differ.
TEST_P(CanvasSemantics, PenWidthZeroDrawsAsOne) {
  canvas.pen.Width = 0;
  canvas.Rectangle(0, 0, 10, 10);
  QImage zero = canvas.Image().copy();
  canvas.Image().fill(kBlack);
  canvas.pen.Width = 1;
  canvas.Rectangle(0, 0, 10, 10);
  EXPECT_EQ(canvas.Image(), zero);
}

TEST_P(CanvasSemantics, EllipseInscribedInBox) {
  // The box 0..10 holds 11 pixels; its ring reaches the middle of each side (5, 0), (10, 5) and
  // (5, 10) but not the corners.
  canvas.Ellipse(0, 0, 11, 11);
  EXPECT_EQ(At(5, 5), kBlue);   // centre: brush
  EXPECT_EQ(At(0, 0), kBlack);  // corner of the box: outside
  EXPECT_EQ(At(5, 0), kRed);    // top of the ring
  EXPECT_EQ(At(10, 5), kRed);   // right end of the ring, last pixel inside the box
  EXPECT_EQ(At(5, 10), kRed);
  EXPECT_EQ(At(11, 5), kBlack);
  EXPECT_EQ(At(5, 11), kBlack);
}

TEST_P(CanvasSemantics, TinyEllipses) {
  canvas.Ellipse(5, 5, 6, 6);  // a one-pixel glyph
  EXPECT_EQ(At(5, 5), kRed);
  EXPECT_EQ(At(6, 5), kBlack);
  canvas.Ellipse(10, 5, 12, 7);
  EXPECT_EQ(At(10, 5), kRed);
  EXPECT_EQ(At(11, 6), kRed);
  EXPECT_EQ(At(12, 6), kBlack);
}

// LineTo draws from the start pixel inclusive to the end pixel exclusive and leaves the pen at the
// end; (8, 6) to (18, 11), for example, must light exactly 10 pixels.
TEST_P(CanvasSemantics, LineToSkipsEndPixel) {
  struct Case {
    int x0, y0, x1, y1;
  } cases[] = {{2, 2, 12, 2},  {12, 4, 2, 4},   {3, 6, 3, 16},   {5, 16, 5, 6},
               {8, 6, 18, 11}, {18, 20, 8, 12}, {20, 5, 25, 25}, {30, 25, 26, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    canvas.Image().fill(kBlack);
    canvas.MoveTo(c.x0, c.y0);
    canvas.LineTo(c.x1, c.y1);
    EXPECT_EQ(canvas.PenPos().X, c.x1);
    EXPECT_EQ(canvas.PenPos().Y, c.y1);
    EXPECT_EQ(At(c.x0, c.y0), kRed);
    EXPECT_EQ(At(c.x1, c.y1), kBlack);
    // Exactly max(|dx|, |dy|) pixels.
    int count = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) count += At(x, y) == kRed;
    EXPECT_EQ(count, std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)));
  }
}

TEST_P(CanvasSemantics, ZeroLengthLineDrawsNothing) {
  canvas.MoveTo(5, 5);
  canvas.LineTo(5, 5);
  EXPECT_EQ(At(5, 5), kBlack);
}

TEST_P(CanvasSemantics, CrossOfSevenPixels) {
  // At d = 3 a cross from (x - 3, y) to (x + 4, y) covers x - 3 .. x + 3.
  canvas.MoveTo(10 - 3, 10);
  canvas.LineTo(10 + 3 + 1, 10);
  EXPECT_EQ(At(7, 10), kRed);
  EXPECT_EQ(At(13, 10), kRed);
  EXPECT_EQ(At(6, 10), kBlack);
  EXPECT_EQ(At(14, 10), kBlack);
}

// Each segment leaves out its end, but the next segment starts there, so only the last point (2,
// 12) stays black.
TEST_P(CanvasSemantics, PolylineDrawsCornersAndSkipsLastPoint) {
  canvas::Point pts[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  canvas.Polyline(pts, 4);
  EXPECT_EQ(At(2, 2), kRed);
  EXPECT_EQ(At(12, 2), kRed);
  EXPECT_EQ(At(12, 12), kRed);
  EXPECT_EQ(At(3, 12), kRed);
  EXPECT_EQ(At(2, 12), kBlack);
  EXPECT_EQ(canvas.PenPos().X, 0);  // the pen position is not used or moved
  // One point makes no segment and zero points none at all; both calls must simply return.
  canvas.Polyline(pts, 1);
  canvas.Polyline(nullptr, 0);
}

TEST_P(CanvasSemantics, DashedLine) {
  canvas.pen.Style = canvas::PenStyle::Dash;
  canvas.MoveTo(0, 3);
  canvas.LineTo(40, 3);
  // The dash repeats every 24 pixels from the start of the line, 18 on and 6 off: x = 18..23 are
  // black and x = 24 is red again.
  for (int x = 0; x < 40; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(At(x, 3), x % 24 < 18 ? kRed : kBlack);
  }
}

// A width-2 pen on row 10 covers rows 9 and 10, one on each side of the line.
TEST_P(CanvasSemantics, WideLinesAreCentred) {
  canvas.pen.Width = 2;
  canvas.MoveTo(5, 10);
  canvas.LineTo(20, 10);
  EXPECT_EQ(At(10, 9), kRed);
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(10, 8), kBlack);
  EXPECT_EQ(At(10, 11), kBlack);
}

// The endpoints are 4e9 pixels apart, so the time limit can only be met if the part off the canvas
// is cut away rather than stepped through.
TEST_P(CanvasSemantics, LinesFarOutsideAreClippedQuickly) {
  auto start = std::chrono::steady_clock::now();
  canvas.MoveTo(-2000000000, 5);
  canvas.LineTo(2000000000, 5);
  canvas.MoveTo(-2000000000, -2000000000);
  canvas.LineTo(2000000000, 2000000000);
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 200);
  EXPECT_EQ(At(0, 5), kRed);
  EXPECT_EQ(At(39, 5), kRed);
  EXPECT_EQ(At(20, 20), kRed);  // the diagonal through the origin
}

// The text box starts at (5, 5), is TextWidth wide and TextHeight high, and is filled with the
// brush; every pixel around it stays black.
TEST_P(CanvasSemantics, TextOutTopLeftOnBrushColour) {
  canvas.brush.Color = colors::White;
  canvas.font.Size = 8;
  canvas.font.Color = colors::Red;
  const int w = canvas.TextWidth("H1");
  const int h = canvas.TextHeight();
  ASSERT_GT(w, 4);
  EXPECT_GE(h, 10);
  canvas.TextOut(5, 5, "H1");
  EXPECT_EQ(At(5, 5), kWhite);  // top-left of the box: above the letters
  EXPECT_EQ(At(4, 5), kBlack);
  EXPECT_EQ(At(5, 4), kBlack);
  EXPECT_EQ(At(5 + w, 5), kBlack);
  EXPECT_EQ(At(5, 5 + h), kBlack);
  int red = 0;
  for (int y = 5; y < 5 + h; ++y)
    for (int x = 5; x < 5 + w; ++x) {
      QRgb c = At(x, y);
      EXPECT_TRUE(c == kRed || c == kWhite) << x << "," << y;  // no antialiasing
      red += c == kRed;
    }
  EXPECT_GT(red, 10);
}

TEST_P(CanvasSemantics, TextOutWithClearBrush) {
  canvas.brush.Style = canvas::BrushStyle::Clear;
  canvas.font.Color = colors::White;
  canvas.TextOut(5, 5, "H");
  EXPECT_EQ(At(5, 5), kBlack);
  int white = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) white += At(x, y) == kWhite;
  EXPECT_GT(white, 5);
}

TEST_P(CanvasSemantics, TextOutLatin1AndFontSize) {
  canvas.font.Size = 8;
  // The cases here and in FontHeight match -round(size * 96 / 72): 8 points gives 10.67, rounded
  // to 11.
  EXPECT_EQ(canvas.font.Height(), -11);
  canvas.font.Size = 14;
  int h14 = canvas.TextHeight();
  canvas.font.Size = 7;
  int h7 = canvas.TextHeight();
  EXPECT_GT(h14, h7);
  // The byte is taken as one Latin-1 character, so it measures the same as a plain e.
  int wAcute = canvas.TextWidth("\xE9");  // e with acute in Latin-1
  EXPECT_GT(wAcute, 0);
  EXPECT_EQ(wAcute, canvas.TextWidth("e"));
}

// Labels shrank to dots below zoom 0.2: a size of 0 points drew 1-pixel
// text. A size of 0 or less draws at the default 8 points.
TEST_P(CanvasSemantics, FontSizeZeroOrNegativeDrawsAtDefaultSize) {
  canvas.brush.Color = colors::White;
  canvas.font.Color = colors::Red;
  canvas.font.Size = 8;
  canvas.TextOut(2, 2, "88");
  const QImage eight = canvas.Image().copy();
  // Each of these sizes, down to INT_MIN, must give pixels identical to the 8-point text.
  for (int size : {0, -1, -14, INT_MIN}) {
    SCOPED_TRACE(size);
    canvas.Image().fill(kBlack);
    canvas.font.Size = size;
    EXPECT_EQ(canvas.font.Height(), -11);
    canvas.TextOut(2, 2, "88");
    EXPECT_EQ(canvas.Image(), eight);
  }
}

// A zoom of -1e30 from an initial-state file gave a label size of INT_MIN,
// and Height() multiplied it by 96: signed overflow. Heights saturate.
TEST(FontHeight, SaturatesForEveryIntSize) {
  struct Case {
    int size, height;
  } cases[] = {{1, -1},
               {5, -7},
               {8, -11},
               {14, -19},
               {0, -11},
               {INT_MIN, -11},
               {INT_MAX, -INT_MAX},
               {22369621, -29826161}};
  for (const Case& c : cases) {
    canvas::Font f;
    f.Size = c.size;
    EXPECT_EQ(f.Height(), c.height) << c.size;
  }
}

// FillRect paints with the brush alone, so the NotXor pen mode has no effect; the right and bottom
// edges are excluded, like Rectangle's.
TEST_P(CanvasSemantics, FillRectIgnoresPenAndExcludesEdges) {
  canvas.brush.Color = colors::White;
  canvas.pen.Mode = canvas::PenMode::NotXor;
  canvas.FillRect(2, 2, 6, 5);
  EXPECT_EQ(At(2, 2), kWhite);
  EXPECT_EQ(At(5, 4), kWhite);
  EXPECT_EQ(At(6, 4), kBlack);
  EXPECT_EQ(At(5, 5), kBlack);
  canvas.brush.Style = canvas::BrushStyle::Clear;
  canvas.FillRect(10, 10, 12, 12);
  EXPECT_EQ(At(10, 10), kBlack);
}

// NotXor maps a pixel p to NOT(p XOR c), and doing that twice gives p back, so every shape drawn
// twice in this mode must leave the picture as it was.
TEST_P(CanvasSemantics, NotXorTwiceRestores) {
  // Some picture underneath.
  canvas.brush.Color = colors::Teal;
  canvas.Rectangle(3, 3, 30, 25);
  canvas.font.Color = colors::Yellow;
  canvas.TextOut(4, 4, "AB12");
  const QImage before = canvas.Image().copy();

  canvas.pen.Mode = canvas::PenMode::NotXor;
  canvas.brush.Style = canvas::BrushStyle::Clear;
  canvas.pen.Style = canvas::PenStyle::Dash;
  canvas.pen.Width = 2;
  canvas.pen.Color = colors::Red;
  for (int round = 0; round < 2; ++round) {
    canvas.Rectangle(1, 2, 35, 28);  // a rubber band
    // Corners swapped: the band must cover the same pixels in both rounds.
    canvas.Rectangle(30, 20, 5, 6);
  }
  EXPECT_EQ(canvas.Image(), before);

  // One more drawing leaves an odd count, so the image differs; the next drawing makes the count
  // even again.
  canvas.Rectangle(1, 2, 35, 28);
  EXPECT_NE(canvas.Image(), before);
  // NOT(red XOR black) is aqua: the frame is visible on black.
  canvas.Rectangle(1, 2, 35, 28);

  struct Pens {
    int width;
    canvas::PenStyle style;
    canvas::BrushStyle brush;
  } pens[] = {{1, canvas::PenStyle::Solid, canvas::BrushStyle::Solid},
              {1, canvas::PenStyle::Dash, canvas::BrushStyle::Clear},
              {2, canvas::PenStyle::Solid, canvas::BrushStyle::Solid},
              {2, canvas::PenStyle::Dash, canvas::BrushStyle::Clear}};
  // The whole sequence of box, ellipse, line and polyline, drawn twice, must restore the image for
  // every combination of width, pen style and brush.
  for (const Pens& p : pens) {
    SCOPED_TRACE(testing::Message() << p.width << " " << int(p.style));
    canvas.pen.Width = p.width;
    canvas.pen.Style = p.style;
    canvas.brush.Style = p.brush;
    canvas.brush.Color = colors::Lime;
    canvas::Point pts[] = {{0, 0}, {20, 7}, {20, 29}, {3, 10}, {39, 15}};
    for (int round = 0; round < 2; ++round) {
      canvas.Rectangle(2, 2, 20, 20);
      canvas.Ellipse(5, 5, 30, 22);
      canvas.MoveTo(1, 1);
      canvas.LineTo(38, 27);
      canvas.Polyline(pts, 5);
    }
    EXPECT_EQ(canvas.Image(), before);
  }
}

TEST_P(CanvasSemantics, NotXorOnBlackGivesInverseColour) {
  canvas.pen.Mode = canvas::PenMode::NotXor;
  canvas.MoveTo(0, 0);
  canvas.LineTo(10, 0);
  // Red is 0xFF0000; XOR with black leaves it, and NOT gives 0x00FFFF, aqua, with alpha kept
  // opaque.
  EXPECT_EQ(At(3, 0), 0xFF00FFFFu);  // NOT(red XOR black) = aqua
}

TEST_P(CanvasSemantics, ResizeKeepsTopLeft) {
  canvas.Rectangle(0, 0, 10, 10);
  // The old pixels keep their place from the top left: the box's border at (0, 0) and its brush at
  // (5, 4) survive, and the new area at x = 50 is black.
  canvas.Resize(60, 5);
  EXPECT_EQ(canvas.Width(), 60);
  EXPECT_EQ(canvas.Height(), 5);
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(5, 4), kBlue);
  EXPECT_EQ(At(50, 2), kBlack);
  canvas.Rectangle(50, 0, 60, 5);
  EXPECT_EQ(At(59, 4), kRed);
}

// The canvas converts the caller's ARGB32 image to RGB32 in place; the test reads the image
// mid-drawing only after Flush, and reads the ellipse only once the canvas is destroyed.
TEST_P(CanvasSemantics, DrawsIntoReferencedImage) {
  QImage image(20, 20, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    canvas::QImageCanvas c(image);
    c.SetFastPaths(GetParam());
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    c.pen.Color = colors::Red;
    c.Rectangle(0, 0, 5, 5);
    c.Flush();
    EXPECT_EQ(image.pixel(0, 0), kRed);
    c.Ellipse(6, 6, 16, 16);
  }
  EXPECT_EQ(image.pixel(11, 11), kWhite);  // default brush: white
  EXPECT_EQ(image.pixel(11, 6), kRed);
}

// Instantiates every TEST_P twice: false runs as Plain, true as Fast.
INSTANTIATE_TEST_SUITE_P(Paths, CanvasSemantics, ::testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Fast") : std::string("Plain");
                         });

}  // namespace
}  // namespace canvas
