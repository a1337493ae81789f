/*
 * Turns board geometry and the view state into pixel offsets, scales, transforms and label sizes,
 * and does the arithmetic behind each view command without drawing anything. Each command sets
 * Scale first and then derives XOffset and YOffset from it and from a board or zoom centre, so the
 * offsets match the scale they were computed for. Values narrowed to 32 bits pass through
 * TruncInt32, which drops the fraction and clamps to the int32 range. ZoomLevel is kept in step
 * with Scale by FitValues and RubberBandZoomValues here, and by the core around ZoomAboutValues.
 */
#include "brd_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "conversions.h"

namespace kerrowr4 {
namespace {

constexpr double kPi = 3.14159265358979;  // the value the angles were offset by

std::int32_t TruncInt32(long double v) {
  // v == v is false only for NaN, which maps to 0. Clamping before the cast keeps out-of-range
  // values defined: 3e9 becomes 2147483647.
  if (!(v == v)) return 0;
  const long double lo = std::numeric_limits<std::int32_t>::min();
  const long double hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

// v / 2 and v / 4 truncated toward zero, as C++ integer division does.
std::int64_t Half(std::int64_t v) {
  return v / 2;
}
std::int64_t Quarter(std::int64_t v) {
  return v / 4;
}

void CentreOffsets(const BrdBoard& board, BrdViewState& view, int pw, int ph) {
  const double s = view.Scale;
  // Puts the board's centre, in scaled pixels, at the paint box's centre. A board 10000 wide at S
  // = 0.02 gives 5000 * 0.02 = 100, minus half of an 800 box = -300, so board x 5000 lands at
  // pixel 100 + 300 = 400.
  view.XOffset = TruncInt32(static_cast<double>(Half(board.BoardWidth)) * s - Half(pw));
  view.YOffset = TruncInt32(static_cast<double>(Half(board.BoardHeight)) * s - Half(ph));
}

void OffsetsFromZoomCentre(BrdViewState& view, int pw, int ph) {
  const double s = view.Scale;
  // Like centring, but about ZoomCentre, so after a change of scale that board point sits at the
  // middle of the paint box.
  view.XOffset = TruncInt32(view.ZoomCentre.X * s - Half(pw));
  view.YOffset = TruncInt32(view.ZoomCentre.Y * s - Half(ph));
}

// trunc((p + offset) / S): a paint-box point in scaled units divided by S.
std::int32_t BoardUnits(int p, std::int32_t offset, float scale) {
  // Undoes the Normal transform with Angle not applied. With offset -300 and S = 0.02, pixel 400
  // gives (400 - 300) / 0.02 = 5000.
  return TruncInt32((static_cast<double>(p) + offset) / static_cast<double>(scale));
}

// The board point under the pointer, so a zoom can keep it in the middle.
void ZoomCentreAtMouse(BrdViewState& view) {
  view.ZoomCentre = {BoardUnits(view.MousePoint.X, view.XOffset, view.Scale),
                     BoardUnits(view.MousePoint.Y, view.YOffset, view.Scale)};
}

bool TopRotatedQuarter(const BrdViewState& view) {
  // Only quarter turns 1 and 3 on the top view give parts the half turn.
  return view.ViewSide == kSideTop && (view.RotateStep == 1 || view.RotateStep == 3);
}

}  // namespace

BrdTrig TrigFor(float angle) {
  const double a = angle;
  // Computed in double from the float angle, then each value is narrowed to float.
  return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)),
          static_cast<float>(std::cos(a + kPi)), static_cast<float>(std::sin(a + kPi))};
}

BrdTransform OutlineTransform(const BrdViewState& view) {
  // The top view mirrors the outline; every other side code draws it Normal.
  return view.ViewSide == kSideTop ? BrdTransform::Mirrored : BrdTransform::Normal;
}

BrdTransform PartTransform(const BrdViewState& view) {
  return TopRotatedQuarter(view) ? BrdTransform::HalfTurn : BrdTransform::Normal;
}

BrdTransform PinTransform(const BrdViewState& view, std::int32_t pinSide) {
  // Pins on both sides follow the outline's mirroring; one-sided pins follow the parts.
  return pinSide == kSideBoth ? OutlineTransform(view) : PartTransform(view);
}

BrdTransform NailTransform(const BrdViewState& view) {
  return PartTransform(view);
}

BrdItemSizes SizesForScale(float scale) {
  const double s = scale;
  BrdItemSizes sizes;
  // At S = 0.02, 20 * 0.02 = 0.4 truncates to 0, so PartMargin is raised to 2 and PinRadius to 1,
  // while NailRadius stays 0.
  sizes.PartMargin = std::max(TruncPixel(20 * s), 2);
  sizes.PinRadius = std::max(TruncPixel(10 * s), 1);
  sizes.NailRadius = TruncPixel(20 * s);
  return sizes;
}

int FontSizeForScale(float scale) {
  const double size = static_cast<double>(scale) * 30;
  // At S = 0.3 the size is about 9, below 10, so 7; at S = 0.5 it is 15.
  return size < 10 ? 7 : TruncPixel(size);
}

platform::WinColor MarkColor(std::int32_t mark) {
  switch (mark) {
    case 2:
      return platform::colors::Red;
    case 3:
      return platform::colors::Aqua;
    default:
      return platform::colors::White;
  }
}

void ResetViewValues(const BrdBoard& board, BrdViewState& view, int pw, int ph) {
  // DefaultSize 2 gives S = 0.02. ZoomLevel starts at DefaultSize, the floor below which ZoomOut
  // does not go.
  view.Scale = static_cast<float>(view.DefaultSize * 0.01);
  CentreOffsets(board, view, pw, ph);
  view.FontSize = FontSizeForScale(view.Scale);
  view.ZoomLevel = view.DefaultSize;
}

void FitValues(const BrdBoard& board, BrdViewState& view, int pw, int ph) {
  constexpr std::int64_t kLargest = 100;  // S = 1.0, the largest default size
  // One pixel to spare on each side: items on the paint box's edge are not drawn.
  const std::int64_t room[2] = {std::max<std::int64_t>(pw - 2, 0),
                                std::max<std::int64_t>(ph - 2, 0)};
  const std::int64_t extent[2] = {std::abs(std::int64_t{board.BoardWidth}),
                                  std::abs(std::int64_t{board.BoardHeight})};
  std::int64_t size = kLargest;
  for (int i = 0; i < 2; ++i)
    if (extent[i] > 0) size = std::min(size, room[i] * 100 / extent[i]);
  // Never below 1, so even a tiny box gets S = 0.01.
  size = std::max<std::int64_t>(size, 1);
  view.Scale = static_cast<float>(static_cast<double>(size) * 0.01);
  CentreOffsets(board, view, pw, ph);
  view.FontSize = FontSizeForScale(view.Scale);
  ZoomLevelForScale(view);
}

void ZoomLevelForScale(BrdViewState& view) {
  view.ZoomLevel = view.DefaultSize;
  const float defaultScale = static_cast<float>(view.DefaultSize * 0.01);
  // Counts the 2/3 steps from Scale that stay at or above the default scale. With S = 0.09 and a
  // default of 0.02, the steps 0.06, 0.04 and 0.0267 count and 0.0178 stops, so ZoomLevel becomes
  // DefaultSize + 3. The defaultScale > 0 test keeps a DefaultSize of 0 or less from looping
  // without end.
  for (float s = static_cast<float>(view.Scale * kZoomOutFactor); defaultScale > 0 && s >= defaultScale;
       s = static_cast<float>(s * kZoomOutFactor))
    ++view.ZoomLevel;
}

void KeepCentreValues(BrdViewState& view, int oldW, int oldH, int pw, int ph) {
  // A box growing from 800 to 1000 wide lowers XOffset by 400 - 500 = -100, so the old centre
  // stays in the middle. The sum is formed in 64 bits and saturated.
  view.XOffset = platform::SaturateInt32(std::int64_t{view.XOffset} + Half(oldW) - Half(pw));
  view.YOffset = platform::SaturateInt32(std::int64_t{view.YOffset} + Half(oldH) - Half(ph));
}

void ZoomAboutValues(BrdViewState& view, long double factor, int pw, int ph) {
  // ZoomCentre must be read at the old scale and offsets, before Scale changes, or a different
  // board point would be kept in the middle.
  ZoomCentreAtMouse(view);
  view.Scale = static_cast<float>(view.Scale * factor);
  view.FontSize = FontSizeForScale(view.Scale);
  OffsetsFromZoomCentre(view, pw, ph);
}

void QuarterTurnValues(BrdBoard& board, BrdViewState& view) {
  // Steps 0, 1, 2, 3 and back to 0; a value outside 0..3 restarts at 0.
  view.RotateStep = view.RotateStep >= 3 || view.RotateStep < 0 ? 0 : view.RotateStep + 1;
  view.Angle = kQuarterTurnAngles[view.RotateStep];
  const double a = view.Angle;
  // The file's dimensions are used on every turn, so rounding from earlier turns never compounds.
  const double w = board.FileWidth, h = board.FileHeight;
  // The angles are not exact, so one of the two can come out one unit short
  // (10000 x 8000 turns into 7999 x -10000).
  board.BoardHeight = TruncInt32(std::sin(a) * -w + std::cos(a) * h);
  board.BoardWidth = TruncInt32(std::cos(a) * w + std::sin(a) * h);
}

void KeyPanValues(const BrdBoard& board, BrdViewState& view, PanDirection direction) {
  const double s = view.Scale;
  // A quarter of the board in scaled pixels: 10000 wide at S = 0.02 shifts by 50. Lowering XOffset
  // moves drawn points right, because pixel = x * S - XOffset.
  const double dx = static_cast<double>(Quarter(board.BoardWidth)) * s;
  const double dy = static_cast<double>(Quarter(board.BoardHeight)) * s;
  switch (direction) {
    case PanDirection::Left:
      view.XOffset = TruncInt32(view.XOffset - dx);
      break;
    case PanDirection::Right:
      view.XOffset = TruncInt32(view.XOffset + dx);
      break;
    case PanDirection::Up:
      view.YOffset = TruncInt32(view.YOffset - dy);
      break;
    case PanDirection::Down:
      view.YOffset = TruncInt32(view.YOffset + dy);
      break;
  }
}

void PanToMouseValues(BrdViewState& view, int pw, int ph) {
  // Adds the pointer's distance from the middle of the box, so the clicked point moves to the
  // middle: a pointer at 500 in an 800 box adds 100.
  view.XOffset = platform::SaturateInt32(std::int64_t{view.XOffset} + view.MousePoint.X - Half(pw));
  view.YOffset = platform::SaturateInt32(std::int64_t{view.YOffset} + view.MousePoint.Y - Half(ph));
}

bool RubberBandZoomValues(BrdViewState& view, canvas::Point end, int pw, int ph) {
  // The negated comparisons also reject NaN as well as zero and negative scales.
  if (!(view.Scale < 1.0f) || !(view.Scale > 0.0f)) return false;
  const canvas::Point anchor = view.DragAnchor;
  // The band's midpoint, computed in 64 bits, becomes MousePoint, so ZoomCentre is the board point
  // at the middle of the band.
  view.MousePoint = {platform::SaturateInt32(anchor.X + Half(std::int64_t{end.X} - anchor.X)),
                     platform::SaturateInt32(anchor.Y + Half(std::int64_t{end.Y} - anchor.Y))};
  ZoomCentreAtMouse(view);
  // The end corner in board units at the starting scale; each step checks where it would now land.
  const double ex = BoardUnits(end.X, view.XOffset, view.Scale);
  const double ey = BoardUnits(end.Y, view.YOffset, view.Scale);
  // Zooms in by 1.5 until the scale reaches 1 or the end corner falls at or beyond the box's right
  // or bottom edge, then backs off one step. If the first step already fails, the zoom level ends
  // where it started.
  do {
    ++view.ZoomLevel;
    view.Scale = static_cast<float>(view.Scale * kZoomInFactor);
    OffsetsFromZoomCentre(view, pw, ph);
  } while (view.Scale < 1.0f && pw > ex * view.Scale - view.XOffset &&
           ph > ey * view.Scale - view.YOffset);
  --view.ZoomLevel;
  view.Scale = static_cast<float>(view.Scale * kZoomOutFactor);
  OffsetsFromZoomCentre(view, pw, ph);
  view.FontSize = FontSizeForScale(view.Scale);
  return true;
}

}  // namespace kerrowr4
