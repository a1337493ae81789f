#pragma once
// The failure map: over the drawn board, every part, pin and nail that
// records of this design name, coloured by how many do, with a legend of the
// counts. Drawn on the state's canvas after DrawBoard, so a window, an
// export and krwtool show the same picture; paper colours come from the
// export's colour mapping like every other ink.
#include <array>
#include <cstdint>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/failure_scale.h"
#include "kerrow_state.h"

namespace kerrow {

// Records naming each row of the board's tables (part, pin and nail rows);
// rows past a vector's end count 0.
struct FailureMapCounts {
  std::vector<std::int32_t> Parts;
  std::vector<std::int32_t> Pins;
  std::vector<std::int32_t> Nails;
};

// The scale and its legend are both viewers'.
using canvas::FailureScale;
using canvas::FailureStepColor;
using canvas::kFailureSteps;

// The largest count of the items the shown map lays out on the shown side.
std::int32_t LargestShownCount(const KerrowState& state, const FailureMapCounts& counts);

// Draws the counted items of the shown side (parts and pins in the pin maps,
// nails in the nail maps) and the legend in the lower left corner. Pen,
// brush and font are restored.
void DrawFailureMap(KerrowState& state, const FailureMapCounts& counts);

}  // namespace kerrow
