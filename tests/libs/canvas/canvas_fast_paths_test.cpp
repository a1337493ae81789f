// The fast paths of canvas::QImageCanvas must give exactly the plain path's pixels.
// Random scenes of glyphs, rectangles, lines, polylines and texts, with both
// pen widths, both pen modes, clipping at every edge and negative
// coordinates, are drawn through both paths and compared after every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "picture_recorder.h"
#include "qimage_canvas.h"

namespace canvas {
namespace {

constexpr int kW = 160, kH = 120;
constexpr double kRatios[] = {1.0, 1.25, 1.5, 2.0};

struct Op {
  std::string text;  // what it does, for the failure message
  std::function<void(canvas::Canvas&)> run;
};

std::vector<Op> RandomScene(unsigned seed, int count) {
  std::mt19937 rng(seed);
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const WinColor palette[] = {colors::Red,  colors::Lime,    colors::Blue,  colors::Yellow,
                              colors::Teal, colors::Fuchsia, colors::White, colors::Black,
                              0x004080FF,   colors::Aqua};
  auto colour = [&] { return palette[uni(0, 9)]; };
  const char* texts[] = {"U1", "12", "$305", "R17", "GND", "A", "Wg\xE9", "1000", "C3.2", " "};
  std::vector<Op> ops;
  for (int i = 0; i < count; ++i) {
    // Drawing state first, then one primitive.
    canvas::Pen pen;
    pen.Color = colour();
    int r = uni(0, 9);
    pen.Width = r < 5 ? 1 : (r < 8 ? 2 : 0);
    pen.Mode = uni(0, 9) == 0 ? canvas::PenMode::NotXor : canvas::PenMode::Copy;
    pen.Style = uni(0, 7) == 0 ? canvas::PenStyle::Dash : canvas::PenStyle::Solid;
    canvas::Brush brush;
    brush.Color = colour();
    brush.Style = uni(0, 4) == 0 ? canvas::BrushStyle::Clear : canvas::BrushStyle::Solid;
    canvas::Font font;
    font.Size = uni(5, 14);
    font.Color = colour();
    std::ostringstream d;
    d << "#" << i << " pen(c=" << std::hex << pen.Color << std::dec << " w=" << pen.Width
      << " xor=" << (pen.Mode == canvas::PenMode::NotXor)
      << " dash=" << (pen.Style == canvas::PenStyle::Dash) << ") brush(c=" << std::hex
      << brush.Color << std::dec << " clear=" << (brush.Style == canvas::BrushStyle::Clear) << ") ";
    auto set = [pen, brush, font](canvas::Canvas& c) {
      c.pen = pen;
      c.brush = brush;
      c.font = font;
    };
    const int kind = uni(0, 9);
    if (kind <= 3) {  // glyph: small ellipse about a point, often at an edge
      int cx = uni(0, 4) == 0 ? uni(-6, 6) + (uni(0, 1) ? 0 : kW) : uni(-10, kW + 10);
      int cy = uni(0, 4) == 0 ? uni(-6, 6) + (uni(0, 1) ? 0 : kH) : uni(-10, kH + 10);
      int rx = uni(0, 7), ry = uni(0, 3) == 0 ? uni(0, 7) : rx;
      int x1 = cx - rx, y1 = cy - ry, x2 = cx + rx + uni(0, 1), y2 = cy + ry + uni(0, 1);
      if (uni(0, 20) == 0) x2 = cx + 30;  // a larger one now and then
      d << "Ellipse(" << x1 << "," << y1 << "," << x2 << "," << y2 << ")";
      ops.push_back({d.str(), [=](canvas::Canvas& c) {
                       set(c);
                       c.Ellipse(x1, y1, x2, y2);
                     }});
    } else if (kind <= 5) {
      int x1 = uni(-20, kW + 5), y1 = uni(-20, kH + 5);
      int x2 = x1 + uni(-4, 40), y2 = y1 + uni(-4, 30);
      d << "Rectangle(" << x1 << "," << y1 << "," << x2 << "," << y2 << ")";
      ops.push_back({d.str(), [=](canvas::Canvas& c) {
                       set(c);
                       c.Rectangle(x1, y1, x2, y2);
                     }});
    } else if (kind == 6) {
      int x0 = uni(-20, kW + 20), y0 = uni(-20, kH + 20);
      int x1 = x0, y1 = y0;
      int dir = uni(0, 2);
      if (dir == 0) x1 += uni(-50, 50);
      if (dir == 1) y1 += uni(-50, 50);
      if (dir == 2) x1 += uni(-50, 50), y1 += uni(-50, 50);
      d << "MoveTo(" << x0 << "," << y0 << ") LineTo(" << x1 << "," << y1 << ")";
      ops.push_back({d.str(), [=](canvas::Canvas& c) {
                       set(c);
                       c.MoveTo(x0, y0);
                       c.LineTo(x1, y1);
                     }});
    } else if (kind == 7) {
      std::vector<canvas::Point> pts(uni(2, 6));
      d << "Polyline(";
      for (canvas::Point& p : pts) {
        p = {uni(-20, kW + 20), uni(-20, kH + 20)};
        d << p.X << "," << p.Y << " ";
      }
      d << ")";
      ops.push_back({d.str(), [=](canvas::Canvas& c) {
                       set(c);
                       c.Polyline(pts.data(), static_cast<int>(pts.size()));
                     }});
    } else if (kind == 8) {
      const char* t = texts[uni(0, 9)];
      int x = uni(-30, kW + 5), y = uni(-15, kH + 5);
      d << "TextOut(" << x << "," << y << ",\"" << t << "\") size " << font.Size;
      ops.push_back({d.str(), [=](canvas::Canvas& c) {
                       set(c);
                       c.TextOut(x, y, t);
                     }});
    } else {
      int x1 = uni(-20, kW + 5), y1 = uni(-20, kH + 5);
      int x2 = x1 + uni(-4, 40), y2 = y1 + uni(-4, 30);
      d << "FillRect(" << x1 << "," << y1 << "," << x2 << "," << y2 << ")";
      ops.push_back({d.str(), [=](canvas::Canvas& c) {
                       set(c);
                       c.FillRect(x1, y1, x2, y2);
                     }});
    }
  }
  return ops;
}

std::string FirstDifference(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        std::ostringstream s;
        s << "at (" << x << "," << y << ") plain " << std::hex << a.pixel(x, y) << " fast "
          << b.pixel(x, y);
        return s.str();
      }
  return "";
}

// A seed and a device pixel ratio: at every ratio the fast paths keep the
// plain path's pixels.
class FastPathsMatchPlain : public ::testing::TestWithParam<std::tuple<unsigned, double>> {};

TEST_P(FastPathsMatchPlain, RandomScene) {
  const auto [seed, ratio] = GetParam();
  canvas::QImageCanvas plain(kW, kH, ratio), fast(kW, kH, ratio);
  ASSERT_EQ(fast.Image().size(), QSize(int(kW * ratio), int(kH * ratio)));
  plain.SetFastPaths(false);
  fast.SetFastPaths(true);
  const std::vector<Op> ops = RandomScene(seed, 600);
  int failures = 0;
  for (const Op& op : ops) {
    op.run(plain);
    op.run(fast);
    if (plain.Image() != fast.Image()) {
      ADD_FAILURE() << op.text << ": " << FirstDifference(plain.Image(), fast.Image());
      // Go on from equal pictures so that one difference is reported once.
      fast.Image() = plain.Image().copy();
      if (++failures >= 10) break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SeedsAndRatios, FastPathsMatchPlain,
                         ::testing::Combine(::testing::Range(1u, 9u),
                                            ::testing::Values(1.0, 1.25, 1.5, 2.0)));

// What an export draws again: the recorded calls of the picture since its
// last clear, replayed on a fresh canvas, give the same pixels.
TEST(PictureRecorder, ReplayGivesThePicturesPixelsFromItsLastClear) {
  canvas::QImageCanvas shown(kW, kH);
  canvas::PictureRecorder recorder(shown);
  for (const Op& op : RandomScene(11, 200)) op.run(recorder);
  recorder.brush = canvas::Brush{colors::Black, canvas::BrushStyle::Solid};
  recorder.pen = canvas::Pen{colors::Black, 0, canvas::PenMode::Copy, canvas::PenStyle::Solid};
  recorder.Rectangle(0, 0, kW, kH);  // the clear that starts a picture
  for (const Op& op : RandomScene(12, 300)) op.run(recorder);
  ASSERT_FALSE(recorder.Calls().empty());
  EXPECT_EQ(recorder.Calls().front().kind, canvas::CanvasCall::Kind::Rectangle);
  canvas::QImageCanvas again(kW, kH);
  again.Image().fill(0xFFFFFFFFu);  // the replay must cover everything itself
  recorder.Replay(again);
  EXPECT_EQ(FirstDifference(shown.Image(), again.Image()), "");
}

TEST(FastPathsMatchPlain, GlyphGrid) {
  // Every glyph size DrawPadGlyph can produce up to 20 pixels, with both pen
  // widths and brush styles, at every offset against the four edges.
  for (double ratio : kRatios) {
    canvas::QImageCanvas plain(64, 48, ratio), fast(64, 48, ratio);
    plain.SetFastPaths(false);
    for (int pw : {1, 2})
      for (bool clear : {false, true})
        for (int size = 1; size <= 20; ++size)
          for (int off = -size; off <= 2; ++off) {
            for (canvas::QImageCanvas* c : {&plain, &fast}) {
              c->Image().fill(0xFF000000u);
              c->pen.Width = pw;
              c->pen.Color = colors::Yellow;
              c->brush.Color = colors::Black;
              c->brush.Style = clear ? canvas::BrushStyle::Clear : canvas::BrushStyle::Solid;
              c->Ellipse(off, off, off + size, off + size);
              c->Ellipse(64 - size - off, 48 - size - off, 64 - off, 48 - off);
              c->Ellipse(30, 20, 30 + size, 20 + (size + 1) / 2);
            }
            ASSERT_EQ(plain.Image(), fast.Image())
                << "ratio " << ratio << " pen " << pw << " clear " << clear << " size " << size
                << " offset " << off << ": " << FirstDifference(plain.Image(), fast.Image());
          }
  }
}

// Ellipses too large for the glyph map are kept in a short list of their
// own (a zoomed-in board repeats a few large glyphs). Six keys cycle through
// a list of four, so stamps are made, found, moved to the front and dropped;
// each must give exactly the plain path's pixels wherever it lands.
TEST(FastPathsMatchPlain, LargeEllipsesKeptBetweenCalls) {
  struct Glyph {
    int w, h, penWidth;
    WinColor pen, brush;
  };
  const Glyph glyphs[] = {
      {70, 70, 1, colors::Yellow, colors::Black}, {70, 70, 2, colors::Yellow, colors::Black},
      {70, 70, 1, colors::Red, colors::Black},    {90, 66, 1, colors::Yellow, colors::Blue},
      {65, 120, 2, colors::Lime, colors::Black},  {130, 130, 1, colors::Aqua, colors::Teal}};
  for (double ratio : kRatios) {
    canvas::QImageCanvas plain(300, 200, ratio), fast(300, 200, ratio);
    plain.SetFastPaths(false);
    for (int i = 0; i < 40; ++i) {
      const Glyph& g = glyphs[(i * 7 + i / 5) % 6];
      const int x = (i * 37) % 260 - 40, y = (i * 23) % 180 - 30;
      for (canvas::QImageCanvas* c : {&plain, &fast}) {
        c->pen.Width = g.penWidth;
        c->pen.Color = g.pen;
        c->pen.Mode = i % 9 == 4 ? canvas::PenMode::NotXor : canvas::PenMode::Copy;
        c->brush.Color = g.brush;
        c->brush.Style = i % 4 == 3 ? canvas::BrushStyle::Clear : canvas::BrushStyle::Solid;
        c->Ellipse(x, y, x + g.w, y + g.h);
      }
      ASSERT_EQ(plain.Image(), fast.Image()) << "ratio " << ratio << " call " << i << ": "
                                             << FirstDifference(plain.Image(), fast.Image());
    }
  }
}

TEST(FastPathsMatchPlain, RectanglesAndLinesOfEverySmallSize) {
  for (double ratio : kRatios) {
    canvas::QImageCanvas plain(40, 40, ratio), fast(40, 40, ratio);
    plain.SetFastPaths(false);
    for (int pw : {1, 2})
      for (int w = -3; w <= 8; ++w)
        for (int h = -3; h <= 8; ++h) {
          for (canvas::QImageCanvas* c : {&plain, &fast}) {
            c->Image().fill(0xFF000000u);
            c->pen.Width = pw;
            c->pen.Color = colors::Red;
            c->brush.Color = colors::Teal;
            c->Rectangle(10, 10, 10 + w, 10 + h);
            c->Rectangle(-1, -1, -1 + w, -1 + h);
            c->MoveTo(20, 30);
            c->LineTo(20 + w * 2, 30);
            c->MoveTo(30, 20);
            c->LineTo(30, 20 + h * 2);
            c->MoveTo(39, 0);
            c->LineTo(39, h * 3);
          }
          ASSERT_EQ(plain.Image(), fast.Image())
              << "ratio " << ratio << " pen " << pw << " w " << w << " h " << h << ": "
              << FirstDifference(plain.Image(), fast.Image());
        }
  }
}

}  // namespace
}  // namespace canvas

namespace canvas {
namespace {

// Draws the same calls on a plain and a fast canvas and compares.
struct TwoCanvases {
  TwoCanvases(int w, int h, double ratio = 1.0) : plain(w, h, ratio), fast(w, h, ratio) {
    plain.SetFastPaths(false);
  }
  template <class F>
  void Both(F&& draw) {
    draw(plain);
    draw(fast);
  }
  canvas::QImageCanvas plain, fast;
};

TEST(FastTextsMatchPlain, ColoursAndClippingAtEveryEdge) {
  // Texts whose pixels leave the box (accent, descender), a font colour equal
  // to the brush colour, a clear brush, each slid across all four edges.
  struct Case {
    const char* text;
    WinColor font, brush;
    canvas::BrushStyle style;
    int size;
  } cases[] = {{"Wg\xC9j", colors::Lime, colors::Black, canvas::BrushStyle::Solid, 8},
               {"R17", colors::Yellow, colors::Yellow, canvas::BrushStyle::Solid, 6},
               {"\xC5q|", colors::White, colors::Blue, canvas::BrushStyle::Clear, 14},
               {"1000", colors::Black, colors::White, canvas::BrushStyle::Solid, 5}};
  for (double ratio : kRatios)
    for (const Case& c : cases) {
      TwoCanvases t(48, 36, ratio);
      const int w = t.plain.TextWidth(c.text), h = t.plain.TextHeight();
      for (int off = -w - 2; off <= 3; ++off) {
        t.Both([&](canvas::QImageCanvas& cv) {
          cv.Image().fill(0xFF202020u);
          cv.font.Color = c.font;
          cv.font.Size = c.size;
          cv.brush.Color = c.brush;
          cv.brush.Style = c.style;
          cv.TextOut(off, off * h / std::max(w, 1), c.text);
          cv.TextOut(48 - w - off, 36 - h - off * h / std::max(w, 1), c.text);
          cv.TextOut(20, 36 - h - off, c.text);
        });
        ASSERT_EQ(t.plain.Image(), t.fast.Image())
            << "ratio " << ratio << " " << c.text << " offset " << off << ": "
            << FirstDifference(t.plain.Image(), t.fast.Image());
      }
    }
}

TEST(FastTextsMatchPlain, ThousandsOfDifferentTextsAndTheFirstAgain) {
  // More texts than the first table holds: they must still be found (and
  // stay right) after the table has grown.
  TwoCanvases t(200, 60);
  auto draw = [&](int from, int to) {
    t.Both([&](canvas::QImageCanvas& cv) {
      for (int i = from; i < to; ++i) {
        cv.font.Size = 5 + i % 3;
        cv.font.Color = (i & 1) ? colors::Lime : colors::Aqua;
        cv.TextOut((i * 37) % 190 - 5, (i * 11) % 55 - 5, std::to_string(i));
      }
    });
  };
  draw(0, 6000);
  ASSERT_EQ(t.plain.Image(), t.fast.Image()) << FirstDifference(t.plain.Image(), t.fast.Image());
  t.Both([](canvas::QImageCanvas& cv) { cv.Image().fill(0xFF000000u); });
  draw(0, 40);
  draw(5960, 6000);
  EXPECT_EQ(t.plain.Image(), t.fast.Image()) << FirstDifference(t.plain.Image(), t.fast.Image());
}

TEST(FastTextsMatchPlain, EveryWidthAboutWholeBytesOfPixels) {
  // A text on a solid box is written 8 pixels at a time, its last 8 again
  // over the ones before: boxes a few pixels either side of a multiple of 8
  // (1 to 6 digits at every size), inside, cut at the left and right edges,
  // and two labels of different colours where each overlaps the other.
  for (double ratio : kRatios)
    for (int size = 5; size <= 14; ++size)
      for (const char* text : {"1", "11", "111", "1111", "11111", "111111", "W"}) {
        TwoCanvases t(70, 24, ratio);
        t.Both([&](canvas::QImageCanvas& cv) {
          cv.Image().fill(0xFF203040u);
          cv.font.Size = size;
          cv.brush.Style = canvas::BrushStyle::Solid;
          cv.brush.Color = colors::Black;
          cv.font.Color = colors::Yellow;
          const int w = cv.TextWidth(text);
          cv.TextOut(3, 2, text);
          cv.TextOut(-w / 2, 8, text);
          cv.TextOut(70 - w / 2, 8, text);
          cv.font.Color = colors::Lime;
          cv.TextOut(5, 4, text);
        });
        ASSERT_EQ(t.plain.Image(), t.fast.Image())
            << "ratio " << ratio << " size " << size << " " << text << ": "
            << FirstDifference(t.plain.Image(), t.fast.Image());
      }
}

TEST(FastTextsMatchPlain, LabelsPutTogetherFromGlyphsAtEverySize) {
  // A new label is put together from its glyphs, each at the whole pixel
  // below the sum of the fractional advances before it; a glyph placed a
  // pixel off, or a total advance rounded the other way, shows here. Every
  // printable character follows every other somewhere (so each lands at
  // many fractions of a pixel), beside the labels boards are made of; the
  // putting together must stay on, as its first texts are checked against
  // painting and a mismatch would quietly turn it off.
  std::vector<std::string> texts = {"U12",     "R1024",  "TP8999", "12345", "C31", "GND",  "N00006",
                                    "VCC_3V3", "J1.A12", "1",      "W",     "i",   "  x  "};
  for (int start = 0; start < 95; ++start) {
    std::string t;
    for (int k = 0; k < 20; ++k) t += static_cast<char>(0x20 + (start + k * (start % 11 + 1)) % 95);
    texts.push_back(t);
  }
  for (double ratio : kRatios)
    for (int size = 2; size <= 40; size += (size < 16 ? 1 : 3)) {
      TwoCanvases t(900, 64, ratio);
      t.Both([&](canvas::QImageCanvas& cv) {
        cv.Image().fill(0xFF203040u);
        cv.font.Size = size;
        for (std::size_t i = 0; i < texts.size(); ++i) {
          cv.brush.Style = i % 3 == 0 ? canvas::BrushStyle::Clear : canvas::BrushStyle::Solid;
          cv.brush.Color = colors::Black;
          cv.font.Color = i % 2 ? colors::Yellow : colors::White;
          cv.TextOut(static_cast<int>(i * 13 % 700) - 20, static_cast<int>(i * 7 % 50) - 5,
                     texts[i]);
        }
      });
      ASSERT_EQ(t.plain.Image(), t.fast.Image())
          << "ratio " << ratio << " size " << size << ": "
          << FirstDifference(t.plain.Image(), t.fast.Image());
      // Qt draws a font of 64 device pixels or more from outlines, where a
      // glyph differs with its position: those texts stay painted.
      const bool small = size * 96 * ratio / 72 < 63.5;
      EXPECT_EQ(t.fast.ComposesTexts(), small) << "ratio " << ratio << " size " << size;
    }
}

TEST(FastPathsMatchPlain, FarOutsideTheImageDrawsNothing) {
  // Anchors near the ends of the int range: nothing lands in the image and
  // nothing overflows (the sanitizer build checks the latter).
  const int far[] = {INT_MIN, INT_MIN + 1, -1000000000, 1000000000, INT_MAX - 40, INT_MAX - 21};
  for (bool fastPaths : {false, true})
    for (int pw : {1, 2})
      for (int x : far)
        for (int y : {INT_MIN, 5, INT_MAX - 20}) {
          canvas::QImageCanvas c(40, 30);
          c.SetFastPaths(fastPaths);
          c.pen.Width = pw;
          c.pen.Color = colors::Red;
          c.Ellipse(x, y, x + 7, y + 7);
          c.Ellipse(x, 3, x + 7, 10);
          c.TextOut(x, y, "U12");
          c.TextOut(x, 3, "U12");
          c.TextOut(3, x, "U12");
          c.Rectangle(x, y, x + 20, y + 12);
          c.Rectangle(x, 3, x + 20, 15);
          SCOPED_TRACE(testing::Message()
                       << "fast " << fastPaths << " pen " << pw << " at " << x << "," << y);
          for (int py = 0; py < 30; ++py)
            for (int px = 0; px < 40; ++px)
              ASSERT_EQ(c.Image().pixel(px, py), 0xFF000000u) << px << "," << py;
        }
}

}  // namespace
}  // namespace canvas
