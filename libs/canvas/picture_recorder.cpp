/*
 * PictureRecorder passes each drawing call to its target, after Sync copies the recorder's pen,
 * brush and font onto it, and then records the call through RecordingCanvas. When a Rectangle or
 * FillRect covers the whole picture with an opaque fill, Clear runs before the call is recorded,
 * so the kept calls begin with that fill. ReplayCalls draws recorded calls onto any canvas in
 * order, setting each call's own pen, brush and font first.
 */
#include "picture_recorder.h"

#include <algorithm>
#include <cstdint>

namespace canvas {

// The target draws with its own pen, brush and font, so the recorder's current ones are copied
// over before every forwarded call.
void PictureRecorder::Sync() {
  target_.pen = pen;
  target_.brush = brush;
  target_.font = font;
}

// An opaque copy over the whole picture hides everything before it.
bool PictureRecorder::CoversPicture(int x1, int y1, int x2, int y2, bool withPen) const {
  // Any brush but a solid one lets earlier drawing show through, so it never counts as covering.
  if (brush.Style != BrushStyle::Solid) return false;
  // Only Rectangle passes withPen: its outline must also be a solid Copy pen, since another mode
  // or style leaves the pixels below showing.
  if (withPen && (pen.Mode != PenMode::Copy || pen.Style != PenStyle::Solid)) return false;
  // Corners may come in either order: (W, H, 0, 0) covers a W x H picture just as (0, 0, W, H)
  // does.
  return std::min(x1, x2) <= 0 && std::min(y1, y2) <= 0 && std::max(x1, x2) >= Width() &&
         std::max(y1, y2) >= Height();
}

void PictureRecorder::Rectangle(int x1, int y1, int x2, int y2) {
  Sync();
  target_.Rectangle(x1, y1, x2, y2);
  // Clear runs before recording, so the covering call itself becomes the first kept call.
  if (CoversPicture(x1, y1, x2, y2, true)) Clear();
  RecordingCanvas::Rectangle(x1, y1, x2, y2);
}

void PictureRecorder::Ellipse(int x1, int y1, int x2, int y2) {
  Sync();
  target_.Ellipse(x1, y1, x2, y2);
  RecordingCanvas::Ellipse(x1, y1, x2, y2);
}

void PictureRecorder::MoveTo(int x, int y) {
  Sync();
  target_.MoveTo(x, y);
  RecordingCanvas::MoveTo(x, y);
}

void PictureRecorder::LineTo(int x, int y) {
  Sync();
  target_.LineTo(x, y);
  RecordingCanvas::LineTo(x, y);
}

void PictureRecorder::Polyline(const Point* points, int count) {
  Sync();
  target_.Polyline(points, count);
  RecordingCanvas::Polyline(points, count);
}

void PictureRecorder::TextOut(int x, int y, std::string_view latin1) {
  Sync();
  target_.TextOut(x, y, latin1);
  RecordingCanvas::TextOut(x, y, latin1);
}

void PictureRecorder::FillRect(int x1, int y1, int x2, int y2) {
  Sync();
  target_.FillRect(x1, y1, x2, y2);
  if (CoversPicture(x1, y1, x2, y2, false)) Clear();
  RecordingCanvas::FillRect(x1, y1, x2, y2);
}

void PictureRecorder::Replay(Canvas& onto) const {
  ReplayCalls(Calls(), onto);
}

void ReplayCalls(const std::vector<CanvasCall>& calls, Canvas& onto) {
  for (const CanvasCall& c : calls) {
    onto.pen = c.pen;
    onto.brush = c.brush;
    onto.font = c.font;
    switch (c.kind) {
      case CanvasCall::Kind::Rectangle:
        onto.Rectangle(c.x1, c.y1, c.x2, c.y2);
        break;
      case CanvasCall::Kind::Ellipse:
        onto.Ellipse(c.x1, c.y1, c.x2, c.y2);
        break;
      case CanvasCall::Kind::MoveTo:
        onto.MoveTo(c.x1, c.y1);
        break;
      case CanvasCall::Kind::LineTo:
        // A recorded LineTo holds its start in x1, y1, so replay moves there first instead of
        // relying on the pen position the previous call left.
        onto.MoveTo(c.x1, c.y1);
        onto.LineTo(c.x2, c.y2);
        break;
      case CanvasCall::Kind::Polyline:
        onto.Polyline(c.points.data(), static_cast<int>(c.points.size()));
        break;
      case CanvasCall::Kind::TextOut:
        onto.TextOut(c.x1, c.y1, c.text);
        break;
      case CanvasCall::Kind::FillRect:
        onto.FillRect(c.x1, c.y1, c.x2, c.y2);
        break;
    }
  }
}

}  // namespace canvas
