#include "qimage_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "board_text.h"

namespace platform {
namespace {

__extension__ typedef __int128 Int128;

// The old platform's dash for pens of width 1: 18 pixels on, 6 off.
constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;

const char* const kFontFamily = "DejaVu Sans";

// Calls plot(x, y, t) for each pixel of the line from (x0, y0) towards
// (x1, y1) whose position lies in [0, w) x [0, h); t counts the pixels from
// the start. The start pixel is drawn, the end pixel is not. Along the major
// axis every step is one pixel; the minor coordinate is the exact offset
// rounded half up. Clipping is done by computing the range of t, so a line
// far outside the image costs nothing.
template <class Plot>
void RasterLine(int x0, int y0, int x1, int y1, int w, int h, Plot&& plot) {
  std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
  std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx == 0 && ady == 0) return;
  const bool xMajor = adx >= ady;
  const std::int64_t n = xMajor ? adx : ady;   // pixels: t = 0 .. n - 1
  const std::int64_t md = xMajor ? ady : adx;  // minor distance
  const std::int64_t a0 = xMajor ? x0 : y0, c0 = xMajor ? y0 : x0;
  const int sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int sc = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t aLim = xMajor ? w : h, cLim = xMajor ? h : w;
  if (aLim <= 0 || cLim <= 0) return;

  auto minorOffset = [&](std::int64_t t) {
    return static_cast<std::int64_t>((Int128{2} * t * md + n) / (Int128{2} * n));
  };

  std::int64_t tlo = 0, thi = n - 1;
  if (sa > 0) {
    tlo = std::max(tlo, -a0);
    thi = std::min(thi, aLim - 1 - a0);
  } else {
    tlo = std::max(tlo, a0 - (aLim - 1));
    thi = std::min(thi, a0);
  }
  if (tlo > thi) return;
  // Minor coordinate c0 + sc * m(t) within [0, cLim): m(t) in [mlo, mhi].
  std::int64_t mlo, mhi;
  if (sc > 0) {
    mlo = -c0;
    mhi = cLim - 1 - c0;
  } else {
    mlo = c0 - (cLim - 1);
    mhi = c0;
  }
  // m(t) never decreases: first t with m >= mlo, last t with m <= mhi.
  {
    std::int64_t lo = tlo, hi = thi + 1;
    while (lo < hi) {
      std::int64_t mid = lo + (hi - lo) / 2;
      if (minorOffset(mid) >= mlo)
        hi = mid;
      else
        lo = mid + 1;
    }
    tlo = lo;
  }
  {
    std::int64_t lo = tlo - 1, hi = thi;  // last t in [tlo, thi] with m <= mhi
    while (lo < hi) {
      std::int64_t mid = hi - (hi - lo) / 2;
      if (minorOffset(mid) <= mhi)
        lo = mid;
      else
        hi = mid - 1;
    }
    thi = lo;
  }
  for (std::int64_t t = tlo; t <= thi; ++t) {
    std::int64_t a = a0 + sa * t;
    std::int64_t c = c0 + sc * minorOffset(t);
    if (xMajor)
      plot(static_cast<int>(a), static_cast<int>(c), t);
    else
      plot(static_cast<int>(c), static_cast<int>(a), t);
  }
}

bool DashOn(std::int64_t phase) {
  return phase % kDashPeriod < kDashOn;
}

// Calls plot(x, y) for the pixels a width-1 pen draws of one segment;
// dashPhase carries the dash position from segment to segment, so that a
// polyline's dash runs on across its corners.
template <class Plot>
void PenPixels(int x0, int y0, int x1, int y1, int w, int h, bool dash, int& dashPhase,
               Plot&& plot) {
  const std::int64_t phase = dashPhase;
  RasterLine(x0, y0, x1, y1, w, h, [&](int x, int y, std::int64_t t) {
    if (!dash || DashOn(phase + t)) plot(x, y);
  });
  std::int64_t len = std::max(std::abs(std::int64_t{x1} - x0), std::abs(std::int64_t{y1} - y0));
  dashPhase = static_cast<int>((phase + len) % kDashPeriod);
}

void Order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

}  // namespace

// A picture that the plain path drew once into a small transparent image,
// kept as the runs of pixels it wrote: drawing it again anywhere copies the
// runs (clipped) and so gives exactly the plain path's pixels.
struct Stamp {
  struct Run {
    std::int32_t y, x, len, offset;  // position relative to the anchor; offset into pixels
  };
  std::vector<Run> runs;
  std::vector<QRgb> pixels;
  // Bounding box of the runs relative to the anchor, right and bottom
  // excluded: one test decides whether a stamp needs clipping at all.
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

namespace {

// Runs of the pixels written into the region of scratch (alpha not 0),
// relative to the anchor (ax, ay) of the scratch image.
void TakeStamp(const QImage& scratch, const QRect& region, int ax, int ay, Stamp& stamp) {
  stamp.runs.clear();
  stamp.pixels.clear();
  const QRect r = region.intersected(scratch.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    int x = r.left();
    const int end = r.right() + 1;
    while (x < end) {
      if (qAlpha(row[x]) == 0) {
        ++x;
        continue;
      }
      int start = x;
      while (x < end && qAlpha(row[x]) != 0) ++x;
      stamp.runs.push_back(
          {y - ay, start - ax, x - start, static_cast<std::int32_t>(stamp.pixels.size())});
      for (int i = start; i < x; ++i) stamp.pixels.push_back(row[i] | 0xFF000000u);
    }
  }
  if (stamp.runs.empty()) return;
  stamp.left = stamp.top = INT32_MAX;
  stamp.right = stamp.bottom = INT32_MIN;
  for (const Stamp::Run& run : stamp.runs) {
    stamp.left = std::min(stamp.left, run.x);
    stamp.right = std::max(stamp.right, run.x + run.len);
    stamp.top = std::min(stamp.top, run.y);
    stamp.bottom = std::max(stamp.bottom, run.y + 1);
  }
}

// Transparent scratch image of at least w x h, kept between calls.
QImage& Scratch(QImage& scratch, int w, int h) {
  if (scratch.width() < w || scratch.height() < h)
    scratch = QImage(std::max(w, scratch.width()), std::max(h, scratch.height()),
                     QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(scratch.scanLine(y));
    std::fill(row, row + w, 0u);
  }
  return scratch;
}

struct GlyphKey {
  std::uint32_t size;   // w << 16 | h
  std::uint32_t style;  // pen width << 2 | brush solid << 1 | dash
  QRgb pen, brush;
  bool operator==(const GlyphKey& o) const {
    return size == o.size && style == o.style && pen == o.pen && brush == o.brush;
  }
  // Slot in the small direct-mapped cache in front of the hash map.
  unsigned Slot() const { return (size * 7 + style + pen * 3 + brush * 5) & 15u; }
};

// An ellipse's stamp depends on its size, pen and brush only.
GlyphKey EllipseKey(int w, int h, const Pen& pen, const Brush& brush) {
  const int pw = std::max(pen.Width, 1);
  const bool solid = brush.Style == BrushStyle::Solid;
  return GlyphKey{std::uint32_t(w) << 16 | std::uint32_t(h),
                  std::uint32_t(pw) << 2 | std::uint32_t(solid) << 1 |
                      std::uint32_t(pen.Style == PenStyle::Dash),
                  ToQRgb(pen.Color), solid ? ToQRgb(brush.Color) : 0};
}

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& k) const {
    std::uint64_t v = (std::uint64_t(k.size) << 32) ^ k.pen;
    v = v * 0x9E3779B97F4A7C15ull ^ (std::uint64_t(k.brush) << 8) ^ k.style;
    return static_cast<std::size_t>(v * 0xBF58476D1CE4E5B9ull ^ (v >> 31));
  }
};

}  // namespace

// A rendered text is its box of brush colour plus the runs of pixels in the
// font colour (in or outside the box). Labels are a few dozen short runs
// over a box of a few hundred pixels: kept this way a board's thousands of
// texts fit in the processor's caches, where copies of every pixel did not.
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
};

namespace {

// NOT(colour XOR pixel), opaque: what RasterOp_NotSourceXorDestination
// gives on an RGB32 image.
inline QRgb NotXor(QRgb colour, QRgb pixel) {
  return ~(colour ^ pixel) | 0xFF000000u;
}

// The scan lines of the image, fetched once per drawing call: QImage::bits()
// detaches, and that call costs as much as writing a small glyph.
struct Target {
  uchar* bits;
  qsizetype stride;
  int w, h;
  QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits + stride * y); }
};

Target TargetOf(QImage& image) {
  return {image.bits(), image.bytesPerLine(), image.width(), image.height()};
}

// Four pixels in one store. The spans here are mostly a few pixels long,
// where a call to memset or memcpy costs more than the writing itself.
typedef std::uint32_t Px4 __attribute__((vector_size(16)));

inline void FillSpan(QRgb* p, int n, QRgb c) {
  if (n < 4) {
    if (n <= 0) return;
    // 1 to 3 pixels without a branch: indexes 0, n / 2 and n - 1 cover them.
    p[0] = c;
    p[n / 2] = c;
    p[n - 1] = c;
    return;
  }
  const Px4 v = {c, c, c, c};
  QRgb* last = p + (n - 4);
  for (; p + 4 < last; p += 8) {
    std::memcpy(p, &v, sizeof v);
    std::memcpy(p + 4, &v, sizeof v);
  }
  if (p < last) std::memcpy(p, &v, sizeof v);
  std::memcpy(last, &v, sizeof v);  // may overlap the store before it
}

// The overlapping first and last stores write the same values twice, which
// is harmless since source and destination never overlap.
inline void CopySpan(QRgb* d, const QRgb* s, int n) {
  if (n >= 4) {
    for (int i = 0; i < n - 4; i += 4) std::memcpy(d + i, s + i, 16);
    std::memcpy(d + n - 4, s + n - 4, 16);
  } else if (n >= 2) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 2, s + n - 2, 8);
  } else if (n == 1) {
    d[0] = s[0];
  }
}

void ApplyStamp(const Target& t, const Stamp& stamp, int ax, int ay, bool notXor) {
  if (stamp.runs.empty()) return;
  // 64 bits: an anchor near the ends of the int range must not overflow.
  const std::int64_t left = std::int64_t{ax} + stamp.left, right = std::int64_t{ax} + stamp.right;
  const std::int64_t top = std::int64_t{ay} + stamp.top, bottom = std::int64_t{ay} + stamp.bottom;
  if (right <= 0 || bottom <= 0 || left >= t.w || top >= t.h) return;
  const QRgb* pixels = stamp.pixels.data();
  if (!notXor && left >= 0 && top >= 0 && right <= t.w && bottom <= t.h) {
    for (const Stamp::Run& run : stamp.runs)
      CopySpan(t.Row(ay + run.y) + (ax + run.x), pixels + run.offset, run.len);
    return;
  }
  for (const Stamp::Run& run : stamp.runs) {
    const std::int64_t y = std::int64_t{ay} + run.y;
    if (y < 0 || y >= t.h) continue;
    std::int64_t x = std::int64_t{ax} + run.x, len = run.len;
    const QRgb* src = pixels + run.offset;
    if (x < 0) {
      len += x;
      src -= x;
      x = 0;
    }
    if (x + len > t.w) len = t.w - x;
    if (len <= 0) continue;
    QRgb* row = t.Row(static_cast<int>(y)) + x;
    if (notXor) {
      for (std::int64_t i = 0; i < len; ++i) row[i] = NotXor(src[i], row[i]);
    } else {
      CopySpan(row, src, static_cast<int>(len));
    }
  }
}

// Writes colour (or NOT(colour XOR pixel)) over x1..x2-1, y1..y2-1, clipped.
// Copying is its own loop: sharing one with NotXor made every small fill
// pay for the NotXor loop's setup.
void FillBox(const Target& t, int x1, int y1, int x2, int y2, QRgb colour, bool notXor) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, t.w);
  y2 = std::min(y2, t.h);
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

constexpr int kMaxGlyphBox = 64;
constexpr int kMaxScratchBox = 2048;
constexpr std::size_t kMaxGlyphs = 8192;
constexpr std::size_t kMaxTexts = 50000;

}  // namespace

struct QImageCanvas::Caches {
  // Fonts by pixel height, with their metrics.
  struct FontEntry {
    QFont font;
    QFontMetrics metrics;
  };
  std::unordered_map<int, std::unique_ptr<FontEntry>> fonts;
  FontEntry* current = nullptr;
  int currentPixels = -1;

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
  std::vector<Stamp> textStamps;

  QImage scratch;  // where ellipses and texts are drawn before they are copied
  // The plain path's last ellipses: a zoomed-in picture draws the same few
  // large glyphs (pins, nails, marked ones) over and over, and painting one
  // afresh each time is most of its cost. Too large for the glyph map.
  static constexpr int kPlainStamps = 4;
  Stamp plainStamps[kPlainStamps];
  GlyphKey plainKeys[kPlainStamps]{};
  bool plainValid[kPlainStamps]{};
  int plainNext = 0;
};

QImageCanvas::QImageCanvas(int width, int height)
    : owned_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32),
      image_(&owned_),
      caches_(std::make_unique<Caches>()) {
  owned_.fill(0xFF000000u);
}

QImageCanvas::QImageCanvas(QImage& image) : image_(&image), caches_(std::make_unique<Caches>()) {
  if (image_->format() != QImage::Format_RGB32)
    *image_ = image_->convertToFormat(QImage::Format_RGB32);
}

QImageCanvas::~QImageCanvas() {
  Flush();
}

void QImageCanvas::SetFastPaths(bool on) {
  fast_ = on;
}

void QImageCanvas::Flush() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

QImage& QImageCanvas::Image() {
  Flush();
  return *image_;
}

void QImageCanvas::Resize(int width, int height) {
  Flush();
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == image_->width() && height == image_->height()) return;
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(0xFF000000u);
  {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, *image_);
  }
  *image_ = next;
}

int QImageCanvas::Width() const {
  return image_->width();
}
int QImageCanvas::Height() const {
  return image_->height();
}

QPainter& QImageCanvas::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
  }
  return *painter_;
}

// Pen (and composition) of the current canvas pen on the painter.
void QImageCanvas::ApplyPen(QPainter& p) {
  const int w = std::max(pen.Width, 1);
  QPen qp{QColor::fromRgb(ToQRgb(pen.Color))};
  qp.setWidth(w);
  // Width 1 is the one-pixel cosmetic pen: no joins, so no miter spikes at
  // the ends of flat ellipses.
  qp.setCosmetic(w == 1);
  if (w > 1) {
    // The old platform's wide pens are geometric: round ends and joins.
    qp.setCapStyle(Qt::RoundCap);
    qp.setJoinStyle(Qt::RoundJoin);
  } else {
    qp.setJoinStyle(Qt::MiterJoin);
  }
  if (pen.Style == PenStyle::Dash)
    qp.setDashPattern({qreal(kDashOn) / w, qreal(kDashPeriod - kDashOn) / w});
  p.setPen(qp);
  p.setCompositionMode(pen.Mode == PenMode::NotXor ? QPainter::RasterOp_NotSourceXorDestination
                                                   : QPainter::CompositionMode_SourceOver);
}

// A box one pixel wide or high: the pen colour covers it.
void QImageCanvas::FillWithPenColour(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  ApplyPen(p);
  p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), QColor::fromRgb(ToQRgb(pen.Color)));
}

void QImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  // A box with its pen band wholly off the image draws nothing; QPainter
  // handed one near the ends of the int range wrapped it into the image.
  const std::int64_t lo = std::max(pen.Width, 1) / 2, hi = (std::max(pen.Width, 1) + 1) / 2;
  if (std::int64_t{x2} - 1 + hi <= 0 || std::int64_t{y2} - 1 + hi <= 0 ||
      std::int64_t{x1} - lo >= Width() || std::int64_t{y1} - lo >= Height())
    return;
  if (fast_ && FastRectangle(x1, y1, x2, y2)) return;
  PlainRectangle(x1, y1, x2, y2);
}

namespace {

// The pieces of a rectangle drawn with a solid pen of width w, without
// overlap (so that NotXor touches every pixel once): the border is a band of
// w pixels about each edge line x1, x2 - 1, y1, y2 - 1, from c - w/2 to
// c + (w+1)/2 - 1 (for w = 1 the edge line itself; for w = 2 one pixel
// outside it and the line, as QPainter strokes it).
struct RectPieces {
  QRect interior;
  QRect border[4];
  int borderCount = 0;
};

RectPieces PiecesOf(int x1, int y1, int x2, int y2, int w) {
  const int lo = w / 2, hi = (w + 1) / 2;
  const int l0 = x1 - lo, l1 = x1 + hi, r0 = x2 - 1 - lo, r1 = x2 - 1 + hi;
  const int t0 = y1 - lo, t1 = y1 + hi, b0 = y2 - 1 - lo, b1 = y2 - 1 + hi;
  RectPieces p;
  auto add = [&p](int ax, int ay, int bx, int by) {
    if (bx > ax && by > ay) p.border[p.borderCount++] = QRect(ax, ay, bx - ax, by - ay);
  };
  const int midTop = t1, midBottom = std::max(b0, t1);
  add(l0, t0, r1, t1);
  add(l0, midBottom, r1, b1);
  add(l0, midTop, l1, midBottom);
  add(std::max(r0, l1), midTop, r1, midBottom);
  if (r0 > l1 && b0 > t1) p.interior = QRect(l1, t1, r0 - l1, b0 - t1);
  return p;
}

}  // namespace

void QImageCanvas::PlainRectangle(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  ApplyPen(p);
  const RectPieces pieces = PiecesOf(x1, y1, x2, y2, std::max(pen.Width, 1));
  if (brush.Style == BrushStyle::Solid && !pieces.interior.isEmpty())
    p.fillRect(pieces.interior, QColor::fromRgb(ToQRgb(brush.Color)));
  if (pen.Style == PenStyle::Dash && x2 - x1 > 1 && y2 - y1 > 1) {
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    return;
  }
  const QColor border = QColor::fromRgb(ToQRgb(pen.Color));
  for (int i = 0; i < pieces.borderCount; ++i) p.fillRect(pieces.border[i], border);
}

void QImageCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  if (fast_ && FastEllipse(x1, y1, x2, y2)) return;
  PlainEllipse(x1, y1, x2, y2);
}

void QImageCanvas::PlainEllipse(int x1, int y1, int x2, int y2) {
  if (x2 - x1 <= 2 || y2 - y1 <= 2) {
    // Too small for a ring: QPainter draws nothing or stray pixels there.
    FillWithPenColour(x1, y1, x2, y2);
    return;
  }
  // QPainter's aliased ellipse is drawn whole into a small image and its
  // pixels copied (or combined once, in NotXor): drawn in place, its dash
  // phase and some pixels change where the image clips it, and its fill and
  // ring overlap. Only pixels within the box (widened by the pen's band, as
  // for rectangles) are kept: for flat boxes QPainter overshoots the ends.
  if (x2 - x1 <= kMaxScratchBox && y2 - y1 <= kMaxScratchBox) {
    Caches& c = *caches_;
    const GlyphKey key = EllipseKey(x2 - x1, y2 - y1, pen, brush);
    int slot = 0;
    while (slot < Caches::kPlainStamps && !(c.plainValid[slot] && c.plainKeys[slot] == key)) ++slot;
    if (slot == Caches::kPlainStamps) {
      slot = c.plainNext;
      c.plainNext = (c.plainNext + 1) % Caches::kPlainStamps;
      EllipseStamp(x2 - x1, y2 - y1, c.plainStamps[slot]);
      c.plainKeys[slot] = key;
      c.plainValid[slot] = true;
    }
    ApplyStamp(TargetOf(*image_), c.plainStamps[slot], x1, y1, pen.Mode == PenMode::NotXor);
    return;
  }
  QPainter& p = Painter();
  const int pw = std::max(pen.Width, 1);
  p.save();
  p.setClipRect(QRect(x1 - pw / 2, y1 - pw / 2, x2 - x1 - 1 + pw, y2 - y1 - 1 + pw));
  PaintEllipse(p, x1, y1, x2, y2);
  p.restore();
}

void QImageCanvas::EllipseStamp(int w, int h, Stamp& stamp) {
  const int pw = std::max(pen.Width, 1);
  const int margin = pw + 6;
  QImage& scratch = Scratch(caches_->scratch, w + 2 * margin, h + 2 * margin);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    const PenMode mode = pen.Mode;
    pen.Mode = PenMode::Copy;
    PaintEllipse(p, margin, margin, margin + w, margin + h);
    pen.Mode = mode;
  }
  const QRect allowed(margin - pw / 2, margin - pw / 2, w - 1 + pw, h - 1 + pw);
  TakeStamp(scratch, allowed, margin, margin, stamp);
}

// The ellipse as the plain path paints it, on any painter (the glyph cache
// paints into its own small image with it).
void QImageCanvas::PaintEllipse(QPainter& p, int x1, int y1, int x2, int y2) {
  ApplyPen(p);
  if (brush.Style == BrushStyle::Solid)
    p.setBrush(QColor::fromRgb(ToQRgb(brush.Color)));
  else
    p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void QImageCanvas::MoveTo(int x, int y) {
  penPos_ = {x, y};
}

void QImageCanvas::LineTo(int x, int y) {
  const Point pts[2] = {penPos_, {x, y}};
  penPos_ = {x, y};
  if (fast_ && FastLine(pts[0].X, pts[0].Y, x, y)) return;
  // The slow paths are the two-point polyline's; named, so that a derived
  // canvas's Polyline cannot change what LineTo draws.
  QImageCanvas::Polyline(pts, 2);
}

// Collects the pixels of one width-1 segment into points_.
void QImageCanvas::PlainLine(int x0, int y0, int x1, int y1, int& dashPhase) {
  PenPixels(x0, y0, x1, y1, Width(), Height(), pen.Style == PenStyle::Dash, dashPhase,
            [&](int x, int y) { points_.emplace_back(x, y); });
}

void QImageCanvas::WideLines(const Point* points, int count) {
  QPainter& p = Painter();
  ApplyPen(p);
  points_.clear();
  for (int i = 0; i < count; ++i) points_.emplace_back(points[i].X, points[i].Y);
  p.drawPolyline(points_.data(), count);
}

void QImageCanvas::Polyline(const Point* points, int count) {
  if (!points || count < 2) return;
  if (std::max(pen.Width, 1) > 1) {
    WideLines(points, count);
    return;
  }
  int phase = 0;
  if (fast_) {
    for (int i = 0; i + 1 < count; ++i)
      FastPixels(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, phase);
    return;
  }
  points_.clear();
  for (int i = 0; i + 1 < count; ++i)
    PlainLine(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, phase);
  if (points_.empty()) return;
  QPainter& p = Painter();
  ApplyPen(p);
  QPen solid = p.pen();
  solid.setStyle(Qt::SolidLine);
  p.setPen(solid);
  p.drawPoints(points_.data(), static_cast<int>(points_.size()));
}

const QFont& QImageCanvas::CurrentFont() {
  const int pixels = std::max(-font.Height(), 1);
  if (caches_->currentPixels != pixels) {
    auto& slot = caches_->fonts[pixels];
    if (!slot) {
      QFont f(kFontFamily);
      f.setStyleHint(QFont::SansSerif);
      f.setPixelSize(pixels);
      f.setStyleStrategy(QFont::NoAntialias);
      f.setKerning(false);
      slot.reset(new Caches::FontEntry{f, QFontMetrics(f)});
    }
    caches_->current = slot.get();
    caches_->currentPixels = pixels;
  }
  return caches_->current->font;
}

int QImageCanvas::TextWidth(std::string_view latin1) {
  CurrentFont();
  return caches_->current->metrics.horizontalAdvance(BoardText(latin1));
}

int QImageCanvas::TextHeight() {
  CurrentFont();
  return caches_->current->metrics.height();
}

void QImageCanvas::TextOut(int x, int y, std::string_view latin1) {
  if (latin1.empty()) return;
  if (fast_ && FastTextOut(x, y, latin1)) return;
  PlainTextOut(x, y, latin1);
}

void QImageCanvas::PlainTextOut(int x, int y, std::string_view latin1) {
  // QPainter's coordinates wrap far from the image and drew stray pixels;
  // a text whose box, widened by the margin the text cache allows for
  // overhangs, misses the image has nothing to draw.
  CurrentFont();
  const QFontMetrics& fm = caches_->current->metrics;
  const QString text = BoardText(latin1);
  const int advance = fm.horizontalAdvance(text);
  const std::int64_t margin = fm.height() + 4;
  if (x + std::int64_t{advance} + margin <= 0 || x - margin >= Width() ||
      y + fm.height() + margin <= 0 || y - margin >= Height())
    return;
  PaintText(Painter(), x, y, text, advance);
}

// The caller has made the font current and measured the text's advance.
void QImageCanvas::PaintText(QPainter& p, int x, int y, const QString& text, int advance) {
  const QFontMetrics& fm = caches_->current->metrics;
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (brush.Style == BrushStyle::Solid)
    p.fillRect(QRect(x, y, advance, fm.height()), QColor::fromRgb(ToQRgb(brush.Color)));
  p.setFont(caches_->current->font);
  p.setPen(QColor::fromRgb(ToQRgb(font.Color)));
  p.drawText(x, y + fm.ascent(), text);
}

void QImageCanvas::FillRect(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  if (x2 == x1 || y2 == y1 || brush.Style == BrushStyle::Clear) return;
  if (fast_) {
    SpanFill(x1, y1, x2, y2, ToQRgb(brush.Color), false);
    return;
  }
  QPainter& p = Painter();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), QColor::fromRgb(ToQRgb(brush.Color)));
}

// ---- Fast paths -----------------------------------------------------------

void QImageCanvas::SpanFill(int x1, int y1, int x2, int y2, QRgb colour, bool notXor) {
  FillBox(TargetOf(*image_), x1, y1, x2, y2, colour, notXor);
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
  const Target t = TargetOf(*image_);
  const QRgb pc = ToQRgb(pen.Color);
  if (std::max(pen.Width, 1) == 1 && !notXor) {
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
  const RectPieces pieces = PiecesOf(x1, y1, x2, y2, std::max(pen.Width, 1));
  const QRect& in = pieces.interior;
  if (brush.Style == BrushStyle::Solid && !in.isEmpty())
    FillBox(t, in.left(), in.top(), in.right() + 1, in.bottom() + 1, ToQRgb(brush.Color), notXor);
  for (int i = 0; i < pieces.borderCount; ++i) {
    const QRect& r = pieces.border[i];
    FillBox(t, r.left(), r.top(), r.right() + 1, r.bottom() + 1, pc, notXor);
  }
  return true;
}

bool QImageCanvas::FastEllipse(int x1, int y1, int x2, int y2) {
  const int w = x2 - x1, h = y2 - y1;
  if (w <= 2 || h <= 2) {
    SpanFill(x1, y1, x2, y2, ToQRgb(pen.Color), pen.Mode == PenMode::NotXor);
    return true;
  }
  if (w > kMaxGlyphBox || h > kMaxGlyphBox) return false;
  const GlyphKey key = EllipseKey(w, h, pen, brush);
  Caches& c = *caches_;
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
      EllipseStamp(w, h, it->second);
    }
    stamp = &it->second;
    c.recentKeys[slot] = key;
    c.recent[slot] = stamp;
  }
  ApplyStamp(TargetOf(*image_), *stamp, x1, y1, pen.Mode == PenMode::NotXor);
  return true;
}

// Width-1 segment written straight into the image: the same pixels, in the
// same order, that the plain path hands to QPainter::drawPoints.
void QImageCanvas::FastPixels(int x0, int y0, int x1, int y1, int& dashPhase) {
  const bool notXor = pen.Mode == PenMode::NotXor;
  const QRgb colour = ToQRgb(pen.Color);
  uchar* bits = image_->bits();
  const qsizetype stride = image_->bytesPerLine();
  PenPixels(x0, y0, x1, y1, Width(), Height(), pen.Style == PenStyle::Dash, dashPhase,
            [&](int x, int y) {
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
  if (y0 == y1) {
    Order(x0, x1);
    SpanFill(x0 - 1, y0 - 1, x1 + 1, y0 + 1, pc, false);
  } else {
    Order(y0, y1);
    SpanFill(x0 - 1, y0 - 1, x0 + 1, y1 + 1, pc, false);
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

bool FitsInt16(int v) {
  return v >= INT16_MIN && v <= INT16_MAX;
}

}  // namespace

bool QImageCanvas::FastTextOut(int x, int y, std::string_view latin1) {
  const int pixels = std::max(-font.Height(), 1);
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
    c.textStamps.clear();
    std::fill(c.textSlots.begin(), c.textSlots.end(), 0u);
    return FastTextOut(x, y, latin1);
  }
  if (latin1.size() > INT32_MAX) return false;

  CurrentFont();
  const QFontMetrics& fm = c.current->metrics;
  QString text = BoardText(latin1);
  const int margin = fm.height() + 4;
  const int advance = fm.horizontalAdvance(text), height = fm.height();
  const int sw = advance + 2 * margin, sh = height + 2 * margin;
  QImage& scratch = Scratch(c.scratch, sw, sh);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    PaintText(p, margin, margin, text, advance);
  }

  TextEntry e{};
  e.hash = hash;
  e.bytesAt = static_cast<std::uint32_t>(c.textBytes.size());
  e.bytesLen = static_cast<std::uint32_t>(latin1.size());
  e.pixels = pixels;
  e.fontColour = fc;
  e.brushColour = bc;
  e.brushSolid = solid;
  e.boxW = solid ? advance : 0;
  e.boxH = solid ? height : 0;
  e.runsAt = static_cast<std::uint32_t>(c.textRuns.size());
  e.stamp = -1;
  e.left = e.top = INT32_MAX;
  e.right = e.bottom = INT32_MIN;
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
      c.textRuns.push_back({static_cast<std::int16_t>(sy - margin),
                            static_cast<std::int16_t>(start - margin),
                            static_cast<std::int16_t>(sx - start)});
      e.left = std::min(e.left, start - margin);
      e.right = std::max(e.right, sx - margin);
      e.top = std::min(e.top, sy - margin);
      e.bottom = std::max(e.bottom, sy - margin + 1);
    }
  }
  if (runsHold) {
    e.runCount = static_cast<std::uint32_t>(c.textRuns.size()) - e.runsAt;
  } else {
    c.textRuns.resize(e.runsAt);
    e.runCount = 0;
    e.boxW = e.boxH = 0;
    e.stamp = static_cast<std::int32_t>(c.textStamps.size());
    c.textStamps.emplace_back();
    TakeStamp(scratch, QRect(0, 0, sw, sh), margin, margin, c.textStamps.back());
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
  const Target t = TargetOf(*image_);
  if (e.stamp >= 0) {
    ApplyStamp(t, caches_->textStamps[static_cast<std::size_t>(e.stamp)], x, y, false);
    return;
  }
  if (e.brushSolid) FillTextBox(t, x, y, e.boxW, e.boxH, e.brushColour);
  ApplyTextRuns(t, caches_->textRuns.data() + e.runsAt, e.runCount, e, x, y);
}

}  // namespace platform
