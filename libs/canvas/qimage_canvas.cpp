#include "qimage_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/board_text.h"
#include "platform/portable.h"
#include "raster_pixels.h"

namespace canvas {

using raster::ApplyStamp;
using raster::NotXor;
using raster::Order;
using raster::PenPixels;
using raster::Target;
using raster::TargetOf;

namespace {

struct GlyphKey {
  std::uint32_t size;   // device w << 16 | h
  std::uint32_t style;  // pen width << 2 | brush solid << 1 | dash
  QRgb pen, brush;
  // The pen band's box about the device box, one byte per edge: at a
  // fractional ratio it depends on where the box starts.
  std::uint32_t clip;
  bool operator==(const GlyphKey& o) const {
    return size == o.size && style == o.style && pen == o.pen && brush == o.brush && clip == o.clip;
  }
  // Slot in the small direct-mapped cache in front of the hash map.
  unsigned Slot() const { return (size * 7 + style + pen * 3 + brush * 5 + clip) & 15u; }
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& k) const {
    std::uint64_t v = (std::uint64_t(k.size) << 32) ^ k.pen;
    v = v * 0x9E3779B97F4A7C15ull ^ (std::uint64_t(k.brush) << 8) ^ k.style ^
        (std::uint64_t(k.clip) << 40);
    return static_cast<std::size_t>(v * 0xBF58476D1CE4E5B9ull ^ (v >> 31));
  }
};

}  // namespace

// A rendered text is its box of brush colour plus the runs of pixels in the
// font colour (in or outside the box), or, the common case of a label on a
// solid box that holds all its pixels, one bit per box pixel (see bitsAt).
// Kept this way a board's thousands of texts fit in the processor's caches,
// where copies of every pixel did not; the bits also write each pixel once.
struct TextRun {
  std::int16_t y, x, len;  // relative to the text's top-left corner
};

struct TextEntry {
  std::uint64_t hash;
  std::uint32_t bytesAt, bytesLen;  // in Caches::textBytes
  std::int32_t pixels;
  QRgb fontColour, brushColour;
  bool brushSolid;
  std::int32_t boxW, boxH;                // brush box, when solid
  std::uint32_t runsAt, runCount;         // in Caches::textRuns
  std::int32_t left, top, right, bottom;  // bounding box of the runs
  std::int32_t stamp;  // index in Caches::textStamps when runs cannot hold it, else -1
  // A text on a solid box at least 8 pixels wide that holds all its font
  // pixels is kept as one bit per pixel of its box instead of runs (1: font
  // colour): per row boxW / 8 bytes, then, when boxW is not a multiple of 8,
  // one byte for the row's last 8 pixels. Each byte is 8 pixels copied from
  // a table of the colour pair: every pixel written once, in whole stores.
  std::int32_t bitsAt;  // in Caches::textBits, or -1 (runs or stamp)
};

namespace {

// Four pixels in one store. The spans here are mostly a few pixels long,
// where a call to memset or memcpy costs more than the writing itself.
// (GCC's vector type; the portable build stores the same values one by one.)
#if KERROW_GNU_VECTORS
typedef std::uint32_t Px4 __attribute__((vector_size(16)));
#endif

inline void FillSpan(QRgb* p, int n, QRgb c) {
  if (n < 4) {
    if (n <= 0) return;
    // 1 to 3 pixels without a branch: indexes 0, n / 2 and n - 1 cover them.
    p[0] = c;
    p[n / 2] = c;
    p[n - 1] = c;
    return;
  }
#if KERROW_GNU_VECTORS
  const Px4 v = {c, c, c, c};
#else
  const QRgb v[4] = {c, c, c, c};
#endif
  QRgb* last = p + (n - 4);
  // Long spans (a whole picture's rows) 32 pixels a step: a quarter of the
  // loop's own instructions.
  for (; p + 28 < last; p += 32) {
    std::memcpy(p, &v, sizeof v);
    std::memcpy(p + 4, &v, sizeof v);
    std::memcpy(p + 8, &v, sizeof v);
    std::memcpy(p + 12, &v, sizeof v);
    std::memcpy(p + 16, &v, sizeof v);
    std::memcpy(p + 20, &v, sizeof v);
    std::memcpy(p + 24, &v, sizeof v);
    std::memcpy(p + 28, &v, sizeof v);
  }
  for (; p + 4 < last; p += 8) {
    std::memcpy(p, &v, sizeof v);
    std::memcpy(p + 4, &v, sizeof v);
  }
  if (p < last) std::memcpy(p, &v, sizeof v);
  std::memcpy(last, &v, sizeof v);  // may overlap the store before it
}

// Writes colour (or NOT(colour XOR pixel)) over x1..x2-1, y1..y2-1, clipped.
// Copying is its own loop: sharing one with NotXor made every small fill
// pay for the NotXor loop's setup.
// (64 bits: a box may span the int range and reach beyond it.)
void FillBox(const Target& t, std::int64_t bx1, std::int64_t by1, std::int64_t bx2,
             std::int64_t by2, QRgb colour, bool notXor) {
  const int x1 = static_cast<int>(std::max<std::int64_t>(bx1, 0));
  const int y1 = static_cast<int>(std::max<std::int64_t>(by1, 0));
  const int x2 = static_cast<int>(std::min<std::int64_t>(bx2, t.w));
  const int y2 = static_cast<int>(std::min<std::int64_t>(by2, t.h));
  if (x1 >= x2 || y1 >= y2) return;
  if (!notXor) {
    for (int y = y1; y < y2; ++y) FillSpan(t.Row(y) + x1, x2 - x1, colour);
    return;
  }
  for (int y = y1; y < y2; ++y) {
    QRgb* row = t.Row(y);
    for (int x = x1; x < x2; ++x) row[x] = NotXor(colour, row[x]);
  }
}

// A glyph's runs copied into the image, copy mode, the stamp wholly inside:
// the glyph rows of a board picture are 4 to 16 pixels long, copied with
// overlapping stores and no loop.
void CopyGlyph(const Target& t, const Stamp& stamp, int ax, int ay) {
  const QRgb* pixels = stamp.pixels.data();
  for (const Stamp::Run& run : stamp.runs) {
    QRgb* d = t.Row(ay + run.y) + (ax + run.x);
    const QRgb* src = pixels + run.offset;
    const int n = run.len;
    if (n >= 8 && n <= 16) {
      std::memcpy(d, src, 16);
      std::memcpy(d + 4, src + 4, 16);
      std::memcpy(d + n - 8, src + n - 8, 16);
      std::memcpy(d + n - 4, src + n - 4, 16);
    } else if (n >= 4 && n < 8) {
      std::memcpy(d, src, 16);
      std::memcpy(d + n - 4, src + n - 4, 16);
    } else {
      raster::CopySpan(d, src, n);
    }
  }
}

constexpr int kMaxGlyphBox = 64;
// Up to this many device pixels the plain path draws an ellipse through a
// stamp too (painter_canvas.cpp), so a kept stamp gives its very pixels.
constexpr int kMaxLargeGlyphBox = 2048;
constexpr std::size_t kMaxGlyphs = 8192;
// Room for every label of a large board (100 000 nail numbers and 50 000
// part names, about 120 bytes each): at 50 000 such a picture emptied the
// cache several times per drawing and rendered every label afresh.
constexpr std::size_t kMaxTexts = 262144;

// The first texts put together at each font size are painted as well and
// compared; one difference and that size goes back to painting.
constexpr int kCheckedTexts = 64;
constexpr int kMaxComposedFontPixels = 64;

}  // namespace

// The printable ASCII glyphs of one device font size. The canvas font is
// drawn without kerning or antialiasing, and a glyph looks the same at
// every position: a label's pixels are its glyphs' pixels, each glyph at the
// whole pixel below the sum of the advances before it (kept in the 64ths
// of a pixel the text layout counts in), wherever the layout shapes each
// neighbouring pair as the two glyphs alone (not "fi", a ligature). Put
// together from these masks a new label costs about a microsecond;
// painted, it cost tens, and the first picture of a large board with its
// labels on shows 150 000 new ones.
struct FontGlyphs {
  static constexpr int kFirst = 0x20, kLast = 0x7E;
  struct Glyph {
    int advance = 0;                   // in 64ths of a pixel
    int left = 0, top = 0, width = 0;  // its pixels' box, from the text box's top-left
    bool usable = false;
    std::uint32_t index = 0;          // in the font
    std::vector<std::uint64_t> rows;  // from top down; bit x is pixel left + x
  };
  static constexpr int kCount = kLast - kFirst + 1;
  QFont font;
  bool usable = false;
  int checked = 0;
  Glyph glyphs[kCount];
  std::uint8_t pairs[kCount * kCount] = {};  // 0 not yet shaped, 1 two glyphs as alone, 2 not

  // The glyphs the layout gives a text: its indexes and x positions.
  static QGlyphRun Shaped(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 ? runs.front() : QGlyphRun();
  }
  bool PairComposes(int a, int b) {
    std::uint8_t& known = pairs[(a - kFirst) * kCount + (b - kFirst)];
    if (known == 0) {
      const Glyph &ga = glyphs[a - kFirst], &gb = glyphs[b - kFirst];
      const QGlyphRun run =
          Shaped(QString(QChar(static_cast<char16_t>(a))) + QChar(static_cast<char16_t>(b)), font);
      const QList<quint32> indexes = run.glyphIndexes();
      const QList<QPointF> at = run.positions();
      known = indexes.size() == 2 && at.size() == 2 && indexes[0] == ga.index &&
                      indexes[1] == gb.index && at[0].x() == 0 && at[1].x() * 64 == ga.advance
                  ? 1
                  : 2;
    }
    return known == 1;
  }
};

struct QImageCanvas::Caches {
  std::unordered_map<GlyphKey, Stamp, GlyphKeyHash> glyphs;
  // The glyphs in use right now (a picture alternates between a handful of
  // colours and sizes), found without hashing: a direct-mapped cache.
  GlyphKey recentKeys[16]{};
  const Stamp* recent[16]{};

  // Texts in one open-addressing table of entry numbers (0: empty slot),
  // their bytes and runs in shared pools: a lookup hashes the bytes once and
  // allocates nothing, and a drawing reads little memory.
  std::vector<TextEntry> texts;
  std::vector<std::uint32_t> textSlots = std::vector<std::uint32_t>(8192, 0u);
  std::vector<char> textBytes;
  std::vector<TextRun> textRuns;
  std::vector<std::uint8_t> textBits;
  std::vector<Stamp> textStamps;
  std::unordered_map<int, std::unique_ptr<FontGlyphs>> fontGlyphs;  // by device pixels
  std::vector<std::uint64_t> composeRows;
  // For each byte of text bits its 8 pixels in a brush and font colour, for
  // the last few colour pairs (a picture draws its labels in a handful).
  struct PairTable {
    QRgb brush = 0, font = 0;
    std::vector<QRgb> pixels;  // 256 x 8, empty until first used
  };
  PairTable pairTables[4];

  // Ellipses too large for the glyph map, last used first: a zoomed-in
  // picture draws the same few large glyphs (pins, nails, marked ones) over
  // and over, and painting one afresh each time is most of its cost.
  static constexpr int kLargeGlyphs = 4;
  GlyphKey largeKeys[kLargeGlyphs]{};
  Stamp largeStamps[kLargeGlyphs];
  int largeCount = 0;
};

QImageCanvas::QImageCanvas(int width, int height, double ratio)
    : PainterCanvas(ratio), caches_(std::make_unique<Caches>()) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  owned_ = QImage(static_cast<int>(ToDevice(width)), static_cast<int>(ToDevice(height)),
                  QImage::Format_RGB32);
  owned_.fill(0xFF000000u);
  owned_.setDevicePixelRatio(Ratio());
  Attach(&owned_, width, height);
}

QImageCanvas::QImageCanvas(QImage& image)
    : PainterCanvas(1.0), caches_(std::make_unique<Caches>()) {
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1.0);
  Attach(&image, image.width(), image.height());
}

QImageCanvas::~QImageCanvas() {
  Flush();
}

void QImageCanvas::SetFastPaths(bool on) {
  fast_ = on;
}

QImage& QImageCanvas::Image() {
  Flush();
  return *RasterImage();
}

void QImageCanvas::Resize(int width, int height) {
  Resize(width, height, Ratio());
}

void QImageCanvas::Resize(int width, int height, double ratio) {
  Flush();
  width = std::max(width, 0);
  height = std::max(height, 0);
  QImage& image = *RasterImage();
  if (ratio != Ratio()) {
    // A new ratio (the window moved to another screen): a new black picture;
    // the glyphs and texts were drawn for the old one.
    SetRatio(ratio);
    *caches_ = Caches{};
    QImage next(static_cast<int>(ToDevice(width)), static_cast<int>(ToDevice(height)),
                QImage::Format_RGB32);
    next.fill(0xFF000000u);
    next.setDevicePixelRatio(Ratio());
    image = next;
    Attach(&image, width, height);
    return;
  }
  if (width == Width() && height == Height()) return;
  QImage next(static_cast<int>(ToDevice(width)), static_cast<int>(ToDevice(height)),
              QImage::Format_RGB32);
  next.fill(0xFF000000u);
  {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    image.setDevicePixelRatio(1.0);
    p.drawImage(0, 0, image);
  }
  next.setDevicePixelRatio(Ratio());
  image = next;
  Attach(&image, width, height);
}

void QImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (!PrepareRectangle(x1, y1, x2, y2)) return;
  if (fast_ && FastRectangle(x1, y1, x2, y2)) return;
  PlainRectangle(x1, y1, x2, y2);
}

void QImageCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  if (fast_ && FastEllipse(x1, y1, x2, y2)) return;
  PlainEllipse(x1, y1, x2, y2);
}

void QImageCanvas::Ellipses(const Point* centres, int count, int r) {
  // An ellipse two pixels across is its pen's 2 x 2 box (FastEllipse): at
  // a ratio of 1 those are filled straight into the image, found once.
  if (!fast_ || r != 1 || Ratio() != 1.0) {
    Canvas::Ellipses(centres, count, r);
    return;
  }
  const Target t = TargetOf(*RasterImage());
  const QRgb colour = ToQRgb(pen.Color);
  const bool notXor = pen.Mode == PenMode::NotXor;
  for (int i = 0; i < count; ++i) {
    const std::int64_t x = centres[i].X, y = centres[i].Y;
    if (notXor || x < 1 || y < 1 || x >= t.w || y >= t.h) {
      FillBox(t, x - 1, y - 1, x + 1, y + 1, colour, notXor);
      continue;
    }
    QRgb* above = t.Row(static_cast<int>(y) - 1) + (x - 1);
    QRgb* row = t.Row(static_cast<int>(y)) + (x - 1);
    above[0] = above[1] = row[0] = row[1] = colour;
  }
}

void QImageCanvas::LineTo(int x, int y) {
  const Point pts[2] = {penPos_, {x, y}};
  penPos_ = {x, y};
  if (fast_ && FastLine(pts[0].X, pts[0].Y, x, y)) return;
  // The slow paths are the two-point polyline's; named, so that a derived
  // canvas's Polyline cannot change what LineTo draws.
  QImageCanvas::Polyline(pts, 2);
}

void QImageCanvas::Polyline(const Point* points, int count) {
  if (!points || count < 2) return;
  if (fast_ && std::max(pen.Width, 1) == 1) {
    int phase = 0;
    for (int i = 0; i + 1 < count; ++i)
      FastPixels(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, phase);
    return;
  }
  PlainPolyline(points, count);
}

void QImageCanvas::TextOut(int x, int y, std::string_view latin1) {
  if (latin1.empty()) return;
  if (fast_ && FastTextOut(x, y, latin1)) return;
  PlainTextOut(x, y, latin1);
}

void QImageCanvas::FillRect(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  if (x2 == x1 || y2 == y1 || brush.Style == BrushStyle::Clear) return;
  if (fast_) {
    SpanFill(x1, y1, x2, y2, ToQRgb(brush.Color), false);
    return;
  }
  PlainFillRect(x1, y1, x2, y2);
}

// ---- Fast paths -----------------------------------------------------------

// Logical box x1..x2-1, y1..y2-1, mapped to the device.
void QImageCanvas::SpanFill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                            QRgb colour, bool notXor) {
  if (Ratio() == 1.0) {
    FillBox(TargetOf(*RasterImage()), x1, y1, x2, y2, colour, notXor);
    return;
  }
  const QRect r = DeviceBox(x1, y1, x2, y2);
  FillBox(TargetOf(*RasterImage()), r.left(), r.top(), r.left() + r.width(), r.top() + r.height(),
          colour, notXor);
}

namespace {

std::uint64_t TextHash(std::string_view bytes, int pixels, QRgb fontColour, QRgb brushColour,
                       bool solid) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  h ^= (std::uint64_t(pixels) << 1) ^ solid;
  h *= 0x9E3779B97F4A7C15ull;
  h ^= (std::uint64_t(fontColour) << 32) ^ (solid ? brushColour : 0);
  return h * 0xBF58476D1CE4E5B9ull;
}

}  // namespace

bool QImageCanvas::FastRectangle(int x1, int y1, int x2, int y2) {
  if (pen.Style != PenStyle::Solid) return false;
  const bool notXor = pen.Mode == PenMode::NotXor;
  const Target t = TargetOf(*RasterImage());
  const QRgb pc = ToQRgb(pen.Color);
  if (std::max(pen.Width, 1) == 1 && !notXor && Ratio() == 1.0) {
    // The frames of a board picture: one pass over the rows, clipped once.
    // (Copy only: NotXor must not touch the corner of a one-pixel-wide box twice.)
    const int cx1 = std::max(x1, 0), cx2 = std::min(x2, t.w);
    const int cy1 = std::max(y1, 0), cy2 = std::min(y2, t.h);
    if (cx1 >= cx2 || cy1 >= cy2) return true;
    const bool fill = brush.Style == BrushStyle::Solid;
    const QRgb bc = ToQRgb(brush.Color);
    // Interior columns x1 + 1 .. x2 - 2, clipped.
    const int ix1 = std::max(cx1, x1 + 1), ix2 = std::min(cx2, x2 - 1);
    const bool leftIn = x1 >= 0, rightIn = x2 <= t.w;
    for (int y = cy1; y < cy2; ++y) {
      QRgb* row = t.Row(y);
      if (y == y1 || y == y2 - 1) {
        FillSpan(row + cx1, cx2 - cx1, pc);
        continue;
      }
      if (leftIn) row[x1] = pc;
      if (rightIn) row[x2 - 1] = pc;
      if (fill && ix1 < ix2) FillSpan(row + ix1, ix2 - ix1, bc);
    }
    return true;
  }
  if (std::max(pen.Width, 1) == 1 && !notXor) {
    // The same at another ratio on device pixels: the box minus its interior
    // (both mapped corner by corner) in the pen colour, the interior in the
    // brush colour, one pass over the rows.
    const std::int64_t bx1 = ToDevice(x1), bx2 = ToDevice(x2);
    const std::int64_t by1 = ToDevice(y1), by2 = ToDevice(y2);
    const std::int64_t ix1 = ToDevice(std::int64_t{x1} + 1), ix2 = ToDevice(std::int64_t{x2} - 1);
    const std::int64_t iy1 = ToDevice(std::int64_t{y1} + 1), iy2 = ToDevice(std::int64_t{y2} - 1);
    const auto clipX = [&](std::int64_t v) {
      return static_cast<int>(std::clamp<std::int64_t>(v, 0, t.w));
    };
    const auto clipY = [&](std::int64_t v) {
      return static_cast<int>(std::clamp<std::int64_t>(v, 0, t.h));
    };
    const int cx1 = clipX(bx1), cx2 = clipX(bx2), cy1 = clipY(by1), cy2 = clipY(by2);
    if (cx1 >= cx2 || cy1 >= cy2) return true;
    // Pen columns cx1..left-1 and right..cx2-1 beside an interior left..right-1.
    const int left = std::max(clipX(ix1), cx1), right = std::min(std::max(clipX(ix2), left), cx2);
    const int midTop = clipY(iy1), midBottom = clipY(iy2);
    const bool fill = brush.Style == BrushStyle::Solid;
    const QRgb bc = ToQRgb(brush.Color);
    for (int y = cy1; y < cy2; ++y) {
      QRgb* row = t.Row(y);
      if (y < midTop || y >= midBottom || left >= right) {
        FillSpan(row + cx1, cx2 - cx1, pc);
        continue;
      }
      FillSpan(row + cx1, left - cx1, pc);
      if (fill) FillSpan(row + left, right - left, bc);
      FillSpan(row + right, cx2 - right, pc);
    }
    return true;
  }
  const raster::RectPieces pieces = raster::PiecesOf(x1, y1, x2, y2, std::max(pen.Width, 1));
  const QRect& in = pieces.interior;
  if (brush.Style == BrushStyle::Solid && !in.isEmpty())
    SpanFill(in.left(), in.top(), in.right() + 1, in.bottom() + 1, ToQRgb(brush.Color), notXor);
  for (int i = 0; i < pieces.borderCount; ++i) {
    const QRect& r = pieces.border[i];
    SpanFill(r.left(), r.top(), r.right() + 1, r.bottom() + 1, pc, notXor);
  }
  return true;
}

bool QImageCanvas::FastEllipse(int x1, int y1, int x2, int y2) {
  const std::int64_t w = std::int64_t{x2} - x1, h = std::int64_t{y2} - y1;
  if (w <= 2 || h <= 2) {
    SpanFill(x1, y1, x2, y2, ToQRgb(pen.Color), pen.Mode == PenMode::NotXor);
    return true;
  }
  const bool large = w > kMaxGlyphBox || h > kMaxGlyphBox;
  const int pw = std::max(pen.Width, 1);
  const std::int64_t dx1 = ToDevice(x1), dy1 = ToDevice(y1);
  const std::int64_t dw = ToDevice(x2) - dx1, dh = ToDevice(y2) - dy1;
  if (dx1 < INT32_MIN || dx1 > INT32_MAX || dy1 < INT32_MIN || dy1 > INT32_MAX) return false;
  // The plain path draws larger ones in place, not through a stamp.
  if (large && (dw > kMaxLargeGlyphBox || dh > kMaxLargeGlyphBox)) return false;
  // The pen band's box relative to the device box (as EllipseStamp keeps it).
  const std::int64_t lo = pw / 2, hi = (pw + 1) / 2;
  const std::int64_t edges[4] = {ToDevice(x1 - lo) - dx1, ToDevice(y1 - lo) - dy1,
                                 ToDevice(std::int64_t{x2} - 1 + hi) - dx1 - dw,
                                 ToDevice(std::int64_t{y2} - 1 + hi) - dy1 - dh};
  std::uint32_t clip = 0;
  for (std::int64_t e : edges) {
    if (e < -127 || e > 127) return false;
    clip = clip << 8 | static_cast<std::uint32_t>(e + 128);
  }
  const bool solid = brush.Style == BrushStyle::Solid;
  const GlyphKey key{std::uint32_t(dw) << 16 | std::uint32_t(dh),
                     std::uint32_t(pw) << 2 | std::uint32_t(solid) << 1 |
                         std::uint32_t(pen.Style == PenStyle::Dash),
                     ToQRgb(pen.Color), solid ? ToQRgb(brush.Color) : 0, clip};
  Caches& c = *caches_;
  if (large) {
    // Move-to-front list: the one found (or made in the last place) first.
    int i = 0;
    while (i < c.largeCount && !(c.largeKeys[i] == key)) ++i;
    if (i == c.largeCount) {
      i = std::min(c.largeCount, Caches::kLargeGlyphs - 1);
      c.largeCount = i + 1;
      c.largeKeys[i] = key;
      EllipseStamp(static_cast<int>(dx1), static_cast<int>(dy1), static_cast<int>(dx1 + dw),
                   static_cast<int>(dy1 + dh), x1, y1, x2, y2, c.largeStamps[i]);
    }
    for (; i > 0; --i) {
      std::swap(c.largeKeys[i], c.largeKeys[i - 1]);
      std::swap(c.largeStamps[i], c.largeStamps[i - 1]);
    }
    ApplyStamp(TargetOf(*RasterImage()), c.largeStamps[0], static_cast<int>(dx1),
               static_cast<int>(dy1), pen.Mode == PenMode::NotXor);
    return true;
  }
  const unsigned slot = key.Slot();
  const Stamp* stamp = c.recent[slot];
  if (!stamp || !(c.recentKeys[slot] == key)) {
    auto it = c.glyphs.find(key);
    if (it == c.glyphs.end()) {
      if (c.glyphs.size() >= kMaxGlyphs) {
        c.glyphs.clear();
        std::fill(std::begin(c.recent), std::end(c.recent), nullptr);
      }
      it = c.glyphs.emplace(key, Stamp{}).first;
      EllipseStamp(static_cast<int>(dx1), static_cast<int>(dy1), static_cast<int>(dx1 + dw),
                   static_cast<int>(dy1 + dh), x1, y1, x2, y2, it->second);
    }
    stamp = &it->second;
    c.recentKeys[slot] = key;
    c.recent[slot] = stamp;
  }
  const Target t = TargetOf(*RasterImage());
  const bool notXor = pen.Mode == PenMode::NotXor;
  if (!notXor && !stamp->runs.empty() && dx1 + stamp->left >= 0 && dy1 + stamp->top >= 0 &&
      dx1 + stamp->right <= t.w && dy1 + stamp->bottom <= t.h) {
    CopyGlyph(t, *stamp, static_cast<int>(dx1), static_cast<int>(dy1));
    return true;
  }
  ApplyStamp(t, *stamp, static_cast<int>(dx1), static_cast<int>(dy1), notXor);
  return true;
}

// Width-1 segment written straight into the image: the same pixels, in the
// same order, that the plain path hands to QPainter::drawPoints.
void QImageCanvas::FastPixels(int x0, int y0, int x1, int y1, int& dashPhase) {
  const bool notXor = pen.Mode == PenMode::NotXor;
  const QRgb colour = ToQRgb(pen.Color);
  const bool dash = pen.Style == PenStyle::Dash;
  if (Ratio() != 1.0) {
    // Each logical pixel covers its device block.
    const Target t = TargetOf(*RasterImage());
    PenPixels(x0, y0, x1, y1, Width(), Height(), dash, dashPhase, [&](int x, int y) {
      // The pixel is on the picture, so its block fits int; FillBox clips.
      FillBox(t, static_cast<int>(ToDevice(x)), static_cast<int>(ToDevice(y)),
              static_cast<int>(ToDevice(std::int64_t{x} + 1)),
              static_cast<int>(ToDevice(std::int64_t{y} + 1)), colour, notXor);
    });
    return;
  }
  uchar* bits = RasterImage()->bits();
  const qsizetype stride = RasterImage()->bytesPerLine();
  PenPixels(x0, y0, x1, y1, Width(), Height(), dash, dashPhase, [&](int x, int y) {
    QRgb& px = reinterpret_cast<QRgb*>(bits + stride * y)[x];
    px = notXor ? NotXor(colour, px) : colour;
  });
}

bool QImageCanvas::FastLine(int x0, int y0, int x1, int y1) {
  const int pw = std::max(pen.Width, 1);
  if (pw == 1) {
    int phase = 0;
    FastPixels(x0, y0, x1, y1, phase);
    return true;
  }
  if (pw != 2 || pen.Mode != PenMode::Copy || pen.Style != PenStyle::Solid) return false;
  if ((x0 == x1) == (y0 == y1)) return false;  // slanted, or no length
  // QPainter's width-2 line with round caps (measured): one pixel beyond
  // each end, two pixels across: the one above (left of) the line and the
  // line's own.
  const QRgb pc = ToQRgb(pen.Color);
  const std::int64_t ax = x0, ay = y0;
  if (y0 == y1) {
    Order(x0, x1);
    SpanFill(std::int64_t{x0} - 1, ay - 1, std::int64_t{x1} + 1, ay + 1, pc, false);
  } else {
    Order(y0, y1);
    SpanFill(ax - 1, std::int64_t{y0} - 1, ax + 1, std::int64_t{y1} + 1, pc, false);
  }
  return true;
}

namespace {

// The text's runs in the font colour; the box is filled by the caller.
void ApplyTextRuns(const Target& t, const TextRun* runs, std::uint32_t count, const TextEntry& e,
                   int ax, int ay) {
  if (count == 0) return;
  const std::int64_t left = std::int64_t{ax} + e.left, right = std::int64_t{ax} + e.right;
  const std::int64_t top = std::int64_t{ay} + e.top, bottom = std::int64_t{ay} + e.bottom;
  if (right <= 0 || bottom <= 0 || left >= t.w || top >= t.h) return;
  const QRgb fc = e.fontColour;
  if (left >= 0 && top >= 0 && right <= t.w && bottom <= t.h) {
    for (const TextRun* r = runs; r != runs + count; ++r)
      FillSpan(t.Row(ay + r->y) + (ax + r->x), r->len, fc);
    return;
  }
  for (const TextRun* r = runs; r != runs + count; ++r) {
    const std::int64_t y = std::int64_t{ay} + r->y;
    if (y < 0 || y >= t.h) continue;
    const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{ax} + r->x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{ax} + r->x + r->len, t.w);
    if (x0 < x1) FillSpan(t.Row(static_cast<int>(y)) + x0, static_cast<int>(x1 - x0), fc);
  }
}

// The brush box clipped in 64 bits, as a text may sit anywhere in the int range.
void FillTextBox(const Target& t, int x, int y, int w, int h, QRgb colour) {
  const std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + w, t.w);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + h, t.h);
  if (x0 >= x1 || y0 >= y1) return;
  FillBox(t, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1),
          colour, false);
}

// A text kept as bits (see TextEntry::bitsAt) with its box at (ax, ay);
// table: 8 pixels for each byte value.
void ApplyTextBits(const Target& t, const std::uint8_t* bits, const QRgb* table, const TextEntry& e,
                   int ax, int ay) {
  const int w = e.boxW, full = w / 8, stride = full + (w % 8 != 0);
  const std::int64_t right = std::int64_t{ax} + w, bottom = std::int64_t{ay} + e.boxH;
  if (ax >= 0 && ay >= 0 && right <= t.w && bottom <= t.h) {
    for (int row = 0; row < e.boxH; ++row, bits += stride) {
      QRgb* p = t.Row(ay + row) + ax;
      for (int k = 0; k < full; ++k) std::memcpy(p + 8 * k, table + 8 * bits[k], 8 * sizeof(QRgb));
      // The last 8 pixels again, overlapping the bytes before.
      if (stride > full) std::memcpy(p + w - 8, table + 8 * bits[full], 8 * sizeof(QRgb));
    }
    return;
  }
  if (right <= 0 || bottom <= 0 || ax >= t.w || ay >= t.h) return;
  const int x0 = static_cast<int>(std::max<std::int64_t>(-std::int64_t{ax}, 0));
  const int x1 = static_cast<int>(std::min<std::int64_t>(t.w - std::int64_t{ax}, w));
  for (int row = 0; row < e.boxH; ++row, bits += stride) {
    const std::int64_t y = std::int64_t{ay} + row;
    if (y < 0 || y >= t.h) continue;
    QRgb* line = t.Row(static_cast<int>(y));
    for (int x = x0; x < x1; ++x) {
      const bool font =
          x < full * 8 ? (bits[x / 8] >> (x % 8) & 1) : (bits[full] >> (x - (w - 8)) & 1);
      line[ax + x] = font ? e.fontColour : e.brushColour;
    }
  }
}

bool FitsInt16(int v) {
  return v >= INT16_MIN && v <= INT16_MAX;
}

}  // namespace

namespace {

void ClearBounds(TextEntry& e) {
  e.left = e.top = INT32_MAX;
  e.right = e.bottom = INT32_MIN;
}

void AddRun(std::vector<TextRun>& runs, TextEntry& e, int y, int x, int len) {
  runs.push_back(
      {static_cast<std::int16_t>(y), static_cast<std::int16_t>(x), static_cast<std::int16_t>(len)});
  e.left = std::min(e.left, x);
  e.right = std::max(e.right, x + len);
  e.top = std::min(e.top, y);
  e.bottom = std::max(e.bottom, y + 1);
}

// The first bit at or after from that is set (or clear), or the row's end.
int NextBit(const std::uint64_t* row, int words, int from, bool set) {
  int w = from >> 6;
  if (w >= words) return words * 64;
  std::uint64_t bits = (set ? row[w] : ~row[w]) & (~std::uint64_t{0} << (from & 63));
  while (bits == 0) {
    if (++w >= words) return words * 64;
    bits = set ? row[w] : ~row[w];
  }
  return w * 64 + platform::CountTrailingZeros(bits);
}

}  // namespace

// The device font's text with its box at (margin, margin) of the cleared
// scratch image, which is big enough for the margin on every side.
const QImage& QImageCanvas::PaintTextInScratch(const QString& text, int advance, int margin) {
  const int height = Metrics(DeviceFont()).height();
  QImage& scratch = raster::Scratch(ScratchImage(), advance + 2 * margin, height + 2 * margin);
  QPainter p(&scratch);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  PaintText(p, margin, margin, text, advance);
  return scratch;
}

// The device font's text at (margin, margin) of the scratch image (which
// keeps it for a stamp), its font-coloured pixels appended as runs. False
// when the runs cannot hold it: pixels of other colours (a fallback font's
// antialiased glyph), or a text too wide for their 16 bits.
bool QImageCanvas::PaintTextRuns(std::string_view latin1, TextEntry& e, int& advance) {
  Caches& c = *caches_;
  const QFontMetrics& fm = Metrics(DeviceFont());
  const QString text = platform::BoardText(latin1);
  const int height = fm.height(), margin = height + 4;
  advance = fm.horizontalAdvance(text);
  const int sw = advance + 2 * margin, sh = height + 2 * margin;
  const QImage& scratch = PaintTextInScratch(text, advance, margin);
  const QRgb fc = e.fontColour, bc = e.brushColour;
  const bool solid = e.brushSolid;
  ClearBounds(e);
  // Every written pixel must be the box's brush colour inside the box or
  // the font colour; anything else keeps the whole picture as a stamp.
  bool runsHold = FitsInt16(sw) && FitsInt16(sh);
  for (int sy = 0; sy < sh && runsHold; ++sy) {
    const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(sy));
    const bool rowInBox = solid && sy >= margin && sy < margin + height;
    for (int sx = 0; sx < sw;) {
      const QRgb px = row[sx];
      const bool inBox = rowInBox && sx >= margin && sx < margin + advance;
      if (qAlpha(px) == 0) {
        if (inBox) runsHold = false;  // a box pixel the brush did not write
        ++sx;
        continue;
      }
      if (inBox && (px | 0xFF000000u) == bc && px != fc) {
        ++sx;
        continue;
      }
      if ((px | 0xFF000000u) != fc || qAlpha(px) != 0xFF) {
        runsHold = false;
        break;
      }
      const int start = sx;
      while (sx < sw && row[sx] == fc) ++sx;
      AddRun(c.textRuns, e, sy - margin, start - margin, sx - start);
    }
  }
  return runsHold;
}

FontGlyphs& QImageCanvas::GlyphsOfDeviceFont() {
  std::unique_ptr<FontGlyphs>& slot = caches_->fontGlyphs[DeviceFontPixels()];
  if (slot) return *slot;
  slot = std::make_unique<FontGlyphs>();
  FontGlyphs& g = *slot;
  const QFontMetrics& fm = Metrics(DeviceFont());
  const QFontMetricsF exact(fm);
  g.font = FontOf(DeviceFont());
  const int height = fm.height(), margin = height + 4;
  // Each glyph alone, as a text on a clear brush.
  const BrushStyle style = brush.Style;
  brush.Style = BrushStyle::Clear;
  g.usable = true;
  for (int ch = FontGlyphs::kFirst; ch <= FontGlyphs::kLast && g.usable; ++ch) {
    FontGlyphs::Glyph& glyph = g.glyphs[ch - FontGlyphs::kFirst];
    const QString text(QChar(static_cast<char16_t>(ch)));
    const qreal exactAdvance = exact.horizontalAdvance(text) * 64;
    glyph.advance = static_cast<int>(std::lround(exactAdvance));
    // An advance finer than the layout's 64ths: positions would not add up.
    if (exactAdvance != glyph.advance || glyph.advance < 0 || glyph.advance > 64 * 4096)
      g.usable = false;
    const QList<quint32> shaped = FontGlyphs::Shaped(text, g.font).glyphIndexes();
    if (shaped.size() != 1) continue;  // not usable
    glyph.index = shaped.front();
    const int alone = fm.horizontalAdvance(text);
    const int sw = alone + 2 * margin, sh = height + 2 * margin;
    const QImage& scratch = PaintTextInScratch(text, alone, margin);
    int left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    bool opaque = true;
    for (int sy = 0; sy < sh; ++sy) {
      const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(sy));
      for (int sx = 0; sx < sw; ++sx) {
        if (qAlpha(row[sx]) == 0) continue;
        opaque = opaque && qAlpha(row[sx]) == 0xFF;
        left = std::min(left, sx);
        right = std::max(right, sx + 1);
        top = std::min(top, sy);
        bottom = std::max(bottom, sy + 1);
      }
    }
    glyph.usable = opaque && (left > right || right - left <= 64);
    if (!glyph.usable || left > right) continue;
    glyph.left = left - margin;
    glyph.top = top - margin;
    glyph.width = right - left;
    glyph.rows.assign(static_cast<std::size_t>(bottom - top), 0);
    for (int sy = top; sy < bottom; ++sy) {
      const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(sy));
      for (int sx = left; sx < right; ++sx)
        if (qAlpha(row[sx]) != 0)
          glyph.rows[static_cast<std::size_t>(sy - top)] |= 1ull << (sx - left);
    }
  }
  brush.Style = style;
  return g;
}

bool QImageCanvas::ComposesTexts() {
  return fast_ && DeviceFontPixels() < kMaxComposedFontPixels && GlyphsOfDeviceFont().usable;
}

// The text's runs from its glyphs (see FontGlyphs); false, with nothing
// appended, where they cannot give the painted pixels.
bool QImageCanvas::ComposeText(std::string_view latin1, TextEntry& e, int& advance) {
  // On a box of the font's own colour the painting's runs cover the box.
  if (e.brushSolid && e.brushColour == e.fontColour) return false;
  for (const char ch : latin1) {
    const unsigned u = static_cast<unsigned char>(ch);
    if (u < FontGlyphs::kFirst || u > FontGlyphs::kLast) return false;
  }
  // From 64 pixels Qt draws glyphs as outlines, not from its glyph cache,
  // and they come out a little different at different positions.
  if (DeviceFontPixels() >= kMaxComposedFontPixels) return false;
  FontGlyphs& g = GlyphsOfDeviceFont();
  if (!g.usable) return false;
  for (std::size_t i = 1; i < latin1.size(); ++i)
    if (!g.PairComposes(latin1[i - 1], latin1[i])) return false;
  int left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
  std::int64_t pos = 0;  // 64ths of a pixel
  for (const char ch : latin1) {
    const FontGlyphs::Glyph& glyph = g.glyphs[static_cast<unsigned char>(ch) - FontGlyphs::kFirst];
    if (!glyph.usable) return false;
    // Beyond the runs' 16 bits: painted, and kept as a stamp.
    if (pos > 64 * INT16_MAX) return false;
    const int at = static_cast<int>(pos >> 6);
    if (!glyph.rows.empty()) {
      left = std::min(left, at + glyph.left);
      right = std::max(right, at + glyph.left + glyph.width);
      top = std::min(top, glyph.top);
      bottom = std::max(bottom, glyph.top + static_cast<int>(glyph.rows.size()));
    }
    pos += glyph.advance;
  }
  const int height = Metrics(DeviceFont()).height(), margin = height + 4;
  if (pos > 64 * INT16_MAX) return false;
  advance = static_cast<int>((pos + 32) >> 6);
  if (!FitsInt16(advance + 2 * margin) || !FitsInt16(height + 2 * margin)) return false;
  Caches& c = *caches_;
  ClearBounds(e);
  const bool any = left < right;
  // A label on its box, once the size has been checked, goes straight to
  // the box's bits (see TextEntry::bitsAt): its masks laid on the box.
  const bool boxHolds = !any || (left >= 0 && top >= 0 && right <= advance && bottom <= height);
  const bool toBits = g.checked >= kCheckedTexts && e.brushSolid && boxHolds && advance >= 8 &&
                      height > 0 && c.textBits.size() <= INT32_MAX;
  if (toBits) {
    left = top = 0;
    right = advance;
    bottom = height;
  }
  if (any || toBits) {
    const int words = (right - left + 63) / 64, rows = bottom - top;
    std::vector<std::uint64_t>& bits = c.composeRows;
    bits.assign(static_cast<std::size_t>(words) * rows, 0);
    pos = 0;
    for (const char ch : latin1) {
      const FontGlyphs::Glyph& glyph =
          g.glyphs[static_cast<unsigned char>(ch) - FontGlyphs::kFirst];
      const int shift = static_cast<int>(pos >> 6) + glyph.left - left, w = shift >> 6,
                b = shift & 63;
      for (std::size_t r = 0; r < glyph.rows.size(); ++r) {
        std::uint64_t* row =
            bits.data() + static_cast<std::size_t>(glyph.top - top + static_cast<int>(r)) * words;
        row[w] |= glyph.rows[r] << b;
        if (b != 0 && w + 1 < words) row[w + 1] |= glyph.rows[r] >> (64 - b);
      }
      pos += glyph.advance;
    }
    if (toBits) {
      const int full = advance / 8, stride = full + (advance % 8 != 0);
      e.bitsAt = static_cast<std::int32_t>(c.textBits.size());
      c.textBits.resize(c.textBits.size() + static_cast<std::size_t>(stride) * height);
      std::uint8_t* out = c.textBits.data() + e.bitsAt;
      for (int y = 0; y < rows; ++y, out += stride) {
        const std::uint64_t* row = bits.data() + static_cast<std::size_t>(y) * words;
        for (int k = 0; k < full; ++k)
          out[k] = static_cast<std::uint8_t>(row[k / 8] >> (8 * (k % 8)));
        if (stride > full) {
          // The row's last 8 pixels.
          const int from = advance - 8, w = from >> 6, b = from & 63;
          std::uint64_t last = row[w] >> b;
          if (b > 56 && w + 1 < words) last |= row[w + 1] << (64 - b);
          out[full] = static_cast<std::uint8_t>(last);
        }
      }
      if (any) {
        e.left = left;
        e.right = right;
        e.top = top;
        e.bottom = bottom;
      }
      return true;
    }
    const int width = right - left;
    for (int y = 0; y < rows; ++y) {
      const std::uint64_t* row = bits.data() + static_cast<std::size_t>(y) * words;
      for (int x = NextBit(row, words, 0, true); x < width;) {
        const int end = std::min(NextBit(row, words, x, false), width);
        AddRun(c.textRuns, e, top + y, left + x, end - x);
        x = NextBit(row, words, end, true);
      }
    }
  }
  if (g.checked >= kCheckedTexts) return true;
  ++g.checked;
  TextEntry painted = e;
  painted.runsAt = static_cast<std::uint32_t>(c.textRuns.size());
  int paintedAdvance = 0;
  const bool holds = PaintTextRuns(latin1, painted, paintedAdvance);
  const std::size_t n = painted.runsAt - e.runsAt;
  const bool same =
      holds && paintedAdvance == advance && c.textRuns.size() - painted.runsAt == n &&
      std::equal(c.textRuns.begin() + e.runsAt, c.textRuns.begin() + painted.runsAt,
                 c.textRuns.begin() + painted.runsAt, [](const TextRun& a, const TextRun& b) {
                   return a.y == b.y && a.x == b.x && a.len == b.len;
                 });
  if (same) {
    c.textRuns.resize(painted.runsAt);
    return true;
  }
  g.usable = false;
  c.textRuns.resize(e.runsAt);
  return false;
}

bool QImageCanvas::FastTextOut(int x, int y, std::string_view latin1) {
  const int logicalX = x, logicalY = y;
  const std::int64_t dx = ToDevice(x), dy = ToDevice(y);
  // Beyond the int range a text is far off the image: nothing to draw.
  if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX) return true;
  x = static_cast<int>(dx);
  y = static_cast<int>(dy);
  const int pixels = DeviceFontPixels();
  const QRgb fc = ToQRgb(font.Color);
  const bool solid = brush.Style == BrushStyle::Solid;
  const QRgb bc = solid ? ToQRgb(brush.Color) : 0;
  Caches& c = *caches_;
  const std::uint64_t hash = TextHash(latin1, pixels, fc, bc, solid);
  const std::size_t mask = c.textSlots.size() - 1;
  std::size_t slot = static_cast<std::size_t>(hash >> 20) & mask;
  for (; c.textSlots[slot] != 0; slot = (slot + 1) & mask) {
    const TextEntry& e = c.texts[c.textSlots[slot] - 1];
    if (e.hash != hash || e.pixels != pixels || e.fontColour != fc || e.brushColour != bc ||
        e.brushSolid != solid || e.bytesLen != latin1.size() ||
        std::memcmp(c.textBytes.data() + e.bytesAt, latin1.data(), latin1.size()) != 0)
      continue;
    DrawTextEntry(e, x, y);
    return true;
  }
  if (c.texts.size() >= kMaxTexts) {
    c.texts.clear();
    c.textBytes.clear();
    c.textRuns.clear();
    c.textBits.clear();
    c.textStamps.clear();
    std::fill(c.textSlots.begin(), c.textSlots.end(), 0u);
    return FastTextOut(logicalX, logicalY, latin1);
  }
  if (latin1.size() > INT32_MAX) return false;

  const int height = Metrics(DeviceFont()).height(), margin = height + 4;
  TextEntry e{};
  e.hash = hash;
  e.bytesAt = static_cast<std::uint32_t>(c.textBytes.size());
  e.bytesLen = static_cast<std::uint32_t>(latin1.size());
  e.pixels = pixels;
  e.fontColour = fc;
  e.brushColour = bc;
  e.brushSolid = solid;
  e.runsAt = static_cast<std::uint32_t>(c.textRuns.size());
  e.stamp = -1;
  e.bitsAt = -1;
  int advance = 0;
  const bool runsHold = ComposeText(latin1, e, advance) || PaintTextRuns(latin1, e, advance);
  e.boxW = solid ? advance : 0;
  e.boxH = solid ? height : 0;
  if (runsHold && e.bitsAt >= 0) {
    e.runCount = 0;  // put together straight as bits
  } else if (runsHold) {
    e.runCount = static_cast<std::uint32_t>(c.textRuns.size()) - e.runsAt;
    const bool boxHolds =
        e.runCount == 0 || (e.left >= 0 && e.top >= 0 && e.right <= advance && e.bottom <= height);
    if (solid && boxHolds && advance >= 8 && height > 0 && c.textBits.size() <= INT32_MAX) {
      e.bitsAt = static_cast<std::int32_t>(c.textBits.size());
      const int full = advance / 8, stride = full + (advance % 8 != 0);
      c.textBits.resize(c.textBits.size() + static_cast<std::size_t>(stride) * height, 0);
      std::uint8_t* bits = c.textBits.data() + e.bitsAt;
      auto set = [&](int row, int x) {
        std::uint8_t* b = bits + static_cast<std::size_t>(row) * stride;
        if (x < full * 8) b[x / 8] |= std::uint8_t(1u << (x % 8));
        if (stride > full && x >= advance - 8) b[full] |= std::uint8_t(1u << (x - (advance - 8)));
      };
      const TextRun* runs = c.textRuns.data() + e.runsAt;
      for (std::uint32_t i = 0; i < e.runCount; ++i)
        for (int x = runs[i].x; x < runs[i].x + runs[i].len; ++x) set(runs[i].y, x);
      // The bits hold everything: the runs are not needed.
      c.textRuns.resize(e.runsAt);
      e.runCount = 0;
    }
  } else {
    c.textRuns.resize(e.runsAt);
    e.runCount = 0;
    e.boxW = e.boxH = 0;
    e.stamp = static_cast<std::int32_t>(c.textStamps.size());
    c.textStamps.emplace_back();
    // PaintTextRuns left the painting in the scratch image.
    raster::TakeStamp(ScratchImage(), QRect(0, 0, advance + 2 * margin, height + 2 * margin),
                      margin, margin, c.textStamps.back());
  }
  c.textBytes.insert(c.textBytes.end(), latin1.begin(), latin1.end());
  c.texts.push_back(e);
  c.textSlots[slot] = static_cast<std::uint32_t>(c.texts.size());
  if (c.texts.size() * 2 > c.textSlots.size()) {
    // Half full: twice the slots, every entry placed again by its hash.
    std::vector<std::uint32_t> grown(c.textSlots.size() * 2, 0u);
    const std::size_t m = grown.size() - 1;
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      std::size_t s = static_cast<std::size_t>(c.texts[i].hash >> 20) & m;
      while (grown[s] != 0) s = (s + 1) & m;
      grown[s] = static_cast<std::uint32_t>(i + 1);
    }
    c.textSlots.swap(grown);
  }
  DrawTextEntry(c.texts.back(), x, y);
  return true;
}

void QImageCanvas::DrawTextEntry(const TextEntry& e, int x, int y) {
  const Target t = TargetOf(*RasterImage());
  if (e.bitsAt >= 0) {
    Caches& c = *caches_;
    // Mixed, so that pairs differing only in high bits (yellow or lime on
    // black) do not share a table.
    const std::uint32_t mix = e.fontColour * 0x9E3779B1u ^ e.brushColour * 0x85EBCA6Bu;
    Caches::PairTable& pair = c.pairTables[(mix >> 30) % std::size(c.pairTables)];
    if (pair.pixels.empty() || pair.brush != e.brushColour || pair.font != e.fontColour) {
      pair.brush = e.brushColour;
      pair.font = e.fontColour;
      pair.pixels.resize(256 * 8);
      for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i) pair.pixels[b * 8 + i] = (b >> i & 1) ? pair.font : pair.brush;
    }
    ApplyTextBits(t, c.textBits.data() + e.bitsAt, pair.pixels.data(), e, x, y);
    return;
  }
  if (e.stamp >= 0) {
    ApplyStamp(t, caches_->textStamps[static_cast<std::size_t>(e.stamp)], x, y, false);
    return;
  }
  if (e.brushSolid) FillTextBox(t, x, y, e.boxW, e.boxH, e.brushColour);
  ApplyTextRuns(t, caches_->textRuns.data() + e.runsAt, e.runCount, e, x, y);
}

}  // namespace canvas
