#pragma once
// A design's failure counts laid onto an open board of that design: how many
// records name each part, pin and nail row.
#include <cstdint>
#include <vector>

#include "board_rows.h"
#include "record_database.h"

namespace kerrow::record {

// Per part, pin and nail row of the board.
using BoardFailureCounts = repair::RowCounts;

// Names compare as the board's texts read (exactly); a count past the 32-bit
// range is held at its top.
BoardFailureCounts CountsOnBoard(const repair::BoardRows& board, const DesignFailureCounts& counts);

}  // namespace kerrow::record
