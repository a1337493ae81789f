#pragma once
// Board units to paint-box pixels, and the view commands' arithmetic. Every
// conversion to a pixel drops the fraction toward zero; products are formed
// in double precision from single-precision trigonometry and scale, as the
// pictures users compare against were drawn.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "brd_board.h"
#include "brd_view_state.h"
#include "canvas/canvas.h"
#include "platform/portable.h"

namespace kerrowr4 {

// Single-precision angle values of the four quarter turns.
constexpr float kQuarterTurnAngles[4] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f};
// Zoom factors: in 1.5, out the extended-precision 2/3.
constexpr long double kZoomInFactor = 1.5L;
constexpr long double kZoomOutFactor = 2.0L / 3.0L;

// c = cos(Angle), s = sin(Angle), cπ = cos(Angle + π), sπ = sin(Angle + π),
// each stored in single precision.
struct BrdTrig {
  float C = 1.0f, S = 0.0f, CPi = -1.0f, SPi = 0.0f;
};
BrdTrig TrigFor(float angle);

enum class BrdTransform { Normal, HalfTurn, Mirrored };

// Which transform an item takes on the current view. ViewSide 1 is the top
// view; every other side code draws as the bottom view.
BrdTransform OutlineTransform(const BrdViewState& view);
BrdTransform PartTransform(const BrdViewState& view);
BrdTransform PinTransform(const BrdViewState& view, std::int32_t pinSide);
BrdTransform NailTransform(const BrdViewState& view);

// Drops the fraction toward zero; beyond ±2^29 the value is clamped there
// (and NaN becomes 0) instead of being undefined.
KERROW_ALWAYS_INLINE int TruncPixel(double v) {
  constexpr double kPixelLimit = 536870912.0;  // 2^29
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

// Board point to pixel. Results beyond ±2^29 are clamped there so later
// arithmetic on them (frame margins, box corners) cannot overflow. Inline:
// the drawing calls it for every item of a board of a million pins.
KERROW_ALWAYS_INLINE canvas::Point TransformPoint(BrdTransform transform, std::int32_t x,
                                                  std::int32_t y, const BrdTrig& trig,
                                                  const BrdBoard& board, const BrdViewState& view) {
  const double bx = x, by = y, s = view.Scale;
  const double xo = view.XOffset, yo = view.YOffset;
  switch (transform) {
    case BrdTransform::HalfTurn:
      return {TruncPixel((bx * trig.CPi + by * trig.SPi) * s - xo + board.BoardWidth * s),
              TruncPixel((-bx * trig.SPi + by * trig.CPi) * s - yo + board.BoardHeight * s)};
    case BrdTransform::Mirrored: {
      // The top view mirrors about half the board height, truncated: with a
      // height of 101 the axis lies at 50.
      const double t = std::trunc(-bx * trig.S + by * trig.C);
      const std::int64_t axis = 2 * (std::int64_t{board.BoardHeight} / 2);
      return {TruncPixel((bx * trig.C + by * trig.S) * s - xo),
              TruncPixel((static_cast<double>(axis) - t) * s - yo)};
    }
    case BrdTransform::Normal:
      break;
  }
  return {TruncPixel((bx * trig.C + by * trig.S) * s - xo),
          TruncPixel((-bx * trig.S + by * trig.C) * s - yo)};
}

// Sizes that follow the scale S.
struct BrdItemSizes {
  int PartMargin = 2;  // trunc(20 S), at least 2
  int PinRadius = 1;   // trunc(10 S), at least 1
  int NailRadius = 0;  // trunc(20 S), no lower bound
};
BrdItemSizes SizesForScale(float scale);

// 7 while S * 30 < 10, else trunc(S * 30).
int FontSizeForScale(float scale);

// Colour of a search mark code: 1 white, 2 red, 3 aqua, anything else white.
platform::WinColor MarkColor(std::int32_t mark);

// The arithmetic of the view commands. pw and ph are the paint box's size.
// None of them draws or moves the pointer; the viewer core does that.

// Scale DefaultSize * 0.01, board centred, ZoomLevel = DefaultSize, FontSize.
void ResetViewValues(const BrdBoard& board, BrdViewState& view, int pw, int ph);
// Fit: the largest whole size (hundredths of a pixel per unit, 1..100) at
// which the whole board lies inside the paint box, board centred as
// ResetView centres it; ZoomLevel counts the zoom-out steps down to the
// default size, so zooming out stops there as after ResetView.
void FitValues(const BrdBoard& board, BrdViewState& view, int pw, int ph);
// ZoomLevel for a Scale set by a command other than the zoom keys: the
// zoom-out steps down to the default size, so zooming out stops there.
void ZoomLevelForScale(BrdViewState& view);
// The paint box changed from oldW x oldH to pw x ph: the offsets move so the
// point at the old centre stays at the centre.
void KeepCentreValues(BrdViewState& view, int oldW, int oldH, int pw, int ph);
// ZoomCentre from MousePoint, scale times factor, FontSize, offsets.
void ZoomAboutValues(BrdViewState& view, long double factor, int pw, int ph);
// Next quarter turn: RotateStep, Angle, BoardWidth, BoardHeight.
void QuarterTurnValues(BrdBoard& board, BrdViewState& view);

enum class PanDirection { Left, Right, Up, Down };
// Moves the offsets by a quarter of the board.
void KeyPanValues(const BrdBoard& board, BrdViewState& view, PanDirection direction);
// The pan-mode click: MousePoint becomes the centre of the view.
void PanToMouseValues(BrdViewState& view, int pw, int ph);
// Rubber band ending at `end` (anchor in view.DragAnchor): the largest zoom in
// steps of 1.5 about the band's middle that keeps the end corner inside.
// Returns false, changing nothing, when the scale is already 1.0 or more.
bool RubberBandZoomValues(BrdViewState& view, canvas::Point end, int pw, int ph);

}  // namespace kerrowr4
