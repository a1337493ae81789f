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

// 0x00BBGGRR. A sequential scale, growing lighter from few to many: with
// every kind of colour vision lightness tells the steps apart where hue may
// not, so neighbouring steps stay at least 10 apart (CIEDE2000) in normal
// vision and in each of the three dichromacies. Each is at least 3:1
// against black, and the paper mapping keeps them at least 3:1 against white.
constexpr WinColor kStepColors[kFailureSteps] = {
    0x81637A,  // dusk violet  (122, 99, 129)
    0xB38E6A,  // steel blue   (106, 142, 179)
    0xC3B85F,  // teal         (95, 184, 195)
    0xB3DB9C,  // mint         (156, 219, 179)
    0xAEF2FD,  // pale yellow  (253, 242, 174)
};

std::int32_t CountAt(const std::vector<std::int32_t>& counts, int row) {
  return row < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(row)] : 0;
}

}  // namespace

WinColor FailureStepColor(int step) {
  return kStepColors[std::clamp(step, 0, kFailureSteps - 1)];
}

FailureScale::FailureScale(std::int32_t max) : max_(std::max(max, 0)) {
  if (max_ <= kFailureSteps) {
    steps_ = max_;
    for (int k = 0; k < steps_; ++k) starts_[static_cast<std::size_t>(k)] = k + 1;
    return;
  }
  steps_ = kFailureSteps;
  starts_[0] = 1;
  for (int k = 1; k < kFailureSteps; ++k) {
    // max to the k-fifths, rounded: 100 000 gives 1, 10, 100, 1000, 10 000.
    const auto geometric = static_cast<std::int32_t>(
        std::llround(std::pow(static_cast<double>(max_), static_cast<double>(k) / kFailureSteps)));
    // Every step keeps at least one count of its own.
    starts_[static_cast<std::size_t>(k)] =
        std::clamp(geometric, starts_[static_cast<std::size_t>(k - 1)] + 1,
                   max_ - (kFailureSteps - 1 - k));
  }
}

std::int32_t FailureScale::End(int step) const {
  return step + 1 < steps_ ? starts_[static_cast<std::size_t>(step + 1)] - 1 : max_;
}

int FailureScale::StepOf(std::int32_t count) const {
  int step = 0;
  while (step + 1 < steps_ && count >= starts_[static_cast<std::size_t>(step + 1)]) ++step;
  return step;
}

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
    canvas.Ellipse(Sat(std::int64_t{x} - radius), Sat(std::int64_t{y} - radius),
                   Sat(std::int64_t{x} + radius + 1), Sat(std::int64_t{y} + radius + 1));
  };

  if (kind != 4) {
    // Part frames first, their pins over them.
    const std::int32_t d = detail::MarkMargin(s.View.Rate_f);
    canvas.pen.Width = 2;
    canvas.brush.Style = canvas::BrushStyle::Clear;
    const int parts = RowCount(static_cast<std::int64_t>(b.PartLast) + 1, b.Parts.size());
    for (int i = 0; i < parts; ++i) {
      const PartRecord& p = b.Parts[static_cast<std::size_t>(i)];
      const std::int32_t n = CountAt(counts.Parts, i);
      if (n <= 0 || !SideIs(p.Side, side)) continue;
      canvas.pen.Color = FailureStepColor(scale.StepOf(n));
      canvas.Rectangle(Sat(std::int64_t{std::min(p.PixelX1, p.PixelX2)} - d),
                       Sat(std::int64_t{std::min(p.PixelY1, p.PixelY2)} - d),
                       Sat(std::int64_t{std::max(p.PixelX1, p.PixelX2)} + d + 1),
                       Sat(std::int64_t{std::max(p.PixelY1, p.PixelY2)} + d + 1));
    }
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

  // The legend: a swatch and its counts per step, lower left, on the
  // picture's black (white on paper).
  if (scale.Steps() > 0) {
    constexpr int kRow = 16, kSwatch = 12, kWidth = 96, kPad = 6;
    const int height = scale.Steps() * kRow + 2 * kPad;
    const int left = 8, top = std::max(0, canvas.Height() - 8 - height);
    canvas.pen.Width = 1;
    canvas.pen.Color = platform::colors::White;
    canvas.brush.Style = canvas::BrushStyle::Solid;
    canvas.brush.Color = platform::colors::Black;
    canvas.Rectangle(left, top, left + kWidth, top + height);
    canvas.font.Size = canvas::Font::kDefaultSize;
    canvas.font.Color = platform::colors::White;
    for (int k = 0; k < scale.Steps(); ++k) {
      const int y = top + kPad + k * kRow;
      canvas.pen.Color = FailureStepColor(k);
      canvas.brush.Color = FailureStepColor(k);
      canvas.Rectangle(left + kPad, y, left + kPad + kSwatch, y + kSwatch);
      std::string text = std::to_string(scale.Start(k));
      if (scale.End(k) != scale.Start(k)) text += " - " + std::to_string(scale.End(k));
      canvas.brush.Color = platform::colors::Black;
      canvas.TextOut(left + 2 * kPad + kSwatch, y - 1, text);
    }
  }
  canvas.pen = pen;
  canvas.brush = brush;
  canvas.font = font;
}

}  // namespace kerrow
