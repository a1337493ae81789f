#pragma once
// Internal helpers shared by the renderer and the marks pass.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "conversions.h"
#include "kerrow_state.h"
#include "canvas/canvas.h"

namespace kerrow::detail {

// The state's canvas, or one that paints nothing when the state has none
// (tools that only lay out, state-only tests): the state is updated alike.
canvas::Canvas& CanvasOf(KerrowState& state);

// Whole-pixel arithmetic saturates at the 32-bit range, so extreme zooms and
// offsets clip instead of overflowing.
inline std::int32_t Sat(std::int64_t value) {
  return platform::SaturateInt32(value);
}

// Truncation toward zero into 32 bits; NaN gives 0.
inline std::int32_t Trunc(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// The rate pad glyphs are drawn at: they grow more slowly than the board
// when zoomed in (0.4 x rate + 0.6). The marks drawn around a glyph size
// themselves by it.
inline double DampedRate(float rate) {
  const double r = static_cast<double>(rate);
  return r > 1 ? 0.4 * r + 0.6 : r;
}

// Rate_f truncated toward zero, plus 2: the margin of part frames and the
// half-length of mark crosses. Held to a range where adding or subtracting
// it from any pixel value cannot overflow.
inline std::int32_t MarkMargin(float rate) {
  const double r = static_cast<double>(rate);
  if (std::isnan(r)) return 2;
  return static_cast<std::int32_t>(std::clamp(r, -1e6, 1e6)) + 2;
}

// Rows 0..count-1 of a table, never past its capacity.
inline int RowCount(std::int64_t count, std::size_t capacity) {
  return static_cast<int>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(capacity)));
}

}  // namespace kerrow::detail
