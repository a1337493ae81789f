#include "recording_canvas.h"

#include <cstdio>

namespace canvas {

CanvasCall& RecordingCanvas::Record(CanvasCall::Kind kind, int x1, int y1, int x2, int y2) {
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

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Record(CanvasCall::Kind::Rectangle, x1, y1, x2, y2);
}

void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Record(CanvasCall::Kind::Ellipse, x1, y1, x2, y2);
}

void RecordingCanvas::MoveTo(int x, int y) {
  Record(CanvasCall::Kind::MoveTo, x, y, 0, 0);
  penPos_ = {x, y};
}

void RecordingCanvas::LineTo(int x, int y) {
  Record(CanvasCall::Kind::LineTo, penPos_.X, penPos_.Y, x, y);
  penPos_ = {x, y};
}

void RecordingCanvas::Polyline(const Point* points, int count) {
  CanvasCall& call = Record(CanvasCall::Kind::Polyline, 0, 0, 0, 0);
  if (points && count > 0) call.points.assign(points, points + count);
}

void RecordingCanvas::TextOut(int x, int y, std::string_view latin1) {
  Record(CanvasCall::Kind::TextOut, x, y, 0, 0).text = std::string(latin1);
}

void RecordingCanvas::FillRect(int x1, int y1, int x2, int y2) {
  Record(CanvasCall::Kind::FillRect, x1, y1, x2, y2);
}

std::string RecordingCanvas::Describe(const CanvasCall& c) {
  auto box = [&](const char* name) {
    return std::string(name) + "(" + std::to_string(c.x1) + "," + std::to_string(c.y1) + "," +
           std::to_string(c.x2) + "," + std::to_string(c.y2) + ")";
  };
  switch (c.kind) {
    case CanvasCall::Kind::Rectangle:
      return box("Rectangle");
    case CanvasCall::Kind::Ellipse:
      return box("Ellipse");
    case CanvasCall::Kind::FillRect:
      return box("FillRect");
    case CanvasCall::Kind::MoveTo:
      return "MoveTo(" + std::to_string(c.x1) + "," + std::to_string(c.y1) + ")";
    case CanvasCall::Kind::LineTo:
      return "LineTo(" + std::to_string(c.x1) + "," + std::to_string(c.y1) + "->" +
             std::to_string(c.x2) + "," + std::to_string(c.y2) + ")";
    case CanvasCall::Kind::Polyline: {
      std::string s = "Polyline(";
      for (std::size_t i = 0; i < c.points.size(); ++i) {
        if (i) s += " ";
        s += std::to_string(c.points[i].X) + "," + std::to_string(c.points[i].Y);
      }
      return s + ")";
    }
    case CanvasCall::Kind::TextOut:
      return "TextOut(" + std::to_string(c.x1) + "," + std::to_string(c.y1) + ",\"" + c.text +
             "\")";
  }
  return "?";
}

std::string RecordingCanvas::DescribeState(const CanvasCall& c) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "pen %06X w%d %s %s, brush %06X %s, font %dpt %06X",
                static_cast<unsigned>(c.pen.Color & 0xFFFFFFu), c.pen.Width,
                c.pen.Mode == PenMode::NotXor ? "notxor" : "copy",
                c.pen.Style == PenStyle::Dash ? "dash" : "solid",
                static_cast<unsigned>(c.brush.Color & 0xFFFFFFu),
                c.brush.Style == BrushStyle::Clear ? "clear" : "solid", c.font.Size,
                static_cast<unsigned>(c.font.Color & 0xFFFFFFu));
  return buf;
}

std::vector<std::string> RecordingCanvas::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(calls_.size());
  for (const CanvasCall& c : calls_) lines.push_back(Describe(c));
  return lines;
}

}  // namespace canvas
