#pragma once
// Zooming onto a box of the board: what showing a repair item does after it
// has chosen the side and map.
#include <cstdint>

#include "kerrow_state.h"

namespace kerrow {

// The highest zoom rate a focus sets: far beyond what a dense board needs,
// low enough that window positions stay small whole numbers.
constexpr float kMaxFocusRate = 40.0f;

// Sets Rate_f and the move offsets so that the box (board units) spans
// between a fifth and a third (a quarter, to the zoom step) of the
// picture's shorter side and its centre lies at the picture's centre. A box
// smaller than 3 % of the board's shorter span (a lone nail, a one-pin part)
// is taken as that large, so its neighbours show too. The rate is at least 1
// (a box already that large is shown at the fitted size), at most
// kMaxFocusRate, and a whole number of zoom steps (0.1). Needs ImageWidth,
// ImageHeight and the extents of a laid-out map.
void ZoomOnBox(KerrowState& state, float minX, float minY, float maxX, float maxY);

}  // namespace kerrow
