#include "brd_failure_map.h"

#include <algorithm>
#include <vector>

#include "brd_view.h"
#include "canvas/failure_scale.h"

namespace kerrowr4 {

namespace {

std::int32_t CountAt(const std::vector<std::int32_t>& counts, std::size_t row) {
  return row < counts.size() ? counts[row] : 0;
}

bool PinShown(const BrdPin& pin, const BrdViewState& view) {
  return pin.Side == view.ViewSide || pin.Side == kSideBoth;
}

}  // namespace

std::int32_t LargestShownBrdCount(const BrdBoard& board, const BrdViewState& view,
                                  const kerrow::repair::RowCounts& counts) {
  std::int32_t max = 0;
  for (std::size_t i = 0; i < board.Parts.size(); ++i)
    if (board.Parts[i].Side == view.ViewSide) max = std::max(max, CountAt(counts.Parts, i));
  for (std::size_t i = 0; i < board.Pins.size(); ++i)
    if (PinShown(board.Pins[i], view)) max = std::max(max, CountAt(counts.Pins, i));
  for (std::size_t i = 0; i < board.Nails.size(); ++i)
    if (board.Nails[i].Side == view.ViewSide) max = std::max(max, CountAt(counts.Nails, i));
  return max;
}

void DrawBrdFailureMap(const BrdBoard& board, const BrdViewState& view, canvas::Canvas& canvas,
                       const kerrow::repair::RowCounts& counts) {
  if (!view.Loaded) return;
  const canvas::Pen pen = canvas.pen;
  const canvas::Brush brush = canvas.brush;
  const canvas::Font font = canvas.font;
  const canvas::FailureScale scale(LargestShownBrdCount(board, view, counts));
  const BrdTrig trig = TrigFor(view.Angle);
  const BrdItemSizes sizes = SizesForScale(view.Scale);
  auto colour = [&scale](std::int32_t n) { return canvas::FailureStepColor(scale.StepOf(n)); };
  // A disc a little larger than the item's circle, so the count's colour
  // shows around whatever the board drew there.
  auto disc = [&canvas](canvas::Point p, int radius, platform::WinColor c) {
    canvas.pen.Color = c;
    canvas.brush.Color = c;
    canvas.brush.Style = canvas::BrushStyle::Solid;
    canvas.Ellipse(p.X - radius, p.Y - radius, p.X + radius + 1, p.Y + radius + 1);
  };

  // Part frames first, just outside the board's own, their pins over them.
  canvas.pen.Width = 2;
  const int m = sizes.PartMargin + 2;
  const BrdTransform partTransform = PartTransform(view);
  for (std::size_t i = 0; i < board.Parts.size(); ++i) {
    const BrdPart& part = board.Parts[i];
    const std::int32_t n = CountAt(counts.Parts, i);
    if (n <= 0 || part.Side != view.ViewSide) continue;
    const canvas::Point a = TransformPoint(partTransform, part.X1, part.Y1, trig, board, view);
    const canvas::Point b = TransformPoint(partTransform, part.X2, part.Y2, trig, board, view);
    canvas.pen.Color = colour(n);
    canvas.brush.Style = canvas::BrushStyle::Clear;
    canvas.Rectangle(std::min(a.X, b.X) - m, std::min(a.Y, b.Y) - m, std::max(a.X, b.X) + m + 1,
                     std::max(a.Y, b.Y) + m + 1);
  }
  canvas.pen.Width = 1;
  const BrdTransform throughHole = PinTransform(view, kSideBoth);
  const BrdTransform oneSide = PinTransform(view, view.ViewSide);
  for (std::size_t i = 0; i < board.Pins.size(); ++i) {
    const BrdPin& pin = board.Pins[i];
    const std::int32_t n = CountAt(counts.Pins, i);
    if (n <= 0 || !PinShown(pin, view)) continue;
    const canvas::Point p = TransformPoint(pin.Side == kSideBoth ? throughHole : oneSide, pin.X,
                                           pin.Y, trig, board, view);
    disc(p, std::max(3, sizes.PinRadius + 2), colour(n));
  }
  const BrdTransform nailTransform = NailTransform(view);
  for (std::size_t i = 0; i < board.Nails.size(); ++i) {
    const BrdNail& nail = board.Nails[i];
    const std::int32_t n = CountAt(counts.Nails, i);
    if (n <= 0 || nail.Side != view.ViewSide) continue;
    disc(TransformPoint(nailTransform, nail.X, nail.Y, trig, board, view),
         std::max(3, sizes.NailRadius + 2), colour(n));
  }
  canvas::DrawFailureLegend(canvas, scale);
  canvas.pen = pen;
  canvas.brush = brush;
  canvas.font = font;
}

}  // namespace kerrowr4
