#pragma once
// Kerrow's side of a board read from CAD data: whether its tables hold it,
// the board model as opening a .krw of it would leave it, and the .krw text.
#include <string>

#include "board_data.h"
#include "cad_board.h"

namespace kerrow::cad {

// Empty when the board fits Kerrow's tables; otherwise a sentence naming the
// first table that overflows, its count and the capacity.
std::string CapacityProblem(const CadBoard& board);

// The board model as a .krw reading of the same board would leave it: every
// table cleared and refilled, Y negated, pins' nail numbers from their nets,
// extents and MinPinSpacing as the pins reader computes them. The caller has
// checked CapacityProblem first; rows past a capacity are never written.
// Starts with ResetBoardExtents, as the pins reader does.
void FillBoardData(const CadBoard& board, BoardData& data, ViewState& view);

// The plain .krw board text (scramble it with EncodeBoardText). False, with
// the reason, for a board that a .krw file cannot hold: a name the .krw
// readers would take for something else, or a line too long.
bool WriteKrwText(const CadBoard& board, std::string& text, std::string& problem);

}  // namespace kerrow::cad
