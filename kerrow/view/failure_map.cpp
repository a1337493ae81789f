/*
 * Colours the board's counted parts, pins and nails by their failure counts, over a board that
 * DrawBoard has already drawn. It reads only the window positions that drawing stored in the
 * tables. LargestShownCount walks exactly the rows that DrawFailureMap draws: parts and pins
 * unless on the nail map, nails on maps 4 and 6, shown side only. That largest count sets the
 * FailureScale which gives each count its colour step. Pen, brush and font are saved first and
 * restored after the legend.
 */
#include "failure_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "draw_target.h"
#include "view_text.h"

namespace kerrow {

using detail::CanvasOf;
using detail::RowCount;
using detail::Sat;
using platform::WinColor;

namespace {

std::int32_t CountAt(const std::vector<std::int32_t>& counts, int row) {
  // Rows past the vector's end count 0, so a shorter counts vector is allowed.
  return row < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(row)] : 0;
}

}  // namespace

std::int32_t LargestShownCount(const KerrowState& s, const FailureMapCounts& counts) {
  const BoardData& b = s.Board;
  const char side = s.View.Top_fg ? 'T' : 'B';
  const std::int32_t kind = s.View.MapLive_i;
  std::int32_t max = 0;
  if (kind != 4) {
    const int parts = RowCount(static_cast<std::int64_t>(b.PartLast) + 1, b.Parts.size());
    for (int i = 0; i < parts; ++i)
      if (SideIs(b.Parts[static_cast<std::size_t>(i)].Side, side)) max = std::max(max, CountAt(counts.Parts, i));
    const int pins = RowCount(b.PinCount, b.Pins.size());
    for (int i = 0; i < pins; ++i)
      if (SideIs(b.Pins[static_cast<std::size_t>(i)].Side, side)) max = std::max(max, CountAt(counts.Pins, i));
  }
  if (kind == 4 || kind == 6) {
    const int nails = RowCount(b.NailCount, b.Nails.size());
    for (int i = 0; i < nails; ++i)
      if (SideIs(b.Nails[static_cast<std::size_t>(i)].Side, side)) max = std::max(max, CountAt(counts.Nails, i));
  }
  // Returns 0 when no shown item has a positive count.
  return max;
}

void DrawFailureMap(KerrowState& s, const FailureMapCounts& counts) {
  canvas::Canvas& canvas = CanvasOf(s);
  const canvas::Pen pen = canvas.pen;
  const canvas::Brush brush = canvas.brush;
  const canvas::Font font = canvas.font;
  const BoardData& b = s.Board;
  const char side = s.View.Top_fg ? 'T' : 'B';
  const std::int32_t kind = s.View.MapLive_i;
  const FailureScale scale(LargestShownCount(s, counts));
  // A disc a little larger than the pad glyph, so the count's colour shows
  // around whatever the glyph drew.
  const std::int32_t radius = std::max<std::int32_t>(3, s.PadSize / 2 + 2);
  auto disc = [&canvas, radius](std::int32_t x, std::int32_t y, WinColor colour) {
    canvas.pen.Color = colour;
    canvas.brush.Color = colour;
    canvas.brush.Style = canvas::BrushStyle::Solid;
    // Adding 1 to the right and bottom edges makes the disc span x - radius to x + radius
    // inclusive.
    canvas.Ellipse(Sat(std::int64_t{x} - radius), Sat(std::int64_t{y} - radius),
                   Sat(std::int64_t{x} + radius + 1), Sat(std::int64_t{y} + radius + 1));
  };

  if (kind != 4) {
    // Part frames first, their pins over them.
    const std::int32_t d = detail::MarkMargin(s.View.Rate_f);
    canvas.pen.Width = 2;
    // A clear brush draws part frames as 2-pixel outlines only, leaving the glyphs inside visible.
    canvas.brush.Style = canvas::BrushStyle::Clear;
    const int parts = RowCount(static_cast<std::int64_t>(b.PartLast) + 1, b.Parts.size());
    for (int i = 0; i < parts; ++i) {
      const PartRecord& p = b.Parts[static_cast<std::size_t>(i)];
      const std::int32_t n = CountAt(counts.Parts, i);
      // Rows with a count of 0 or less, or on the other side, are skipped.
      if (n <= 0 || !SideIs(p.Side, side)) continue;
      canvas.pen.Color = FailureStepColor(scale.StepOf(n));
      canvas.Rectangle(Sat(std::int64_t{std::min(p.PixelX1, p.PixelX2)} - d),
                       Sat(std::int64_t{std::min(p.PixelY1, p.PixelY2)} - d),
                       Sat(std::int64_t{std::max(p.PixelX1, p.PixelX2)} + d + 1),
                       Sat(std::int64_t{std::max(p.PixelY1, p.PixelY2)} + d + 1));
    }
    // Pin discs use a 1-pixel pen.
    canvas.pen.Width = 1;
    const int pins = RowCount(b.PinCount, b.Pins.size());
    for (int i = 0; i < pins; ++i) {
      const PinRecord& p = b.Pins[static_cast<std::size_t>(i)];
      const std::int32_t n = CountAt(counts.Pins, i);
      if (n > 0 && SideIs(p.Side, side)) disc(p.PixelX, p.PixelY, FailureStepColor(scale.StepOf(n)));
    }
  }
  if (kind == 4 || kind == 6) {
    canvas.pen.Width = 1;
    const int nails = RowCount(b.NailCount, b.Nails.size());
    for (int i = 0; i < nails; ++i) {
      const NailRecord& nail = b.Nails[static_cast<std::size_t>(i)];
      const std::int32_t n = CountAt(counts.Nails, i);
      if (n > 0 && SideIs(nail.Side, side))
        disc(nail.PixelX, nail.PixelY, FailureStepColor(scale.StepOf(n)));
    }
  }

  // The legend: a swatch and its counts per step, lower left.
  canvas::DrawFailureLegend(canvas, scale);
  // Restored after the legend, so DrawBoard's later callers find the canvas as it was.
  canvas.pen = pen;
  canvas.brush = brush;
  canvas.font = font;
}

}  // namespace kerrow
