#include "qimage_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <unordered_map>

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
  const std::int64_t n = xMajor ? adx : ady;     // pixels: t = 0 .. n - 1
  const std::int64_t md = xMajor ? ady : adx;    // minor distance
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

bool DashOn(std::int64_t phase) { return phase % kDashPeriod < kDashOn; }

void Order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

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

QImageCanvas::~QImageCanvas() { Flush(); }

void QImageCanvas::SetFastPaths(bool on) { fast_ = on; }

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

int QImageCanvas::Width() const { return image_->width(); }
int QImageCanvas::Height() const { return image_->height(); }

QPainter& QImageCanvas::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
  }
  return *painter_;
}

// Pen (and composition) of the current canvas pen on the painter. fill: the
// caller fills with the brush too (Rectangle, Ellipse).
void QImageCanvas::ApplyPen(QPainter& p, bool /*fill*/) {
  const int w = std::max(pen.Width, 1);
  QPen qp{QColor::fromRgb(ToQRgb(pen.Color))};
  qp.setWidth(w);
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
  ApplyPen(p, false);
  p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), QColor::fromRgb(ToQRgb(pen.Color)));
}

void QImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  if (fast_ && FastRectangle(x1, y1, x2, y2)) return;
  PlainRectangle(x1, y1, x2, y2);
}

void QImageCanvas::PlainRectangle(int x1, int y1, int x2, int y2) {
  if (x2 - x1 == 1 || y2 - y1 == 1) {
    FillWithPenColour(x1, y1, x2, y2);
    return;
  }
  QPainter& p = Painter();
  ApplyPen(p, true);
  // Fill and border are drawn apart, without overlap, so that the NotXor
  // mode touches every pixel once. The border of a width-w pen covers
  // [x1 - w/2, x1 + (w+1)/2 - 1] on the left and the same about x2 - 1.
  const int w = std::max(pen.Width, 1);
  if (brush.Style == BrushStyle::Solid) {
    int ix1 = x1 + (w + 1) / 2, iy1 = y1 + (w + 1) / 2;
    int ix2 = x2 - 1 - w / 2, iy2 = y2 - 1 - w / 2;  // exclusive
    if (ix2 > ix1 && iy2 > iy1) {
      QColor fill = QColor::fromRgb(ToQRgb(brush.Color));
      p.fillRect(QRect(ix1, iy1, ix2 - ix1, iy2 - iy1), fill);
    }
  }
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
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
  QPainter& p = Painter();
  ApplyPen(p, true);
  if (brush.Style == BrushStyle::Solid)
    p.setBrush(QColor::fromRgb(ToQRgb(brush.Color)));
  else
    p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void QImageCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void QImageCanvas::LineTo(int x, int y) {
  Point from = penPos_;
  penPos_ = {x, y};
  if (std::max(pen.Width, 1) > 1) {
    Point pts[2] = {from, {x, y}};
    WideLines(pts, 2);
    return;
  }
  if (fast_ && FastLine(from.X, from.Y, x, y)) return;
  points_.clear();
  int phase = 0;
  PlainLine(from.X, from.Y, x, y, phase);
  if (!points_.empty()) {
    QPainter& p = Painter();
    ApplyPen(p, false);
    QPen solid = p.pen();
    solid.setStyle(Qt::SolidLine);
    p.setPen(solid);
    p.drawPoints(points_.data(), static_cast<int>(points_.size()));
  }
}

// Collects the pixels of one width-1 segment into points_; phase carries
// the dash position from segment to segment.
void QImageCanvas::PlainLine(int x0, int y0, int x1, int y1, int& dashPhase) {
  const bool dash = pen.Style == PenStyle::Dash;
  const std::int64_t phase = dashPhase;
  RasterLine(x0, y0, x1, y1, Width(), Height(), [&](int x, int y, std::int64_t t) {
    if (!dash || DashOn(phase + t)) points_.emplace_back(x, y);
  });
  std::int64_t len = std::max(std::abs(std::int64_t{x1} - x0), std::abs(std::int64_t{y1} - y0));
  dashPhase = static_cast<int>((phase + len) % kDashPeriod);
}

void QImageCanvas::WideLines(const Point* points, int count) {
  QPainter& p = Painter();
  ApplyPen(p, false);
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
  points_.clear();
  int phase = 0;
  for (int i = 0; i + 1 < count; ++i)
    PlainLine(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, phase);
  if (points_.empty()) return;
  QPainter& p = Painter();
  ApplyPen(p, false);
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
  return caches_->current->metrics.horizontalAdvance(
      QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size())));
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
  const QFont& f = CurrentFont();
  const QFontMetrics& fm = caches_->current->metrics;
  QString text = QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
  QPainter& p = Painter();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (brush.Style == BrushStyle::Solid)
    p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()),
               QColor::fromRgb(ToQRgb(brush.Color)));
  p.setFont(f);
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

// Writes colour (or NOT(colour XOR pixel)) over x1..x2-1, y1..y2-1, clipped.
void QImageCanvas::SpanFill(int x1, int y1, int x2, int y2, QRgb colour, bool notXor) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, Width());
  y2 = std::min(y2, Height());
  if (x1 >= x2 || y1 >= y2) return;
  uchar* bits = image_->bits();
  const qsizetype stride = image_->bytesPerLine();
  for (int y = y1; y < y2; ++y) {
    auto* row = reinterpret_cast<QRgb*>(bits + stride * y);
    if (notXor) {
      for (int x = x1; x < x2; ++x) row[x] = ~(colour ^ row[x]) | 0xFF000000u;
    } else {
      std::fill(row + x1, row + x2, colour);
    }
  }
}

bool QImageCanvas::FastRectangle(int, int, int, int) { return false; }
bool QImageCanvas::FastEllipse(int, int, int, int) { return false; }
bool QImageCanvas::FastLine(int, int, int, int) { return false; }
bool QImageCanvas::FastTextOut(int, int, std::string_view) { return false; }

}  // namespace platform
