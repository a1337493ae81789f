#include "painter_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/board_text.h"
#include "raster_pixels.h"

namespace canvas {

using raster::Order;

namespace {

const char* const kFontFamily = "DejaVu Sans";
// Larger ellipses are drawn in place rather than through a scratch image.
constexpr int kMaxScratchBox = 2048;
// A font larger than any picture is drawn at this pixel height.
constexpr int kMaxFontPixels = 4096;
using raster::kMaxPenWidth;

QColor ColourOf(WinColor c) {
  return QColor::fromRgb(ToQRgb(c));
}

int LogicalPenWidth(const Pen& pen) {
  return std::max(pen.Width, 1);
}

// A coordinate far beyond the picture (of size logical pixels), moved
// towards it by whole dash periods to within margin of it: what shows of a
// box stays the same, the dash phase of every edge included, and its sizes
// fit an int however far the box reached.
int NearPicture(int v, int size, std::int64_t margin) {
  const std::int64_t lo = -margin, hi = std::int64_t{size} + margin, p = raster::kDashPeriod;
  if (v < lo) return static_cast<int>(v + (lo - v + p - 1) / p * p);
  if (v > hi) return static_cast<int>(v - (v - hi + p - 1) / p * p);
  return v;
}

}  // namespace

struct PainterCanvas::FontEntry {
  QFont font;
  QFontMetrics metrics;
};

PainterCanvas::PainterCanvas(double ratio)
    : ratio_(std::isfinite(ratio) && ratio > 0 ? ratio : 1.0),
      plainStamp_(std::make_unique<Stamp>()) {}

PainterCanvas::PainterCanvas(QPaintDevice& device, int width, int height, double ratio)
    : PainterCanvas(ratio) {
  device_ = &device;
  image_ = device.devType() == QInternal::Image ? static_cast<QImage*>(&device) : nullptr;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (image_) {
    devW_ = image_->width();
    devH_ = image_->height();
    imageRatio_ = image_->devicePixelRatio();
  } else {
    devW_ = static_cast<int>(std::min<std::int64_t>(ToDevice(width_), INT32_MAX));
    devH_ = static_cast<int>(std::min<std::int64_t>(ToDevice(height_), INT32_MAX));
  }
}

PainterCanvas::PainterCanvas(QPainter& painter, int width, int height) : PainterCanvas(1.0) {
  external_ = &painter;
  width_ = devW_ = std::max(width, 0);
  height_ = devH_ = std::max(height, 0);
}

PainterCanvas::~PainterCanvas() {
  Flush();
}

void PainterCanvas::Attach(QImage* image, int width, int height) {
  Flush();
  device_ = image;
  image_ = image;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  devW_ = image->width();
  devH_ = image->height();
  imageRatio_ = ratio_;
}

void PainterCanvas::SetRatio(double ratio) {
  Flush();
  ratio_ = std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

void PainterCanvas::Flush() {
  if (external_) {
    if (externalSaved_) external_->restore();
    externalSaved_ = false;
    return;
  }
  if (!painter_) return;
  painter_->end();
  painter_.reset();
  // A QPainter scales by an image's device pixel ratio; the canvas places
  // device pixels itself, so the image is at ratio 1 while painted.
  if (image_) image_->setDevicePixelRatio(imageRatio_);
}

QPainter& PainterCanvas::Painter() {
  if (external_) {
    if (!externalSaved_) {
      external_->save();
      external_->setRenderHint(QPainter::Antialiasing, false);
      external_->setRenderHint(QPainter::TextAntialiasing, false);
      external_->setClipRect(QRect(0, 0, devW_, devH_), Qt::IntersectClip);
      externalSaved_ = true;
    }
    return *external_;
  }
  if (!painter_) {
    if (image_) image_->setDevicePixelRatio(1.0);
    painter_ = std::make_unique<QPainter>(device_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    if (!image_) painter_->setClipRect(QRect(0, 0, devW_, devH_));
  }
  return *painter_;
}

int PainterCanvas::DevicePenWidth() const {
  const int w = LogicalPenWidth(pen);
  if (ratio_ == 1.0) return w;
  return std::max(1, static_cast<int>(std::lround(std::min(w, kMaxPenWidth) * ratio_)));
}

QRect PainterCanvas::DeviceBox(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                               std::int64_t y2) const {
  auto clampX = [&](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -1, devW_ + std::int64_t{1}));
  };
  auto clampY = [&](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -1, devH_ + std::int64_t{1}));
  };
  const int l = clampX(ToDevice(x1)), r = clampX(ToDevice(x2));
  const int t = clampY(ToDevice(y1)), b = clampY(ToDevice(y2));
  return QRect(l, t, r - l, b - t);
}

// Pen (and composition) of the current canvas pen on the painter.
void PainterCanvas::ApplyPen(QPainter& p, int deviceWidth) {
  const int w = deviceWidth;
  QPen qp{ColourOf(pen.Color)};
  qp.setWidth(w);
  // Width 1 is the one-pixel cosmetic pen: no joins, so no miter spikes at
  // the ends of flat ellipses.
  qp.setCosmetic(w == 1);
  if (LogicalPenWidth(pen) > 1) {
    // The old platform's wide pens are geometric: round ends and joins.
    qp.setCapStyle(Qt::RoundCap);
    qp.setJoinStyle(Qt::RoundJoin);
  } else {
    qp.setJoinStyle(Qt::MiterJoin);
  }
  if (pen.Style == PenStyle::Dash)
    qp.setDashPattern(
        {raster::kDashOn * ratio_ / w, (raster::kDashPeriod - raster::kDashOn) * ratio_ / w});
  p.setPen(qp);
  p.setCompositionMode(pen.Mode == PenMode::NotXor ? QPainter::RasterOp_NotSourceXorDestination
                                                   : QPainter::CompositionMode_SourceOver);
}

bool PainterCanvas::PrepareRectangle(int& x1, int& y1, int& x2, int& y2) const {
  Order(x1, x2);
  Order(y1, y2);
  if (x2 == x1 || y2 == y1) return false;
  // A box with its pen band wholly off the image draws nothing; QPainter
  // handed one near the ends of the int range wrapped it into the image.
  const int w = std::min(LogicalPenWidth(pen), kMaxPenWidth);
  const std::int64_t lo = w / 2, hi = (w + 1) / 2;
  if (std::int64_t{x2} - 1 + hi <= 0 || std::int64_t{y2} - 1 + hi <= 0 ||
      std::int64_t{x1} - lo >= Width() || std::int64_t{y1} - lo >= Height())
    return false;
  // Beyond the widest band and two dash periods every edge is off the
  // picture (and stays so), and the corners keep their order.
  const std::int64_t margin = std::int64_t{kMaxPenWidth} + 2 * raster::kDashPeriod;
  x1 = NearPicture(x1, Width(), margin);
  x2 = NearPicture(x2, Width(), margin);
  y1 = NearPicture(y1, Height(), margin);
  y2 = NearPicture(y2, Height(), margin);
  return true;
}

void PainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (!PrepareRectangle(x1, y1, x2, y2)) return;
  if (IsVector() && pen.Mode == PenMode::NotXor) return;
  PlainRectangle(x1, y1, x2, y2);
}

void PainterCanvas::PlainRectangle(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  ApplyPen(p, DevicePenWidth());
  const raster::RectPieces pieces = raster::PiecesOf(x1, y1, x2, y2, LogicalPenWidth(pen));
  auto device = [&](const QRect& r) {
    return DeviceBox(r.left(), r.top(), std::int64_t{r.left()} + r.width(),
                     std::int64_t{r.top()} + r.height());
  };
  if (brush.Style == BrushStyle::Solid && !pieces.interior.isEmpty())
    p.fillRect(device(pieces.interior), ColourOf(brush.Color));
  if (pen.Style == PenStyle::Dash && std::int64_t{x2} - x1 > 1 && std::int64_t{y2} - y1 > 1) {
    p.setBrush(Qt::NoBrush);
    if (IsVector()) {
      p.drawRect(QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1));
    } else if (ratio_ == 1.0) {
      p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    } else {
      const std::int64_t l = ToDevice(x1), t = ToDevice(y1);
      p.drawRect(QRect(static_cast<int>(l), static_cast<int>(t),
                       static_cast<int>(ToDevice(x2 - 1) - l),
                       static_cast<int>(ToDevice(y2 - 1) - t)));
    }
    return;
  }
  const QColor border = ColourOf(pen.Color);
  for (int i = 0; i < pieces.borderCount; ++i) FillBand(p, device(pieces.border[i]), border);
}

void PainterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  if (IsVector() && pen.Mode == PenMode::NotXor) return;
  PlainEllipse(x1, y1, x2, y2);
}

void PainterCanvas::PlainEllipse(int x1, int y1, int x2, int y2) {
  if (std::int64_t{x2} - x1 <= 2 || std::int64_t{y2} - y1 <= 2) {
    // Too small for a ring: QPainter draws nothing or stray pixels there.
    QPainter& p = Painter();
    ApplyPen(p, DevicePenWidth());
    p.fillRect(DeviceBox(x1, y1, x2, y2), ColourOf(pen.Color));
    return;
  }
  const std::int64_t dx1 = ToDevice(x1), dy1 = ToDevice(y1);
  const std::int64_t dx2 = ToDevice(x2), dy2 = ToDevice(y2);
  const int dpw = DevicePenWidth();
  // QPainter's aliased ellipse is drawn whole into a small image and its
  // pixels copied (or combined once, in NotXor): drawn in place, its dash
  // phase and some pixels change where the image clips it, and its fill and
  // ring overlap. Only pixels within the box (widened by the pen's band, as
  // for rectangles) are kept: for flat boxes QPainter overshoots the ends.
  const bool anchorFits =
      dx1 >= INT32_MIN && dx1 <= INT32_MAX && dy1 >= INT32_MIN && dy1 <= INT32_MAX;
  if (!IsVector() && anchorFits && dx2 - dx1 <= kMaxScratchBox && dy2 - dy1 <= kMaxScratchBox) {
    EllipseStamp(static_cast<int>(dx1), static_cast<int>(dy1), static_cast<int>(dx2),
                 static_cast<int>(dy2), x1, y1, x2, y2, *plainStamp_);
    raster::ApplyStamp(raster::TargetOf(*image_), *plainStamp_, static_cast<int>(dx1),
                       static_cast<int>(dy1), pen.Mode == PenMode::NotXor);
    return;
  }
  QPainter& p = Painter();
  p.save();
  if (IsVector()) {
    PaintEllipse(p, QRectF(dx1 + 0.5, dy1 + 0.5, dx2 - dx1 - 1, dy2 - dy1 - 1), dpw);
  } else {
    const int w = LogicalPenWidth(pen);
    p.setClipRect(DeviceBox(std::int64_t{x1} - w / 2, std::int64_t{y1} - w / 2,
                            std::int64_t{x2} - 1 + (w + 1) / 2,
                            std::int64_t{y2} - 1 + (w + 1) / 2));
    const auto c = [](std::int64_t v) {
      return static_cast<int>(std::clamp<std::int64_t>(v, -(1 << 29), 1 << 29));
    };
    PaintEllipse(p, QRect(QPoint(c(dx1), c(dy1)), QPoint(c(dx2) - 2, c(dy2) - 2)).normalized(),
                 dpw);
  }
  p.restore();
}

void PainterCanvas::EllipseStamp(int dx1, int dy1, int dx2, int dy2, int x1, int y1, int x2, int y2,
                                 Stamp& stamp) {
  const int w = dx2 - dx1, h = dy2 - dy1;
  const int dpw = DevicePenWidth();
  const int margin = dpw + 6;
  QImage& scratch = raster::Scratch(scratch_, w + 2 * margin, h + 2 * margin);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    const PenMode mode = pen.Mode;
    pen.Mode = PenMode::Copy;
    PaintEllipse(p, QRect(margin, margin, w - 1, h - 1), dpw);
    pen.Mode = mode;
  }
  // The pen's band about the box, in logical pixels, mapped to the device.
  const int lw = LogicalPenWidth(pen);
  const std::int64_t lo = lw / 2, hi = (lw + 1) / 2;
  const std::int64_t left = ToDevice(x1 - lo) - dx1, top = ToDevice(y1 - lo) - dy1;
  const std::int64_t right = ToDevice(std::int64_t{x2} - 1 + hi) - dx1;
  const std::int64_t bottom = ToDevice(std::int64_t{y2} - 1 + hi) - dy1;
  const QRect allowed(static_cast<int>(margin + left), static_cast<int>(margin + top),
                      static_cast<int>(right - left), static_cast<int>(bottom - top));
  raster::TakeStamp(scratch, allowed, margin, margin, stamp);
}

void PainterCanvas::PaintEllipse(QPainter& p, const QRectF& box, int deviceWidth) {
  ApplyPen(p, deviceWidth);
  if (brush.Style == BrushStyle::Solid)
    p.setBrush(ColourOf(brush.Color));
  else
    p.setBrush(Qt::NoBrush);
  // Whole-number boxes keep QPainter's aliased integer ellipse.
  if (box.x() == std::floor(box.x()) && box.y() == std::floor(box.y()))
    p.drawEllipse(box.toRect());
  else
    p.drawEllipse(box);
}

void PainterCanvas::MoveTo(int x, int y) {
  penPos_ = {x, y};
}

void PainterCanvas::LineTo(int x, int y) {
  const Point pts[2] = {penPos_, {x, y}};
  penPos_ = {x, y};
  PainterCanvas::Polyline(pts, 2);
}

void PainterCanvas::Polyline(const Point* points, int count) {
  if (!points || count < 2) return;
  if (IsVector() && pen.Mode == PenMode::NotXor) return;
  PlainPolyline(points, count);
}

void PainterCanvas::PlainPolyline(const Point* points, int count) {
  if (LogicalPenWidth(pen) > 1) {
    WideLines(points, count);
    return;
  }
  if (IsVector()) {
    VectorLines(points, count);
    return;
  }
  int phase = 0;
  const bool dash = pen.Style == PenStyle::Dash;
  QPainter& p = Painter();
  ApplyPen(p, DevicePenWidth());
  if (ratio_ == 1.0) {
    points_.clear();
    for (int i = 0; i + 1 < count; ++i)
      raster::PenPixels(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, Width(),
                        Height(), dash, phase, [&](int x, int y) { points_.emplace_back(x, y); });
    if (points_.empty()) return;
    QPen solid = p.pen();
    solid.setStyle(Qt::SolidLine);
    p.setPen(solid);
    p.drawPoints(points_.data(), static_cast<int>(points_.size()));
    return;
  }
  // Each logical pixel of the line covers its device block.
  blocks_.clear();
  for (int i = 0; i + 1 < count; ++i)
    raster::PenPixels(
        points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, Width(), Height(), dash, phase,
        [&](int x, int y) {
          blocks_.push_back(DeviceBox(x, y, std::int64_t{x} + 1, std::int64_t{y} + 1));
        });
  const QColor colour = ColourOf(pen.Color);
  for (const QRect& r : blocks_) p.fillRect(r, colour);
}

// One-pixel lines on a vector device: strokes through the pixel centres from
// the start pixel's near edge to the end pixel's near edge, so an
// axis-parallel segment covers exactly the pixels the image shows.
void PainterCanvas::VectorLines(const Point* points, int count) {
  QPainter& p = Painter();
  ApplyPen(p, 1);
  QPen qp = p.pen();
  qp.setCosmetic(false);
  qp.setCapStyle(Qt::FlatCap);
  p.setPen(qp);
  if (pen.Style == PenStyle::Dash) {
    QPolygonF line;
    for (int i = 0; i < count; ++i) line << QPointF(points[i].X + 0.5, points[i].Y + 0.5);
    p.drawPolyline(line);
    return;
  }
  for (int i = 0; i + 1 < count; ++i) {
    const double dx = double(points[i + 1].X) - points[i].X,
                 dy = double(points[i + 1].Y) - points[i].Y;
    const double len = std::hypot(dx, dy);
    if (len == 0) continue;
    const double ux = dx / len * 0.5, uy = dy / len * 0.5;
    p.drawLine(QPointF(points[i].X + 0.5 - ux, points[i].Y + 0.5 - uy),
               QPointF(points[i + 1].X + 0.5 - ux, points[i + 1].Y + 0.5 - uy));
  }
}

// Wider pens are QPainter's geometric pens with round caps and joins,
// centred on the line: an even width on the pixel edge, an odd one on the
// pixel's centre (as the image shows them).
void PainterCanvas::WideLines(const Point* points, int count) {
  QPainter& p = Painter();
  ApplyPen(p, DevicePenWidth());
  if (!IsVector() && ratio_ == 1.0) {
    points_.clear();
    for (int i = 0; i < count; ++i) points_.emplace_back(points[i].X, points[i].Y);
    p.drawPolyline(points_.data(), count);
    return;
  }
  if (!IsVector() && count == 2 && LogicalPenWidth(pen) == 2 && pen.Mode == PenMode::Copy &&
      pen.Style == PenStyle::Solid) {
    // A width-2 line along an axis covers, as at ratio 1, one pixel beyond
    // each end and two across (the one above or left of the line and the
    // line's own), here mapped to the device like every logical pixel.
    int x0 = points[0].X, y0 = points[0].Y, x1 = points[1].X, y1 = points[1].Y;
    if ((x0 == x1) != (y0 == y1)) {
      Order(x0, x1);
      Order(y0, y1);
      const QRect box = y0 == y1 ? DeviceBox(std::int64_t{x0} - 1, std::int64_t{y0} - 1,
                                             std::int64_t{x1} + 1, std::int64_t{y0} + 1)
                                 : DeviceBox(std::int64_t{x0} - 1, std::int64_t{y0} - 1,
                                             std::int64_t{x0} + 1, std::int64_t{y1} + 1);
      p.fillRect(box, ColourOf(pen.Color));
      return;
    }
  }
  const bool odd = LogicalPenWidth(pen) % 2 == 1;
  auto place = [&](int v) {
    const std::int64_t d = ToDevice(v);
    return double(d) + (odd ? double(ToDevice(std::int64_t{v} + 1) - d) / 2 : 0.0);
  };
  QPolygonF line;
  for (int i = 0; i < count; ++i) line << QPointF(place(points[i].X), place(points[i].Y));
  p.drawPolyline(line);
}

const PainterCanvas::FontEntry& PainterCanvas::FontFor(int pixels) {
  pixels = std::clamp(pixels, 1, kMaxFontPixels);
  if (currentPixels_ != pixels) {
    auto& slot = fonts_[pixels];
    if (!slot) {
      QFont f(kFontFamily);
      f.setStyleHint(QFont::SansSerif);
      f.setPixelSize(pixels);
      f.setStyleStrategy(QFont::NoAntialias);
      f.setKerning(false);
      slot.reset(new FontEntry{f, QFontMetrics(f)});
    }
    currentFont_ = slot.get();
    currentPixels_ = pixels;
  }
  return *currentFont_;
}

int PainterCanvas::DeviceFontPixels() const {
  if (ratio_ == 1.0) return std::clamp(-font.Height(), 1, kMaxFontPixels);
  const double pixels = std::round(font.Points() * 96.0 * ratio_ / 72.0);
  return static_cast<int>(std::clamp(pixels, 1.0, double(kMaxFontPixels)));
}

const QFont& PainterCanvas::FontOf(const FontEntry& f) const {
  return f.font;
}

const QFontMetrics& PainterCanvas::Metrics(const FontEntry& f) const {
  return f.metrics;
}

int PainterCanvas::TextWidth(std::string_view latin1) {
  return FontFor(-font.Height()).metrics.horizontalAdvance(platform::BoardText(latin1));
}

int PainterCanvas::TextHeight() {
  return FontFor(-font.Height()).metrics.height();
}

void PainterCanvas::TextOut(int x, int y, std::string_view latin1) {
  if (latin1.empty()) return;
  PlainTextOut(x, y, latin1);
}

void PainterCanvas::PlainTextOut(int x, int y, std::string_view latin1) {
  // QPainter's coordinates wrap far from the image and drew stray pixels;
  // a text whose box, widened by the margin the text cache allows for
  // overhangs, misses the image has nothing to draw.
  const FontEntry& f = DeviceFont();
  const QFontMetrics& fm = f.metrics;
  const QString text = platform::BoardText(latin1);
  const int advance = fm.horizontalAdvance(text);
  const std::int64_t margin = fm.height() + 4;
  const std::int64_t dx = ToDevice(x), dy = ToDevice(y);
  if (dx + advance + margin <= 0 || dx - margin >= devW_ || dy + fm.height() + margin <= 0 ||
      dy - margin >= devH_)
    return;
  PaintText(Painter(), static_cast<int>(dx), static_cast<int>(dy), text, advance);
}

// The caller has made the device font current and measured the advance.
void PainterCanvas::PaintText(QPainter& p, int x, int y, const QString& text, int advance) {
  const QFontMetrics& fm = currentFont_->metrics;
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (brush.Style == BrushStyle::Solid)
    p.fillRect(QRect(x, y, advance, fm.height()), ColourOf(brush.Color));
  p.setFont(currentFont_->font);
  p.setPen(ColourOf(font.Color));
  p.drawText(x, y + fm.ascent(), text);
}

void PainterCanvas::FillRect(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  if (x2 == x1 || y2 == y1 || brush.Style == BrushStyle::Clear) return;
  PlainFillRect(x1, y1, x2, y2);
}

void PainterCanvas::PlainFillRect(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  FillBand(p, DeviceBox(x1, y1, x2, y2), ColourOf(brush.Color));
}

void PainterCanvas::FillBand(QPainter& p, const QRect& box, const QColor& colour) {
  const bool hairline = keepHairlines_ && IsVector() && (box.width() == 1 || box.height() == 1);
  if (!hairline) {
    p.fillRect(box, colour);
    return;
  }
  // The pen's band is the box: a flat-capped line along its middle.
  const QPen saved = p.pen();
  p.setPen(QPen(colour, 1, Qt::SolidLine, Qt::FlatCap));
  if (box.height() == 1)
    p.drawLine(QLineF(box.left(), box.top() + 0.5, box.left() + box.width(), box.top() + 0.5));
  else
    p.drawLine(QLineF(box.left() + 0.5, box.top(), box.left() + 0.5, box.top() + box.height()));
  p.setPen(saved);
}

}  // namespace canvas
