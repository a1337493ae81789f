#pragma once
// Helpers for the older viewer's core tests: .brd texts with a valid check,
// a throw-away folder, and a canvas that records its calls.
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "brd_loader.h"
#include "canvas/canvas.h"

namespace r4test {

// A .brd text whose check number matches the given outline header and first
// point; body follows the check number.
inline std::string WithCheck(std::int32_t w, std::int32_t h, std::int32_t n, std::int32_t x0,
                             std::int32_t y0, const std::string& body) {
  return std::to_string(kerrowr4::ComputeCheck(w, h, n, x0, y0)) + "\n" + body;
}

// A small accepted board used by many tests:
//   outline 1000 x 800 (4 points), nets GND, VCC, SIG;
//   U1 (top) pins 0..2, R2 (bottom) pins 3..4, J3 (top) pin 5 through-hole;
//   nails $1 GND top, $2 VCC bottom, $7 SIG top.
inline std::string SmallBoard() {
  return WithCheck(
      1000, 800, 4, 0, 0,
      "BRDOUT: 4 1000 800\n0 0\n1000 0\n1000 800\n0 800\n"
      "NETS: 3\n1 GND\n2 VCC\n3 SIG\n"
      "PINS: 6\n100 100 1 1\n200 100 2 1\n300 100 3 1\n"
      "500 500 1 2\n600 500 3 2\n800 700 2 0\n"
      "PARTS: 3\nU1 80 80 320 120 0 1\nR2 480 480 620 520 3 2\nJ3 780 680 820 720 5 1\n"
      "NAILS: 3\n1 100 100 1 1\n2 500 500 2 2\n7 300 100 3 1\n");
}

struct TempDir {
  QTemporaryDir dir;
  std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return path;
  }
};

inline std::string ReadFile(const std::string& path) {
  return kerrowr4::ReadWholeFile(path).value_or("<missing>");
}

struct CanvasCall {
  std::string Op;  // "Rectangle", "Ellipse", "Polyline", "TextOut", "FillRect", ...
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  std::string Text;
  canvas::Pen Pen;
  canvas::Brush Brush;
  canvas::Font Font;
  std::vector<canvas::Point> Points;
};

// Records every call with the pen, brush and font it was made with.
class RecordingCanvas : public canvas::Canvas {
 public:
  RecordingCanvas(int width, int height) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Resize(int width, int height) { width_ = width, height_ = height; }
  void Rectangle(int x1, int y1, int x2, int y2) override { Add("Rectangle", x1, y1, x2, y2); }
  void Ellipse(int x1, int y1, int x2, int y2) override { Add("Ellipse", x1, y1, x2, y2); }
  void MoveTo(int x, int y) override {
    Add("MoveTo", x, y, 0, 0);
    penPos_ = {x, y};
  }
  void LineTo(int x, int y) override {
    Add("LineTo", x, y, 0, 0);
    penPos_ = {x, y};
  }
  void Polyline(const canvas::Point* points, int count) override {
    Add("Polyline", count, 0, 0, 0);
    Calls.back().Points.assign(points, points + count);
  }
  void TextOut(int x, int y, std::string_view latin1) override {
    Add("TextOut", x, y, 0, 0);
    Calls.back().Text = std::string(latin1);
  }
  void FillRect(int x1, int y1, int x2, int y2) override { Add("FillRect", x1, y1, x2, y2); }

  std::vector<CanvasCall> Calls;
  std::vector<CanvasCall> Only(const std::string& op) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : Calls)
      if (c.Op == op) out.push_back(c);
    return out;
  }

 private:
  void Add(const char* op, int x1, int y1, int x2, int y2) {
    CanvasCall c;
    c.Op = op;
    c.X1 = x1, c.Y1 = y1, c.X2 = x2, c.Y2 = y2;
    c.Pen = pen, c.Brush = brush, c.Font = font;
    Calls.push_back(std::move(c));
  }
  int width_, height_;
};

}  // namespace r4test
