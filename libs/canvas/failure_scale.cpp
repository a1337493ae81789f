#include "failure_scale.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace canvas {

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
    starts_[static_cast<std::size_t>(k)] = std::clamp(
        geometric, starts_[static_cast<std::size_t>(k - 1)] + 1, max_ - (kFailureSteps - 1 - k));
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

void DrawFailureLegend(Canvas& canvas, const FailureScale& scale) {
  if (scale.Steps() <= 0) return;
  constexpr int kRow = 16, kSwatch = 12, kWidth = 96, kPad = 6;
  const int height = scale.Steps() * kRow + 2 * kPad;
  const int left = 8, top = std::max(0, canvas.Height() - 8 - height);
  canvas.pen.Width = 1;
  canvas.pen.Color = colors::White;
  canvas.brush.Style = BrushStyle::Solid;
  canvas.brush.Color = colors::Black;
  canvas.Rectangle(left, top, left + kWidth, top + height);
  canvas.font.Size = Font::kDefaultSize;
  canvas.font.Color = colors::White;
  for (int k = 0; k < scale.Steps(); ++k) {
    const int y = top + kPad + k * kRow;
    canvas.pen.Color = FailureStepColor(k);
    canvas.brush.Color = FailureStepColor(k);
    canvas.Rectangle(left + kPad, y, left + kPad + kSwatch, y + kSwatch);
    std::string text = std::to_string(scale.Start(k));
    if (scale.End(k) != scale.Start(k)) text += " - " + std::to_string(scale.End(k));
    canvas.brush.Color = colors::Black;
    canvas.TextOut(left + 2 * kPad + kSwatch, y - 1, text);
  }
}

}  // namespace canvas
