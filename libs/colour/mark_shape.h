#pragma once
// The second cue of a mark besides its colour: a ring, a square or a
// diamond drawn around a marked pin or nail, one shape per search entry, so
// the entries stay apart for anyone who cannot tell their colours apart
// (and in a print on a monochrome printer).
#include "canvas/canvas.h"
#include "mark_options_store.h"

namespace colour {

enum class MarkShape { None, Ring, Square, Diamond };

// Entry 0 a ring, 1 a square, any other a diamond.
MarkShape ShapeOfEntry(int entry);
const char* MarkShapeName(MarkShape shape);  // "ring", "square", "diamond", ""
// How far right of its centre DrawMarkShape's shape of size r reaches.
int MarkShapeExtent(MarkShape shape, int r);

// Whether marks carry an outline of their own besides their colour: a
// double frame round a marked part, a ring round a marked pin or nail.
// Only the colour-blind safe set with shapes on: there some mark colours
// come within 20 (CIEDE2000) of the unmarked items of their kind for some
// eye, and no choice of colours keeps them all apart.
constexpr bool OutlinesOnMarks(const MarkOptions& options) {
  return options.Set == MarkSet::ColourBlindSafe && options.Shapes;
}
// The outline a find's marked pin or nail takes: two rings, r and r + 2
// round (x, y), unlike any entry's single shape. The brush is kept.
void DrawFindRings(canvas::Canvas& canvas, int x, int y, int r);
// A frame's second line, gap pixels outside the frame from (left, top) to
// (right, bottom), one pixel wide in the pen's colour; the pen's width is
// kept.
void DrawOuterFrame(canvas::Canvas& canvas, int left, int top, int right, int bottom, int gap);

// The shape around (x, y) in the pen's colour and width, the inside left as
// it is: the square's half-side and the ring's radius are r, the diamond's
// half-diagonal r + r / 2 so that its sides clear what the others clear.
// The canvas's brush is kept.
void DrawMarkShape(canvas::Canvas& canvas, MarkShape shape, int x, int y, int r);

}  // namespace colour
