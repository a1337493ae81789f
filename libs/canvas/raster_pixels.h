#pragma once
// Pixel helpers the image canvas's plain and fast paths share: the integer
// line, the dash, stamps of pre-drawn pictures, the pieces of a rectangle.
// Internal to platform; plain C++17 (the fast paths' extensions stay in
// qimage_canvas.cpp).
#include <QImage>
#include <QRect>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace canvas {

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

namespace raster {

// The old platform's dash for pens of width 1: 18 pixels on, 6 off.
constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;
// Pen widths beyond any picture's size draw like this one.
constexpr int kMaxPenWidth = 1 << 20;

// round-half-up of t * md / n for 0 <= t < n, 0 <= md <= n: the minor
// offset of a line's pixel t. Lines of the int range need more than 64 bits;
// they are done with 32-bit halves, which also keeps this standard C++.
inline std::int64_t MinorOffset(std::int64_t t, std::int64_t md, std::int64_t n) {
  if (n < (std::int64_t{1} << 30)) return (2 * t * md + n) / (2 * n);
  // 2 * t * md + n as a 128-bit value (hi, lo), then long division by 2 * n.
  const std::uint64_t a = static_cast<std::uint64_t>(t), b = static_cast<std::uint64_t>(md);
  const std::uint64_t aL = a & 0xFFFFFFFFu, aH = a >> 32, bL = b & 0xFFFFFFFFu, bH = b >> 32;
  const std::uint64_t ll = aL * bL, lh = aL * bH, hl = aH * bL, hh = aH * bH;
  const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  std::uint64_t lo = (mid << 32) | (ll & 0xFFFFFFFFu);
  std::uint64_t hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
  hi = (hi << 1) | (lo >> 63);  // times 2
  lo <<= 1;
  const std::uint64_t add = static_cast<std::uint64_t>(n);
  lo += add;
  if (lo < add) ++hi;
  const std::uint64_t d = 2 * static_cast<std::uint64_t>(n);
  std::uint64_t q = 0, r = hi % d;  // the quotient fits in 64 bits (t < n)
  for (int i = 63; i >= 0; --i) {
    const bool carry = (r >> 63) != 0;
    r = (r << 1) | ((lo >> i) & 1u);
    if (carry || r >= d) {
      r -= d;
      q |= std::uint64_t{1} << i;
    }
  }
  return static_cast<std::int64_t>(q);
}

// Calls plot(x, y, t) for each pixel of the line from (x0, y0) towards
// (x1, y1) whose position lies in [0, w) x [0, h); t counts the pixels from
// the start. The start pixel is drawn, the end pixel is not. Along the major
// axis every step is one pixel; the minor coordinate is the exact offset
// rounded half up. Clipping is done by computing the range of t, so a line
// far outside the image costs nothing.
template <class Plot>
inline void RasterLine(int x0, int y0, int x1, int y1, int w, int h, Plot&& plot) {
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

  auto minorOffset = [&](std::int64_t t) { return MinorOffset(t, md, n); };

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

inline bool DashOn(std::int64_t phase) {
  return phase % kDashPeriod < kDashOn;
}

// Calls plot(x, y) for the pixels a width-1 pen draws of one segment;
// dashPhase carries the dash position from segment to segment, so that a
// polyline's dash runs on across its corners.
template <class Plot>
inline void PenPixels(int x0, int y0, int x1, int y1, int w, int h, bool dash, int& dashPhase,
                      Plot&& plot) {
  const std::int64_t phase = dashPhase;
  RasterLine(x0, y0, x1, y1, w, h, [&](int x, int y, std::int64_t t) {
    if (!dash || DashOn(phase + t)) plot(x, y);
  });
  std::int64_t len = std::max(std::abs(std::int64_t{x1} - x0), std::abs(std::int64_t{y1} - y0));
  dashPhase = static_cast<int>((phase + len) % kDashPeriod);
}

inline void Order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

// Runs of the pixels written into the region of scratch (alpha not 0),
// relative to the anchor (ax, ay) of the scratch image.
inline void TakeStamp(const QImage& scratch, const QRect& region, int ax, int ay, Stamp& stamp) {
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
inline QImage& Scratch(QImage& scratch, int w, int h) {
  if (scratch.width() < w || scratch.height() < h)
    scratch = QImage(std::max(w, scratch.width()), std::max(h, scratch.height()),
                     QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(scratch.scanLine(y));
    std::fill(row, row + w, 0u);
  }
  return scratch;
}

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

inline Target TargetOf(QImage& image) {
  return {image.bits(), image.bytesPerLine(), image.width(), image.height()};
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

inline void ApplyStamp(const Target& t, const Stamp& stamp, int ax, int ay, bool notXor) {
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

inline RectPieces PiecesOf(int x1, int y1, int x2, int y2, int w) {
  // 64 bits: a box may span the int range, and its band reach beyond it.
  w = std::min(w, kMaxPenWidth);
  const std::int64_t lo = w / 2, hi = (w + 1) / 2;
  const std::int64_t l0 = x1 - lo, l1 = x1 + hi, r0 = x2 - 1 - lo, r1 = x2 - 1 + hi;
  const std::int64_t t0 = y1 - lo, t1 = y1 + hi, b0 = y2 - 1 - lo, b1 = y2 - 1 + hi;
  RectPieces p;
  // A QRect holds the piece once it is cut to a quarter of the int range
  // about the origin, far beyond any picture.
  const auto rect = [](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    const auto cut = [](std::int64_t v) {
      return static_cast<int>(std::clamp<std::int64_t>(v, -(1 << 29), 1 << 29));
    };
    return QRect(QPoint(cut(ax), cut(ay)), QPoint(cut(bx) - 1, cut(by) - 1));
  };
  auto add = [&](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    if (bx > ax && by > ay) p.border[p.borderCount++] = rect(ax, ay, bx, by);
  };
  const std::int64_t midTop = t1, midBottom = std::max(b0, t1);
  add(l0, t0, r1, t1);
  add(l0, midBottom, r1, b1);
  add(l0, midTop, l1, midBottom);
  add(std::max(r0, l1), midTop, r1, midBottom);
  if (r0 > l1 && b0 > t1) p.interior = rect(l1, t1, r0, b0);
  return p;
}

}  // namespace raster
}  // namespace canvas
