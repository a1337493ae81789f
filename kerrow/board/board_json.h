#pragma once
// What the readers stored, as one JSON object on one line (krwtool dump):
// counts, board-wide values, dropped rows, then the used rows of the
// outline, nail, part and pin tables. Floats are written so they read back
// to the same 32-bit float ("%.9g", "." as the decimal point), non-finite
// ones as null; texts as JSON strings, control characters escaped and bytes
// 0x80-0xFF as \u0080-\u00FF.
#include <string>

#include "board_data.h"

namespace kerrow {

std::string BoardJson(const BoardData& board);

}  // namespace kerrow
