#pragma once
// View transform and layout: board units to window pixels with a
// whole-number fit scale (a fraction only where that would be 0), the zoom rate, quarter turns, mirror, flip and the
// move offsets. Every conversion truncates toward zero.
#include <cstdint>
#include <string_view>

#include "kerrow_state.h"
#include "canvas/canvas.h"

namespace kerrow {

// The spans shown horizontally (hMax, hMin) and vertically (vMax, vMin).
struct Arrangement {
  float HMax = 0, HMin = 0, VMax = 0, VMin = 0;
};

// Rotate_i 1 and 3 are turned; 0, 2 and 4 are upright.
bool IsTurned(std::int32_t rotate);
Arrangement UprightArrangement(const BoardData& board);
Arrangement TurnedArrangement(const BoardData& board);
Arrangement ArrangementFor(const BoardData& board, std::int32_t rotate);

// Whole-number fit scale; 0 when a span or areaHeight is 0. A board larger
// in units than the area in pixels, whose whole-number scale would be 0,
// gets the exact fraction area / span so that it still fits.
double FitScale(float hMax, float hMin, float vMax, float vMin, std::int32_t areaWidth,
                std::int32_t areaHeight);

// FitScale x length x rate, truncated toward zero (0 in the degenerate cases).
std::int32_t BoardToPixels(float length, float hMax, float hMin, float vMax, float vMin,
                           std::int32_t areaWidth, std::int32_t areaHeight, float rate);
// pixels / (FitScale x rate) as a 32-bit float; 0 when that product is 0.
float PixelsToBoard(std::int32_t pixels, float hMax, float hMin, float vMax, float vMin,
                    std::int32_t areaWidth, std::int32_t areaHeight, float rate);

// ImageWidth / count - 2 x margin (integer division); 0 when count is 0.
std::int32_t AreaSize(std::int32_t imageSize, std::int32_t count, std::int32_t margin);

// The per-drawing form of the point mapping: one fit scale for
// the current rotation, then per point only multiplications. Gives exactly
// the results of BoardToPixels and the mapping table.
class ViewMapping {
 public:
  // originX/originY: the cell origin (the move offsets for the one cell).
  ViewMapping(const KerrowState& state, std::int32_t originX, std::int32_t originY);

  // u, v of the point mapping (BoardToPixels of the coordinate minus the minimum).
  std::int32_t U(float x) const;
  std::int32_t V(float y) const;
  // The window position of a board point.
  canvas::Point Map(float x, float y) const;

 private:
  double scale_ = 0;  // FitScale
  double rate_ = 1;
  float minX_ = 0, minY_ = 0;
  std::int32_t bw_ = 0, bh_ = 0;
  std::int32_t rotate_ = 0;
  bool mirror_ = false, flip_ = false;
  std::int32_t offsetX_ = 0, offsetY_ = 0;
};

// The window position of a board point under the current view, cell origin
// at the move offsets.
canvas::Point BoardPointToWindow(const KerrowState& state, float x, float y);

// BoardPixelWidth/Height for the current rotation's arrangement.
void ComputeBoardPixelSize(KerrowState& state);

// Reads the image size from the canvas, widens the extents over the items of
// the map kind and stores provisional (upright, unoffset) pixel positions.
void ComputeLayout(KerrowState& state, std::int32_t columns, std::int32_t rows);
// Reads the image size from the canvas and centres the fitted board.
void CenterOffsets(KerrowState& state, std::int32_t columns, std::int32_t rows);

// Records the command in LastViewCommand and applies it ("", "R", "M", "F",
// "T", "B", compared after upper-casing). Returns false when DrawBoard must
// end at once: "T" or "B" for the side already shown (panel 0 and the side
// buttons are refreshed then).
bool ApplyViewCommand(KerrowState& state, std::string_view command);

// One rotate step as the "R" command takes it (forward, or backward while a
// reversed flag is set); sets RotatedFlag.
std::int32_t NextRotateStep(std::int32_t rotate, bool reversed);

}  // namespace kerrow
