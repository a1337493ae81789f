#pragma once
// The failure map over a drawn .brd board: every part frame, pin and nail of
// the shown side that records of the board's design name, coloured by how
// many do on Kerrow's scale, with the legend in the lower left corner.
// Counts are per row of the board's tables (the repair rows are row for
// row). Drawn after PaintBoard on the same canvas; pen, brush and font are
// restored.
#include <cstdint>

#include "board_rows.h"
#include "brd_board.h"
#include "brd_view_state.h"
#include "canvas/canvas.h"

namespace kerrowr4 {

// The largest count of the parts, pins and nails the shown side draws.
std::int32_t LargestShownBrdCount(const BrdBoard& board, const BrdViewState& view,
                                  const kerrow::repair::RowCounts& counts);

void DrawBrdFailureMap(const BrdBoard& board, const BrdViewState& view, canvas::Canvas& canvas,
                       const kerrow::repair::RowCounts& counts);

}  // namespace kerrowr4
