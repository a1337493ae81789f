#include "picture_recorder.h"

#include <algorithm>
#include <cstdint>

namespace platform {

void PictureRecorder::Sync() {
  target_.pen = pen;
  target_.brush = brush;
  target_.font = font;
}

CanvasCall& PictureRecorder::Record(CanvasCall::Kind kind, int x1, int y1, int x2, int y2) {
  CanvasCall call;
  call.kind = kind;
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  call.pen = pen;
  call.brush = brush;
  call.font = font;
  calls_.push_back(std::move(call));
  return calls_.back();
}

// An opaque copy over the whole picture hides everything before it.
bool PictureRecorder::CoversPicture(int x1, int y1, int x2, int y2, bool withPen) const {
  if (brush.Style != BrushStyle::Solid) return false;
  if (withPen && (pen.Mode != PenMode::Copy || pen.Style != PenStyle::Solid)) return false;
  return std::min(x1, x2) <= 0 && std::min(y1, y2) <= 0 && std::max(x1, x2) >= Width() &&
         std::max(y1, y2) >= Height();
}

void PictureRecorder::Rectangle(int x1, int y1, int x2, int y2) {
  Sync();
  target_.Rectangle(x1, y1, x2, y2);
  if (CoversPicture(x1, y1, x2, y2, true)) calls_.clear();
  Record(CanvasCall::Kind::Rectangle, x1, y1, x2, y2);
}

void PictureRecorder::Ellipse(int x1, int y1, int x2, int y2) {
  Sync();
  target_.Ellipse(x1, y1, x2, y2);
  Record(CanvasCall::Kind::Ellipse, x1, y1, x2, y2);
}

void PictureRecorder::MoveTo(int x, int y) {
  Sync();
  target_.MoveTo(x, y);
  penPos_ = {x, y};
  Record(CanvasCall::Kind::MoveTo, x, y, 0, 0);
}

void PictureRecorder::LineTo(int x, int y) {
  Sync();
  target_.LineTo(x, y);
  Record(CanvasCall::Kind::LineTo, penPos_.X, penPos_.Y, x, y);
  penPos_ = {x, y};
}

void PictureRecorder::Polyline(const Point* points, int count) {
  Sync();
  target_.Polyline(points, count);
  CanvasCall& call = Record(CanvasCall::Kind::Polyline, 0, 0, 0, 0);
  if (points && count > 0) call.points.assign(points, points + count);
}

void PictureRecorder::TextOut(int x, int y, std::string_view latin1) {
  Sync();
  target_.TextOut(x, y, latin1);
  Record(CanvasCall::Kind::TextOut, x, y, 0, 0).text = std::string(latin1);
}

void PictureRecorder::FillRect(int x1, int y1, int x2, int y2) {
  Sync();
  target_.FillRect(x1, y1, x2, y2);
  if (CoversPicture(x1, y1, x2, y2, false)) calls_.clear();
  Record(CanvasCall::Kind::FillRect, x1, y1, x2, y2);
}

void PictureRecorder::Replay(Canvas& onto) const {
  ReplayCalls(calls_, onto);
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

}  // namespace platform
