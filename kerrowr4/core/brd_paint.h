#pragma once
// Drawing the loaded board on a canvas: outline, part frames, pins, nails
// and the labels of marked items, all over a black fill.
#include <string>

#include "brd_board.h"
#include "brd_view_state.h"
#include "canvas/canvas.h"

namespace kerrowr4 {

// Draws the whole board when view.Loaded (nothing otherwise), applying
// view.FontSize to the canvas font first. The canvas size is the paint box's
// size.
void PaintBoard(const BrdBoard& board, const BrdViewState& view, canvas::Canvas& canvas);

// The whole canvas in solid black, the ground every picture starts from.
void FillBlack(canvas::Canvas& canvas);

// Status panel 0: "TOP" when ViewSide is 1, otherwise "BOTTOM".
const char* SideText(const BrdViewState& view);

}  // namespace kerrowr4
