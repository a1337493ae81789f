#include "draw_target.h"

namespace kerrow::detail {
namespace {

class NoImageCanvas final : public platform::Canvas {
 public:
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  void Rectangle(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void MoveTo(int x, int y) override { penPos_ = {x, y}; }
  void LineTo(int x, int y) override { penPos_ = {x, y}; }
  void Polyline(const platform::Point*, int) override {}
  void TextOut(int, int, std::string_view) override {}
  void FillRect(int, int, int, int) override {}
};

}  // namespace

platform::Canvas& CanvasOf(KerrowState& state) {
  static NoImageCanvas none;
  return state.Canvas ? *state.Canvas : none;
}

}  // namespace kerrow::detail
