#pragma once
// The second cue of a mark besides its colour: a ring, a square or a
// diamond drawn around a marked pin or nail, one shape per search entry, so
// the entries stay apart for anyone who cannot tell their colours apart
// (and in a print on a monochrome printer).
#include "canvas/canvas.h"

namespace colour {

enum class MarkShape { None, Ring, Square, Diamond };

// Entry 0 a ring, 1 a square, any other a diamond.
MarkShape ShapeOfEntry(int entry);
const char* MarkShapeName(MarkShape shape);  // "ring", "square", "diamond", ""

// The shape around (x, y) in the pen's colour and width, the inside left as
// it is: the square's half-side and the ring's radius are r, the diamond's
// half-diagonal r + r / 2 so that its sides clear what the others clear.
// The canvas's brush is kept.
void DrawMarkShape(platform::Canvas& canvas, MarkShape shape, int x, int y, int r);

}  // namespace colour
