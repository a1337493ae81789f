#pragma once
// The failure map: over the drawn board, every part, pin and nail that
// records of this design name, coloured by how many do, with a legend of the
// counts. Drawn on the state's canvas after DrawBoard, so a window, an
// export and krwtool show the same picture; paper colours come from the
// export's colour mapping like every other ink.
#include <array>
#include <cstdint>
#include <vector>

#include "kerrow_state.h"
#include "canvas/canvas.h"

namespace kerrow {

// Records naming each row of the board's tables (part, pin and nail rows);
// rows past a vector's end count 0.
struct FailureMapCounts {
  std::vector<std::int32_t> Parts;
  std::vector<std::int32_t> Pins;
  std::vector<std::int32_t> Nails;
};

// Five steps from few to many, growing lighter: violet, steel blue, teal,
// mint, pale yellow. Each stands out on black, and after the paper mapping
// on white; neighbours differ in every kind of colour vision.
constexpr int kFailureSteps = 5;
platform::WinColor FailureStepColor(int step);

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

// The largest count of the items the shown map lays out on the shown side.
std::int32_t LargestShownCount(const KerrowState& state, const FailureMapCounts& counts);

// Draws the counted items of the shown side (parts and pins in the pin maps,
// nails in the nail maps) and the legend in the lower left corner. Pen,
// brush and font are restored.
void DrawFailureMap(KerrowState& state, const FailureMapCounts& counts);

}  // namespace kerrow
