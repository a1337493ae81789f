#pragma once
// A canvas of a given size that records what is drawn, for the tests that
// check the state and the order of drawing rather than pixels.
#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace kerrow::test {

struct DrawCall {
  char Kind;  // 'R' rectangle, 'E' ellipse, 'M' move, 'L' line, 'T' text, 'F' fill, 'P' polyline
  int X1, Y1, X2, Y2;
  canvas::Pen Pen;
  canvas::Brush Brush;
  canvas::Font Font;
  std::string Text;
};

class FakeCanvas final : public canvas::Canvas {
 public:
  FakeCanvas(int width, int height) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Rectangle(int x1, int y1, int x2, int y2) override { Add('R', x1, y1, x2, y2); }
  void Ellipse(int x1, int y1, int x2, int y2) override { Add('E', x1, y1, x2, y2); }
  void MoveTo(int x, int y) override {
    Add('M', x, y, x, y);
    penPos_ = {x, y};
  }
  void LineTo(int x, int y) override {
    Add('L', penPos_.X, penPos_.Y, x, y);
    penPos_ = {x, y};
  }
  void Polyline(const canvas::Point* points, int count) override {
    Add('P', count > 0 ? points[0].X : 0, count > 0 ? points[0].Y : 0, count, 0);
  }
  void TextOut(int x, int y, std::string_view text) override {
    Add('T', x, y, x, y);
    Calls.back().Text = std::string(text);
  }
  void FillRect(int x1, int y1, int x2, int y2) override { Add('F', x1, y1, x2, y2); }

  std::vector<DrawCall> Calls;
  std::vector<DrawCall> Of(char kind) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : Calls)
      if (c.Kind == kind) out.push_back(c);
    return out;
  }

 private:
  void Add(char kind, int x1, int y1, int x2, int y2) {
    Calls.push_back({kind, x1, y1, x2, y2, pen, brush, font, {}});
  }
  int width_;
  int height_;
};

}  // namespace kerrow::test
