#pragma once
// The failure map's colour scale and legend, the same in both viewers: how
// many records name a part, pin or nail, in a few steps of colour, and the
// legend that tells the counts of each step.
#include <array>
#include <cstdint>

#include "canvas.h"

namespace canvas {

// Five steps from few to many, growing lighter: violet, steel blue, teal,
// mint, pale yellow. Each stands out on black, and after the paper mapping
// on white; neighbours differ in every kind of colour vision.
constexpr int kFailureSteps = 5;
WinColor FailureStepColor(int step);

// The lowest count of each step for a largest count max: one step per count
// up to five, then steps growing geometrically so a few boards' counts and a
// year's both spread over the scale. Steps() of them are used.
struct FailureScale {
  explicit FailureScale(std::int32_t max);
  int Steps() const { return steps_; }
  std::int32_t Start(int step) const { return starts_[static_cast<std::size_t>(step)]; }
  // The last count of a step (the largest count for the top one).
  std::int32_t End(int step) const;
  // The step of a count from 1 on.
  int StepOf(std::int32_t count) const;

 private:
  std::array<std::int32_t, kFailureSteps> starts_{};
  int steps_ = 0;
  std::int32_t max_ = 0;
};

// A swatch and its counts per step in the lower left corner, on the
// picture's black (white on paper); nothing for a scale without steps. Pen,
// brush and font are left as the legend set them.
void DrawFailureLegend(Canvas& canvas, const FailureScale& scale);

}  // namespace canvas
