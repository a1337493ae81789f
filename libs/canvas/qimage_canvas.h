#pragma once
// The picture's canvas: draws into a QImage (Format_RGB32) with the old
// platform's pixel rules (see canvas.h), at a device pixel ratio (see
// painter_canvas.h for how logical pixels map to the image's pixels; the
// rules below are in logical pixels).
//
// Two paths give the same pixels:
// - plain: every primitive through QPainter, antialiasing off
//   (PainterCanvas). It defines the picture.
// - fast (the default): ellipses up to 64 x 64 come from a cache of glyphs
//   that the plain path drew once; solid rectangles, FillRect, width-1 lines
//   and width-2 horizontal/vertical lines are written straight into the scan
//   lines; texts come from a cache of rendered texts (keyed by the bytes,
//   size and colours, looked up without allocating). Everything else falls
//   back to the plain path.
// Tests draw random scenes through both and require identical images.
//
// Semantics in short (w is the pen width, 0 counting as 1):
// - Rectangle(x1, y1, x2, y2): corners put in order first; an empty box
//   draws nothing. Brush fill inside, pen border as a band of w pixels about
//   each edge line x1, x2 - 1, y1, y2 - 1 (from c - w/2 to c + (w+1)/2 - 1):
//   for w = 1 the shape covers exactly x1..x2-1, y1..y2-1; a box one pixel
//   wide or high is all border. Fill and border never overlap.
// - Ellipse: QPainter's aliased ellipse inscribed in the same box, kept
//   within the box widened by the pen's band; a box at most 2 pixels wide or
//   high is filled with the pen colour.
// - LineTo / Polyline with w = 1: integer line from the start pixel, end
//   pixel not drawn (a polyline's inner corners are drawn once, its last
//   point not); a zero-length line draws nothing; dash style 18 pixels on,
//   6 off. Wider pens are QPainter's geometric pens with round caps and
//   joins, centred on the line.
// - NotXor pen mode: destination = NOT(pen colour XOR destination) for the
//   pen and brush pixels of Rectangle, Ellipse and lines, each pixel of one
//   call once, so drawing the same shape twice restores the picture.
//   TextOut and FillRect always copy.
// - TextOut: Latin-1 bytes in a sans font (DejaVu Sans) of Font::Size points
//   at 96 dpi (pixel height -Font::Height()), not antialiased, top-left at
//   (x, y), on an opaque box (advance width x font height, see TextWidth and
//   TextHeight) of the brush colour unless the brush is clear.
// - FillRect: brush colour over x1..x2-1, y1..y2-1; nothing with a clear
//   brush.
// - Everything is clipped at the image's edges; coordinates may be anywhere
//   in the int range.
#include <QImage>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "painter_canvas.h"

namespace canvas {

struct TextEntry;   // a cached rendered text (qimage_canvas.cpp)
struct FontGlyphs;  // one font size's glyphs, to put texts together from

class QImageCanvas : public PainterCanvas {
 public:
  // Owns a black image of width x height logical pixels at the device pixel
  // ratio (the image is ToDevice(width) x ToDevice(height) pixels, its
  // devicePixelRatio() the ratio).
  QImageCanvas(int width, int height, double ratio = 1.0);
  // Draws into the caller's image (ratio 1), which must outlive the canvas.
  // It is converted to Format_RGB32 when it has another format.
  explicit QImageCanvas(QImage& image);
  ~QImageCanvas() override;

  // Fast paths on (default) or off; both give the same pixels.
  void SetFastPaths(bool on);
  // Whether new texts in the current font are put together from its glyphs
  // rather than painted (the fast paths' way for printable ASCII; it turns
  // itself off for a font whose painted texts it does not match).
  bool ComposesTexts();

  // The picture, complete: any pending painting is finished first. A caller
  // that reads, copies, resizes or replaces a referenced image directly calls
  // Flush() before (a QPainter may be kept open between drawing calls).
  QImage& Image();
  // New logical size; the picture keeps its top-left part, new area is black.
  void Resize(int width, int height);
  // New logical size and device pixel ratio; at a new ratio the whole
  // picture starts black (to be drawn again).
  void Resize(int width, int height, double ratio);

  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Ellipses(const Point* centres, int count, int r) override;
  void LineTo(int x, int y) override;
  void Polyline(const Point* points, int count) override;
  void TextOut(int x, int y, std::string_view latin1) override;
  void FillRect(int x1, int y1, int x2, int y2) override;

 private:
  struct Caches;

  bool FastRectangle(int x1, int y1, int x2, int y2);
  bool FastEllipse(int x1, int y1, int x2, int y2);
  bool FastLine(int x0, int y0, int x1, int y1);
  bool FastTextOut(int x, int y, std::string_view latin1);
  const QImage& PaintTextInScratch(const QString& text, int advance, int margin);
  bool PaintTextRuns(std::string_view latin1, TextEntry& e, int& advance);
  bool ComposeText(std::string_view latin1, TextEntry& e, int& advance);
  FontGlyphs& GlyphsOfDeviceFont();
  void DrawTextEntry(const TextEntry& e, int x, int y);
  void SpanFill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb colour,
                bool notXor);
  void FastPixels(int x0, int y0, int x1, int y1, int& dashPhase);

  QImage owned_;
  std::unique_ptr<Caches> caches_;
  bool fast_ = true;
};

}  // namespace canvas
