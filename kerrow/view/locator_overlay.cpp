#include "locator_overlay.h"

#include <algorithm>
#include <cmath>

#include "canvas/painter_canvas.h"
#include "draw_target.h"
#include "view_text.h"

namespace kerrow {

namespace {

// Large enough to be seen around a pin glyph at any zoom, so the eye finds
// the ring before the glyph.
constexpr std::int32_t kMinRingRadius = 18;
constexpr std::int32_t kRingGap = 8;  // between a part's frame and the ring

std::int32_t GlyphRadius(const KerrowState& s) {
  // DrawPadGlyph's radius: half the pad size at the damped rate.
  const double damped = detail::DampedRate(s.View.Rate_f);
  return static_cast<std::int32_t>(std::min(1e6, (s.PadSize / 2) * std::max(damped, 0.0)));
}

}  // namespace

LocatorGeometry LocatorFor(const KerrowState& s, std::int32_t width, std::int32_t height) {
  LocatorGeometry g;
  const BoardData& b = s.Board;
  const char side = s.View.Top_fg ? 'T' : 'B';
  const std::int32_t kind = s.View.MapLive_i;
  const std::int32_t row = s.Focus.Row;
  std::int64_t x = 0, y = 0, radius = 0;
  switch (s.Focus.Kind) {
    case FocusKind::None:
      return g;
    case FocusKind::Pin: {
      if (kind == 4 || row < 0 || row >= detail::RowCount(b.PinCount, b.Pins.size())) return g;
      const PinRecord& p = b.Pins[static_cast<std::size_t>(row)];
      if (!SideIs(p.Side, side)) return g;
      x = p.PixelX;
      y = p.PixelY;
      radius = GlyphRadius(s) + kRingGap;
      break;
    }
    case FocusKind::Nail: {
      if ((kind != 4 && kind != 6) || row < 0 ||
          row >= detail::RowCount(b.NailCount, b.Nails.size()))
        return g;
      const NailRecord& n = b.Nails[static_cast<std::size_t>(row)];
      if (!SideIs(n.Side, side)) return g;
      x = n.PixelX;
      y = n.PixelY;
      radius = GlyphRadius(s) + kRingGap;
      break;
    }
    case FocusKind::Part: {
      if (kind == 4 || row < 0 ||
          row >= detail::RowCount(static_cast<std::int64_t>(b.PartLast) + 1, b.Parts.size()))
        return g;
      const PartRecord& p = b.Parts[static_cast<std::size_t>(row)];
      if (!SideIs(p.Side, side)) return g;
      x = (std::int64_t{p.PixelX1} + p.PixelX2) / 2;
      y = (std::int64_t{p.PixelY1} + p.PixelY2) / 2;
      const double w = std::abs(static_cast<double>(p.PixelX2) - p.PixelX1) / 2;
      const double h = std::abs(static_cast<double>(p.PixelY2) - p.PixelY1) / 2;
      radius = static_cast<std::int64_t>(std::min(1e6, std::hypot(w, h))) +
               detail::MarkMargin(s.View.Rate_f) + kRingGap;
      break;
    }
  }
  if (x < 0 || y < 0 || x >= width || y >= height) return g;
  g.Visible = true;
  g.X = static_cast<std::int32_t>(x);
  g.Y = static_cast<std::int32_t>(y);
  g.Radius = static_cast<std::int32_t>(std::max<std::int64_t>(radius, kMinRingRadius));
  return g;
}

}  // namespace kerrow
