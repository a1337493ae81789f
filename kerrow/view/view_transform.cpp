#include "view_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board_renderer.h"
#include "draw_target.h"
#include "view_text.h"

namespace kerrow {
namespace {

using detail::Sat;
using detail::Trunc;

// A board length in pixels: FitScale x length x rate in that order,
// truncated at the end; a collapsed fit (scale 0) gives 0. Every
// board-to-pixel conversion goes through here so that they agree to the
// pixel.
std::int32_t ScaleLength(double fitScale, float length, double rate) {
  if (fitScale == 0) return 0;
  return Trunc(fitScale * static_cast<double>(length) * rate);
}

}  // namespace

bool IsTurned(std::int32_t rotate) {
  return rotate == 1 || rotate == 3;
}

Arrangement UprightArrangement(const BoardData& board) {
  return {board.BoardMaxX, board.BoardMinX, board.BoardMaxY, board.BoardMinY};
}

Arrangement TurnedArrangement(const BoardData& board) {
  return {board.BoardMaxY, board.BoardMinY, board.BoardMaxX, board.BoardMinX};
}

Arrangement ArrangementFor(const BoardData& board, std::int32_t rotate) {
  return IsTurned(rotate) ? TurnedArrangement(board) : UprightArrangement(board);
}

double FitScale(float hMax, float hMin, float vMax, float vMin, std::int32_t areaWidth,
                std::int32_t areaHeight) {
  // Spans in double: the older program computed them in extended precision.
  const double hSpan = static_cast<double>(hMax) - static_cast<double>(hMin);
  const double vSpan = static_cast<double>(vMax) - static_cast<double>(vMin);
  if (hSpan == 0 || vSpan == 0 || areaHeight == 0) return 0;
  const double areaRatio = static_cast<double>(areaWidth) / static_cast<double>(areaHeight);
  // A tie fits by width.
  const double exact = areaRatio > hSpan / vSpan ? static_cast<double>(areaHeight) / vSpan
                                                 : static_cast<double>(areaWidth) / hSpan;
  const std::int32_t whole = Trunc(exact);
  // A board larger in units than the area in pixels would collapse to a
  // point at the whole-number scale: it gets the exact fraction instead.
  if (whole == 0 && exact > 0) return exact;
  return whole;
}

std::int32_t BoardToPixels(float length, float hMax, float hMin, float vMax, float vMin,
                           std::int32_t areaWidth, std::int32_t areaHeight, float rate) {
  return ScaleLength(FitScale(hMax, hMin, vMax, vMin, areaWidth, areaHeight), length, rate);
}

float PixelsToBoard(std::int32_t pixels, float hMax, float hMin, float vMax, float vMin,
                    std::int32_t areaWidth, std::int32_t areaHeight, float rate) {
  const double scale = FitScale(hMax, hMin, vMax, vMin, areaWidth, areaHeight);
  const double divisor = scale * static_cast<double>(rate);
  // The older program divided unguarded; a collapsed board gives 0 here.
  if (divisor == 0 || std::isnan(divisor)) return 0.0f;
  return static_cast<float>(static_cast<double>(pixels) / divisor);
}

std::int32_t AreaSize(std::int32_t imageSize, std::int32_t count, std::int32_t margin) {
  if (count <= 0) return 0;
  return Sat(static_cast<std::int64_t>(imageSize / count) - 2 * static_cast<std::int64_t>(margin));
}

namespace {

double AreaFitScale(const KerrowState& state, const Arrangement& a) {
  return FitScale(a.HMax, a.HMin, a.VMax, a.VMin, state.AreaWidth, state.AreaHeight);
}

// The board's x and y extents in pixels.
struct ExtentPixels {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

ExtentPixels BoardExtentPixels(const BoardData& b, double fitScale, float rate) {
  return {ScaleLength(fitScale, b.BoardMaxX - b.BoardMinX, rate),
          ScaleLength(fitScale, b.BoardMaxY - b.BoardMinY, rate)};
}

}  // namespace

ViewMapping::ViewMapping(const KerrowState& state, std::int32_t originX, std::int32_t originY) {
  const BoardData& board = state.Board;
  const ViewState& view = state.View;
  const Arrangement a = ArrangementFor(board, view.Rotate_i);
  scale_ = AreaFitScale(state, a);
  rate_ = view.Rate_f;
  minX_ = board.BoardMinX;
  minY_ = board.BoardMinY;
  bw_ = board.BoardPixelWidth;
  bh_ = board.BoardPixelHeight;
  rotate_ = view.Rotate_i;
  mirror_ = view.Mirror_fg;
  flip_ = view.Flip_fg;
  offsetX_ = Sat(std::int64_t{originX} + state.ViewMargin);
  offsetY_ = Sat(std::int64_t{originY} + state.ViewMargin);
}

std::int32_t ViewMapping::U(float x) const {
  const float length = x - minX_;  // rounded to 32 bits before scaling
  return ScaleLength(scale_, length, rate_);
}

std::int32_t ViewMapping::V(float y) const {
  const float length = y - minY_;
  return ScaleLength(scale_, length, rate_);
}

canvas::Point ViewMapping::Map(float x, float y) const {
  const std::int64_t u = U(x);
  const std::int64_t v = V(y);
  const std::int64_t bw = bw_;
  const std::int64_t bh = bh_;
  std::int64_t sx = 0;
  std::int64_t sy = 0;
  switch (rotate_) {
    case 1:
      sx = mirror_ ? bh - v : v;
      sy = flip_ ? u : bw - u;
      break;
    case 2:
      sx = mirror_ ? u : bw - u;
      sy = flip_ ? v : bh - v;
      break;
    case 3:
      sx = mirror_ ? v : bh - v;
      sy = flip_ ? bw - u : u;
      break;
    default:  // 0 and 4
      sx = mirror_ ? bw - u : u;
      sy = flip_ ? bh - v : v;
      break;
  }
  return {Sat(sx + offsetX_), Sat(sy + offsetY_)};
}

canvas::Point BoardPointToWindow(const KerrowState& state, float x, float y) {
  return ViewMapping(state, state.View.MoveOffsetX_i, state.View.MoveOffsetY_i).Map(x, y);
}

void ComputeBoardPixelSize(KerrowState& state) {
  BoardData& b = state.Board;
  const ExtentPixels size = BoardExtentPixels(
      b, AreaFitScale(state, ArrangementFor(b, state.View.Rotate_i)), state.View.Rate_f);
  b.BoardPixelWidth = size.X;
  b.BoardPixelHeight = size.Y;
}

namespace {

void ReadImageSize(KerrowState& state, std::int32_t columns, std::int32_t rows) {
  state.ImageWidth = state.Canvas ? state.Canvas->Width() : 0;
  state.ImageHeight = state.Canvas ? state.Canvas->Height() : 0;
  state.AreaWidth = AreaSize(state.ImageWidth, columns, state.ViewMargin);
  state.AreaHeight = AreaSize(state.ImageHeight, rows, state.ViewMargin);
}

void Widen(BoardData& b, float x, float y) {
  if (x > b.BoardMaxX) b.BoardMaxX = x;
  if (x < b.BoardMinX) b.BoardMinX = x;
  if (y > b.BoardMaxY) b.BoardMaxY = y;
  if (y < b.BoardMinY) b.BoardMinY = y;
}

using detail::RowCount;

}  // namespace

void ComputeLayout(KerrowState& state, std::int32_t columns, std::int32_t rows) {
  ReadImageSize(state, columns, rows);
  BoardData& b = state.Board;
  const std::int32_t kind = state.View.MapLive_i;
  const bool nails = kind == 4 || kind == 6;
  const bool pins = kind != 4;
  const int nailRows = RowCount(b.NailCount, b.Nails.size());
  const int pinRows = RowCount(b.PinCount, b.Pins.size());
  const int partRows = RowCount(static_cast<std::int64_t>(b.PartLast) + 1, b.Parts.size());
  const int outlineRows = RowCount(b.OutlineCount, b.Outline.size());

  if (nails)
    for (int i = 0; i < nailRows; ++i) Widen(b, b.Nails[i].X, b.Nails[i].Y);
  if (pins)
    for (int i = 0; i < pinRows; ++i) Widen(b, b.Pins[i].X, b.Pins[i].Y);

  const double scale = AreaFitScale(state, UprightArrangement(b));
  const float rate = state.View.Rate_f;
  const ExtentPixels size = BoardExtentPixels(b, scale, rate);
  b.BoardPixelWidth = size.X;
  b.BoardPixelHeight = size.Y;

  // Provisional positions: upright, no rotation, mirror, offset or margin.
  // One fit scale for all of them, as ViewMapping does.
  auto u = [&](float x) { return ScaleLength(scale, x - b.BoardMinX, rate); };
  auto v = [&](float y) { return ScaleLength(scale, y - b.BoardMinY, rate); };
  if (nails)
    for (int i = 0; i < nailRows; ++i) {
      NailRecord& n = b.Nails[i];
      n.PixelX = u(n.X);
      n.PixelY = v(n.Y);
    }
  if (pins) {
    for (int i = 0; i < pinRows; ++i) {
      PinRecord& p = b.Pins[i];
      p.PixelX = u(p.X);
      p.PixelY = v(p.Y);
    }
    for (int i = 0; i < partRows; ++i) {
      PartRecord& p = b.Parts[i];
      p.PixelX1 = u(p.MinX);
      p.PixelY1 = v(p.MinY);
      p.PixelX2 = u(p.MaxX);
      p.PixelY2 = v(p.MaxY);
    }
  }
  for (int i = 0; i < outlineRows; ++i) {
    OutlinePoint& o = b.Outline[i];
    o.PixelX = u(o.X);
    o.PixelY = v(o.Y);
  }
}

void CenterOffsets(KerrowState& state, std::int32_t columns, std::int32_t rows) {
  ReadImageSize(state, columns, rows);
  const BoardData& b = state.Board;
  const std::int32_t rotate = state.View.Rotate_i;
  const ExtentPixels size =
      BoardExtentPixels(b, AreaFitScale(state, ArrangementFor(b, rotate)), state.View.Rate_f);
  // Turned, the board's y extent runs across the window.
  const bool turned = IsTurned(rotate);
  const std::int32_t width = turned ? size.Y : size.X;
  const std::int32_t height = turned ? size.X : size.Y;
  // Integer division truncates toward zero, also for a negative remainder.
  state.View.MoveOffsetX_i = Sat((static_cast<std::int64_t>(state.AreaWidth) - width) / 2);
  state.View.MoveOffsetY_i = Sat((static_cast<std::int64_t>(state.AreaHeight) - height) / 2);
}

std::int32_t NextRotateStep(std::int32_t rotate, bool reversed) {
  // The step wraps in 32 bits as the older program's did: an initial-state
  // file may hold any Rotate_i, 2147483647 included.
  const auto step = static_cast<std::uint32_t>(reversed ? -1 : 1);
  std::int32_t next = static_cast<std::int32_t>(static_cast<std::uint32_t>(rotate) + step);
  if (reversed && next == -1) next = 3;
  if (next > 4) next = 1;
  return next;
}

bool ApplyViewCommand(KerrowState& state, std::string_view command) {
  ViewState& view = state.View;
  const char letter = command.size() == 1 ? AsciiUpper(command[0]) : '\0';
  switch (letter) {
    case 'R':
      state.LastViewCommand = kViewCommandRotate;
      view.Rotate_i =
          NextRotateStep(view.Rotate_i, state.RotateLeftReversed || state.RotateRightReversed);
      state.RotatedFlag = IsTurned(view.Rotate_i);
      ComputeBoardPixelSize(state);
      return true;
    case 'M':
      state.LastViewCommand = kViewCommandMirror;
      view.Mirror_fg = !view.Mirror_fg;
      state.AutoSideFlag = false;
      return true;
    case 'F':
      state.LastViewCommand = kViewCommandFlip;
      view.Flip_fg = !view.Flip_fg;
      state.AutoSideFlag = false;
      return true;
    case 'T':
    case 'B': {
      const bool top = letter == 'T';
      state.LastViewCommand = top ? kViewCommandTop : kViewCommandBottom;
      if (view.Top_fg == top) {
        SetSideButtons(state);
        state.StatusPanels[0] = SideAndMapText(state, top);
        return false;
      }
      view.Top_fg = top;
      view.Mirror_fg = !view.Mirror_fg;
      state.AutoSideFlag = false;
      return true;
    }
    default:
      // "" (and any text that is no view command) changes nothing.
      state.LastViewCommand = kViewCommandNone;
      return true;
  }
}

}  // namespace kerrow
