#pragma once
// The canvas drawn through a QPainter on any paint device: an image (the
// plain path of QImageCanvas, which defines the picture's pixels), or a
// vector device (QSvgGenerator, QPdfWriter, QPrinter) for exports.
//
// Callers speak logical pixels (see canvas.h and the pixel rules in
// qimage_canvas.h); the device may be finer by a device pixel ratio R.
// ToDevice() is the one mapping from logical to device pixels, floor(v * R),
// used for every position, so at a fractional ratio all positions round the
// same way: a logical pixel v covers the device pixels [D(v), D(v + 1)), a
// one-pixel line at row y covers device rows D(y) .. D(y + 1) - 1, and a
// rectangle's pieces are the logical pieces mapped corner by corner.
// Ellipses are drawn at device resolution in the device box, with a pen of
// round(w * R) device pixels; texts at their point size times R, placed at
// the device position of their logical top-left corner. At R = 1 the pixels
// are exactly the logical rules.
//
// On a vector device (always at R = 1) the same geometry, colours, pen
// widths and texts are written as shapes and real text: rectangles as the
// filled pieces of their fill and border, one-pixel lines as strokes through
// the pixel centres, ellipses as strokes on the pixel centres of their box.
// NotXor has no vector form; it only ever draws transient marks that are
// drawn twice to vanish (a rubber band), so in NotXor mode a vector canvas
// draws nothing (texts and FillRect always copy, as everywhere).
#include <QImage>
#include <QRect>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "canvas.h"

class QPainter;
class QPaintDevice;
class QFont;
class QFontMetrics;

namespace canvas {

struct Stamp;

// WinColor (0x00BBGGRR) to the QRgb of an opaque pixel.
constexpr QRgb ToQRgb(WinColor c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

class PainterCanvas : public Canvas {
 public:
  // Draws on device, whose picture is width x height logical pixels (the
  // device covers at least ToDevice(width) x ToDevice(height) of its own).
  // The device must outlive the canvas; painting ends with Flush() or the
  // destructor. A QImage device is drawn with the exact pixel rules; any
  // other device is taken as a vector device.
  PainterCanvas(QPaintDevice& device, int width, int height, double ratio = 1.0);
  // Draws through the caller's active painter, as on a vector device at
  // ratio 1, in the painter's current coordinates (so a caller can place and
  // scale the picture on a page, a print or beside a caption), clipped to
  // (0, 0)-(width, height) there. The painter's state is saved at the first
  // call and restored by Flush() or the destructor; the painter stays active.
  PainterCanvas(QPainter& painter, int width, int height);
  ~PainterCanvas() override;
  PainterCanvas(const PainterCanvas&) = delete;
  PainterCanvas& operator=(const PainterCanvas&) = delete;

  double Ratio() const { return ratio_; }
  // floor(v * Ratio()): the device pixel where logical pixel v begins.
  // (Inline: every fast-path primitive maps several coordinates.)
  std::int64_t ToDevice(std::int64_t v) const {
    if (ratio_ == 1.0) return v;
    if (ratio_ == 2.0) return v * 2;
    return static_cast<std::int64_t>(std::floor(static_cast<double>(v) * ratio_));
  }
  // Ends painting (a QPainter is kept open between calls). Vector devices
  // are complete after this; an image canvas opens a new painter on demand.
  void Flush();

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const Point* points, int count) override;
  void TextOut(int x, int y, std::string_view latin1) override;
  void FillRect(int x1, int y1, int x2, int y2) override;

  // Size in logical pixels of the box TextOut fills for a text in the
  // current font (at a ratio other than 1 the device box is the device
  // font's own, about R times as large).
  int TextWidth(std::string_view latin1);
  int TextHeight();

  // For a printed page, which a preview shows smaller than its pixels: a
  // fill one pixel thin (a frame's edge) is stroked with a one-pixel pen
  // over the same pixels, since a reduced drawing keeps every stroke but
  // drops fills thinner than a screen pixel. Vector devices only.
  void SetKeepHairlines(bool on) { keepHairlines_ = on; }

  // The painter the calls draw with, for what has no canvas call (a caption
  // in any script, a page transform when printing). Logical pixels on a
  // vector device; restore what you change before the next call.
  QPainter& ActivePainter() { return Painter(); }

 protected:
  // For an image canvas that attaches its image after construction.
  explicit PainterCanvas(double ratio);
  void Attach(QImage* image, int width, int height);
  void SetRatio(double ratio);

  struct FontEntry;
  // The font of a pixel height, and the current canvas font on the device
  // (its pixel height times the ratio).
  const FontEntry& FontFor(int pixels);
  const FontEntry& DeviceFont() { return FontFor(DeviceFontPixels()); }
  int DeviceFontPixels() const;
  const QFontMetrics& Metrics(const FontEntry& f) const;
  const QFont& FontOf(const FontEntry& f) const;
  QPainter& Painter();
  QImage* RasterImage() const { return image_; }
  bool IsVector() const { return image_ == nullptr; }  // an external painter included
  int DeviceWidth() const { return devW_; }
  int DeviceHeight() const { return devH_; }
  int DevicePenWidth() const;
  // Device rectangle of the logical box x1..x2-1, y1..y2-1, clipped to a
  // pixel beyond the device's edges (so it fits QRect for any int input).
  QRect DeviceBox(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const;

  // The drawing steps after the checks every path shares.
  bool PrepareRectangle(int& x1, int& y1, int& x2, int& y2) const;
  void PlainRectangle(int x1, int y1, int x2, int y2);
  void PlainEllipse(int x1, int y1, int x2, int y2);
  void PlainPolyline(const Point* points, int count);
  void PlainTextOut(int x, int y, std::string_view latin1);
  void PlainFillRect(int x1, int y1, int x2, int y2);
  // The ellipse of a device box as the plain path draws it, as runs kept
  // relative to the box's top-left device pixel.
  void EllipseStamp(int dx1, int dy1, int dx2, int dy2, int x1, int y1, int x2, int y2,
                    Stamp& stamp);
  // A text with its brush box at device position (x, y), in the device font.
  void PaintText(QPainter& p, int x, int y, const QString& text, int advance);
  QImage& ScratchImage() { return scratch_; }

 private:
  void ApplyPen(QPainter& p, int deviceWidth);
  void PaintEllipse(QPainter& p, const QRectF& box, int deviceWidth);
  void VectorLines(const Point* points, int count);
  void FillBand(QPainter& p, const QRect& box, const QColor& colour);
  void WideLines(const Point* points, int count);

  QPaintDevice* device_ = nullptr;
  QImage* image_ = nullptr;
  double ratio_ = 1.0;
  qreal imageRatio_ = 1.0;  // the image's own device pixel ratio, restored after painting
  int width_ = 0, height_ = 0, devW_ = 0, devH_ = 0;
  std::unique_ptr<QPainter> painter_;
  QPainter* external_ = nullptr;  // the caller's painter, when given one
  bool externalSaved_ = false;
  bool keepHairlines_ = false;
  std::unordered_map<int, std::unique_ptr<FontEntry>> fonts_;  // by pixel height
  FontEntry* currentFont_ = nullptr;
  int currentPixels_ = -1;
  std::vector<QPoint> points_;
  std::vector<QRect> blocks_;
  QImage scratch_;
  std::unique_ptr<Stamp> plainStamp_;
};

}  // namespace canvas
