// The canvas takes any int coordinate. Widths of shapes that span the whole
// int range (x2 - x1, a border's x1 + 1 at the top of the range, the dashed
// rectangle's size) overflowed int: undefined behaviour, which the sanitizer
// build stops at. Every backend draws such boxes, ellipses and lines; the
// image backends must also show the part that falls on the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "painter_canvas.h"
#include "picture_recorder.h"
#include "qimage_canvas.h"
#include "vector_output.h"

namespace canvas {
namespace {

// Logical size of every picture in this file; ExpectPicture only ever asks a scene's expected
// function about x in 0..39 and y in 0..29.
constexpr int kW = 40, kH = 30;
// The expected functions return long long, so -1 can never equal a QRgb, whose values all lie in
// 0..0xFFFFFFFF.
constexpr int kAny = -1;  // a pixel the case does not check

// The same draw callback runs unchanged on every backend; a null expected function means the case
// only checks that drawing finishes without overflowing.
struct Scene {
  const char* name;
  std::function<void(canvas::Canvas&)> draw;
  // The colour at logical pixel (x, y) at ratio 1, or kAny.
  std::function<long long(int x, int y)> expected;
};

// Untouched pixels compare against this: a new QImageCanvas is black, and the painter tests fill
// their images with it.
constexpr QRgb kBlack = 0xFF000000u;
const QRgb kPen = canvas::ToQRgb(colors::Red);
const QRgb kBrush = canvas::ToQRgb(colors::Lime);

// Sets every pen and brush field that a scene depends on, so no scene inherits state from an
// earlier one; the pen is always red and the brush always lime.
void Style(canvas::Canvas& c, int width, canvas::PenStyle style = canvas::PenStyle::Solid,
           canvas::BrushStyle brush = canvas::BrushStyle::Solid,
           canvas::PenMode mode = canvas::PenMode::Copy) {
  c.pen.Color = colors::Red;
  c.pen.Width = width;
  c.pen.Style = style;
  c.pen.Mode = mode;
  c.brush.Color = colors::Lime;
  c.brush.Style = brush;
}

// Seven scenes for each of the 3 widths and 2 pen styles give 42, plus the 3 fixed ones at the
// end, 45 in all.
std::vector<Scene> Scenes() {
  std::vector<Scene> scenes;
  // Builds an expectation that wants the same colour at every pixel.
  const auto all = [](QRgb colour) { return [colour](int, int) -> long long { return colour; }; };
  for (int w : {1, 2, 3}) {
    for (canvas::PenStyle style : {canvas::PenStyle::Solid, canvas::PenStyle::Dash}) {
      // The picture lies deep inside: only the fill shows.
      scenes.push_back({"whole-range box",
                        [w, style](canvas::Canvas& c) {
                          Style(c, w, style);
                          // The box spans INT_MAX - INT_MIN = 2^32 - 1 pixels, one more than fits
                          // in int, while the picture lies far inside its borders.
                          c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
                        },
                        all(kBrush)});
      scenes.push_back({"whole-range box, clear brush",
                        [w, style](canvas::Canvas& c) {
                          Style(c, w, style, canvas::BrushStyle::Clear);
                          // Corners may come in any order, so putting them back in order must not
                          // overflow either; with a clear brush and the borders off the picture,
                          // everything stays black.
                          c.Rectangle(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
                        },
                        all(kBlack)});
      scenes.push_back({"whole-range ellipse",
                        [w, style](canvas::Canvas& c) {
                          Style(c, w, style);
                          c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
                        },
                        all(kBrush)});
      scenes.push_back({"whole-range box and ellipse in NotXor",
                        [w, style](canvas::Canvas& c) {
                          Style(c, w, style, canvas::BrushStyle::Solid, canvas::PenMode::NotXor);
                          c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
                          c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
                        },
                        nullptr});
      // From the top of the range down to the picture: the top and left
      // borders on it.
      scenes.push_back({"box from the picture to the top of the range",
                        [w, style](canvas::Canvas& c) {
                          Style(c, w, style);
                          // With width w, the top and left borders at 0 fall on the picture, so
                          // which pixels they cover depends on width and dash; no pixels are
                          // checked.
                          c.Rectangle(0, 0, INT_MAX, INT_MAX);
                        },
                        nullptr});
      scenes.push_back({"boxes and ellipses at the top of the range",
                        [w, style](canvas::Canvas& c) {
                          Style(c, w, style);
                          // Here x1 + 1 and similar sums sit at the very top of the range; every
                          // shape except the last is entirely off the picture.
                          c.Rectangle(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX);
                          c.Rectangle(INT_MAX - 2, 0, INT_MAX, 10);
                          c.Ellipse(INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX);
                          c.Ellipse(INT_MIN, INT_MIN, INT_MIN + 3, INT_MIN + 3);
                          // Spans the whole horizontal range but only rows 0..9, so part of its
                          // ring and fill lands on the picture.
                          c.Ellipse(INT_MIN, 0, INT_MAX, 10);
                        },
                        nullptr});
      scenes.push_back(
          {"whole-range lines",
           [w, style](canvas::Canvas& c) {
             Style(c, w, style);
             c.MoveTo(INT_MIN, 5);
             c.LineTo(INT_MAX, 5);
             c.MoveTo(7, INT_MAX);
             c.LineTo(7, INT_MIN);
             c.MoveTo(INT_MIN, INT_MIN);
             c.LineTo(INT_MAX, INT_MAX);
             // Each of the three segments crosses the whole range in x, y or both.
             const canvas::Point zigzag[] = {
                 {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, 20}};
             c.Polyline(zigzag, 4);
           },
           nullptr});
    }
  }
  // Width-1 solid lines: their pixels on the picture are known exactly.
  scenes.push_back(
      {"whole-range lines, their pixels",
       [](canvas::Canvas& c) {
         Style(c, 1);
         c.MoveTo(INT_MIN, 5);
         c.LineTo(INT_MAX, 5);
         c.MoveTo(7, INT_MAX);
         c.LineTo(7, INT_MIN);
         c.MoveTo(INT_MIN, INT_MIN);
         c.LineTo(INT_MAX, INT_MAX);
       },
       [](int x, int y) -> long long { return y == 5 || x == 7 || x == y ? kPen : kBlack; }});
  scenes.push_back({"whole-range fill",
                    [](canvas::Canvas& c) {
                      Style(c, 1);
                      c.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
                    },
                    all(kBrush)});
  scenes.push_back({"whole-range box over the picture's rows",
                    [](canvas::Canvas& c) {
                      Style(c, 1);
                      // Bottom is exclusive, so the rows run 2..11: borders at 2 and 11, brush on
                      // 3..10, and the left and right borders far off the picture.
                      c.Rectangle(INT_MIN, 2, INT_MAX, 12);
                    },
                    [](int, int y) -> long long {
                      if (y == 2 || y == 11) return kPen;
                      return y > 2 && y < 11 ? kBrush : kBlack;
                    }});
  return scenes;
}

// Maps each logical pixel to the device pixel at floor(x * ratio); at ratio 1.5 the logical pixel
// (3, 2) is read at (4, 3).
void ExpectPicture(const QImage& image, double ratio, const Scene& scene) {
  if (!scene.expected) return;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const long long want = scene.expected(x, y);
      if (want == kAny) continue;
      const int dx = static_cast<int>(std::floor(x * ratio));
      const int dy = static_cast<int>(std::floor(y * ratio));
      ASSERT_EQ(image.pixel(dx, dy), static_cast<QRgb>(want)) << "pixel " << x << "," << y;
    }
}

TEST(CanvasIntRange, ImageBackendsDrawWholeRangeShapes) {
  // Each scene runs at three device ratios, once on each path of the canvas.
  for (const Scene& scene : Scenes())
    for (double ratio : {1.0, 1.5, 2.0})
      for (bool fast : {true, false}) {
        SCOPED_TRACE(testing::Message() << scene.name << ", ratio " << ratio << ", fast " << fast);
        canvas::QImageCanvas canvas(kW, kH, ratio);
        canvas.SetFastPaths(fast);
        scene.draw(canvas);
        ExpectPicture(canvas.Image(), ratio, scene);
      }
}

TEST(CanvasIntRange, PainterBackendsDrawWholeRangeShapes) {
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    {
      // On an image of the caller's.
      QImage image(kW, kH, QImage::Format_RGB32);
      image.fill(kBlack);
      {
        // The canvas is destroyed at the end of this scope, before the image is read.
        canvas::PainterCanvas canvas(image, kW, kH);
        scene.draw(canvas);
      }
      ExpectPicture(image, 1.0, scene);
    }
    {
      // Through a caller's painter, placed on a page.
      QImage page(kW + 20, kH + 20, QImage::Format_RGB32);
      page.fill(kBlack);
      QPainter painter(&page);
      // Shifts the canvas's origin 10 pixels into a page 20 pixels larger, so copy(10, 10, kW, kH)
      // takes back exactly the canvas area.
      painter.translate(10, 10);
      {
        canvas::PainterCanvas canvas(painter, kW, kH);
        scene.draw(canvas);
      }
      // Ends painting on the page before its pixels are read.
      painter.end();
      ExpectPicture(page.copy(10, 10, kW, kH), 1.0, scene);
    }
    // Vector files: the shapes are written, nothing overflows.
    EXPECT_FALSE(canvas::SvgBytes(kW, kH, scene.draw).isEmpty());
    EXPECT_FALSE(canvas::PdfBytes(kW, kH, scene.draw).isEmpty());
  }
}

TEST(CanvasIntRange, RecordedPictureReplaysWholeRangeShapes) {
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    canvas::QImageCanvas shown(kW, kH);
    // The recorder draws into shown while it records, so shown holds the picture right after draw.
    canvas::PictureRecorder recorder(shown);
    scene.draw(recorder);
    ExpectPicture(shown.Image(), 1.0, scene);
    canvas::QImageCanvas again(kW, kH);
    // Replaying into a new canvas must give the same pixels as the recording did.
    recorder.Replay(again);
    ExpectPicture(again.Image(), 1.0, scene);
  }
}

}  // namespace
}  // namespace canvas
