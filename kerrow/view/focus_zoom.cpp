#include "focus_zoom.h"

#include <algorithm>
#include <cmath>

#include "view_transform.h"

namespace kerrow {

namespace {

// The smallest box side, as a share of the board's shorter span: a lone
// nail or a one-pin part shows with its neighbourhood to orient by.
constexpr double kSmallestBoxShare = 0.03;
// The box's share of the picture's shorter side: between a fifth and a
// third, so that enough of the board around it shows.
constexpr double kBoxShare = 0.25;

std::int32_t ClampOffset(std::int64_t v) {
  // Far inside 32 bits: drags and move steps still add to it safely.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -(1 << 28), 1 << 28));
}

}  // namespace

void ZoomOnBox(KerrowState& s, float minX, float minY, float maxX, float maxY) {
  const BoardData& b = s.Board;
  const std::int32_t areaW = AreaSize(s.ImageWidth, s.PanelColumns, s.ViewMargin);
  const std::int32_t areaH = AreaSize(s.ImageHeight, s.PanelRows, s.ViewMargin);
  const Arrangement a = ArrangementFor(b, s.View.Rotate_i);
  const double scale = FitScale(a.HMax, a.HMin, a.VMax, a.VMin, areaW, areaH);
  double span = std::max(static_cast<double>(maxX) - minX, static_cast<double>(maxY) - minY);
  if (!std::isfinite(span) || span < 0) span = 0;
  const double shorter = std::min(static_cast<double>(b.BoardMaxX) - b.BoardMinX,
                                  static_cast<double>(b.BoardMaxY) - b.BoardMinY);
  if (std::isfinite(shorter) && shorter > 0) span = std::max(span, kSmallestBoxShare * shorter);
  const double side = std::min(s.ImageWidth, s.ImageHeight);
  double rate = 1.0;
  if (scale > 0 && span > 0) rate = kBoxShare * side / (scale * span);
  if (!std::isfinite(rate)) rate = kMaxFocusRate;
  rate = std::clamp(rate, 1.0, static_cast<double>(kMaxFocusRate));
  // Whole zoom steps, rounded up: from a rate of 1 on, one step more takes
  // a quarter to at most 0.275 of the side, inside the third.
  rate = std::ceil(rate * 10.0 - 1e-9) / 10.0;
  s.View.Rate_f = static_cast<float>(rate);
  ComputeBoardPixelSize(s);

  const float cx = static_cast<float>((static_cast<double>(minX) + maxX) / 2);
  const float cy = static_cast<float>((static_cast<double>(minY) + maxY) / 2);
  if (!std::isfinite(cx) || !std::isfinite(cy)) return;
  const canvas::Point at = BoardPointToWindow(s, cx, cy);
  s.View.MoveOffsetX_i = ClampOffset(std::int64_t{s.View.MoveOffsetX_i} + s.ImageWidth / 2 - at.X);
  s.View.MoveOffsetY_i = ClampOffset(std::int64_t{s.View.MoveOffsetY_i} + s.ImageHeight / 2 - at.Y);
}

}  // namespace kerrow
