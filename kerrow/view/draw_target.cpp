#include "draw_target.h"

#include "canvas/null_canvas.h"

namespace kerrow::detail {

canvas::Canvas& CanvasOf(KerrowState& state) {
  // Drawing without an image runs the arithmetic and puts nothing anywhere.
  static canvas::NullCanvas none;
  return state.Canvas ? *state.Canvas : none;
}

}  // namespace kerrow::detail
