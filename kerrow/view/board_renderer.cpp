/*
 * Paints the board: DrawBoard sizes the drawing area, applies the view command, clears the image,
 * may turn to the side of the current search's first match, derives PadSize and draws one cell. A
 * cell maps board coordinates through a ViewMapping, writes the window position of each part, pin,
 * nail and outline point on the shown side back into the board tables, and draws them. The marks
 * pass and the failure map then read those stored positions. MapLive_i chooses the tables drawn
 * and the search marks run; AutoSideFlag, armed by PrepareMapKind, flips after every drawing.
 */
#include "board_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "draw_target.h"
#include "failure_map.h"
#include "platform/board_text.h"
#include "platform/number_format.h"
#include "search_marks.h"
#include "view_text.h"
#include "view_transform.h"

namespace kerrow {
namespace {

using detail::CanvasOf;
using detail::RowCount;
using detail::Sat;
using detail::Trunc;
using platform::WinColor;
namespace colors = platform::colors;

// Window pixels count from 1: a point on column or row 0 or beyond the image is off the picture.
bool Visible(const KerrowState& s, canvas::Point p) {
  return p.X > 0 && p.X <= s.ImageWidth && p.Y > 0 && p.Y <= s.ImageHeight;
}

// Stores only the corners of each part on the shown side. DrawPartBodies and the failure map draw
// from these stored corners, so this must run first in every cell.
void LayOutParts(KerrowState& s, const ViewMapping& map) {
  BoardData& b = s.Board;
  const char side = s.View.Top_fg ? 'T' : 'B';
  // PartLast is the last row's index, so the row count is one more: PartLast 9 gives 10 rows,
  // capped at the table's size. The 64-bit add keeps PartLast at the 32-bit maximum from wrapping.
  const int parts = RowCount(static_cast<std::int64_t>(b.PartLast) + 1, b.Parts.size());
  for (int i = 0; i < parts; ++i) {
    PartRecord& p = b.Parts[i];
    if (!SideIsUpper(p.Side, side)) continue;
    const canvas::Point c1 = map.Map(p.MinX, p.MinY);
    const canvas::Point c2 = map.Map(p.MaxX, p.MaxY);
    p.PixelX1 = c1.X;
    p.PixelY1 = c1.Y;
    p.PixelX2 = c2.X;
    p.PixelY2 = c2.Y;
  }
}

void DrawPins(KerrowState& s, const ViewMapping& map) {
  BoardData& b = s.Board;
  const bool top = s.View.Top_fg;
  const char side = top ? 'T' : 'B';
  const WinColor colour = top ? s.Colors.DevicePinColorTop : s.Colors.DevicePinColorBottom;
  const int pins = RowCount(b.PinCount, b.Pins.size());
  for (int i = 0; i < pins; ++i) {
    PinRecord& p = b.Pins[i];
    if (!SideIsUpper(p.Side, side)) continue;
    const canvas::Point at = map.Map(p.X, p.Y);
    // Only visible pins are drawn. Off-picture pins still get their position, which net marks and
    // the failure map read.
    if (Visible(s, at)) DrawPadGlyph(s, at.X, at.Y, colour, colors::Black, p.Selected, p.PinNumber);
    p.PixelX = at.X;
    p.PixelY = at.Y;
  }
}

void DrawNails(KerrowState& s, const ViewMapping& map) {
  BoardData& b = s.Board;
  const bool top = s.View.Top_fg;
  const char side = top ? 'T' : 'B';
  const WinColor colour = top ? s.Colors.NailColorTop : s.Colors.NailColorBottom;
  const bool numbers = s.Checks.ShowHideNailNumberItem;
  const int nails = RowCount(b.NailCount, b.Nails.size());
  for (int i = 0; i < nails; ++i) {
    NailRecord& n = b.Nails[i];
    if (!SideIsUpper(n.Side, side)) continue;
    const canvas::Point at = map.Map(n.X, n.Y);
    if (Visible(s, at)) {
      // Nail 32000 never shows its number through Show/Hide Nail Number,
      // only when it is marked.
      const bool labelled = (numbers && n.NailNumber != 32000) ? true : n.Selected;
      DrawPadGlyph(s, at.X, at.Y, colour, colors::Black, labelled, n.NailNumber);
    }
    n.PixelX = at.X;
    n.PixelY = at.Y;
  }
}

// Both coordinates positive: each is capped at the image size. Otherwise only the non-positive
// ones are raised to 1 and the other is left as is, so (-5, 900) on a 600-pixel-high image becomes
// (1, 900).
void ClampOutlinePoint(const KerrowState& s, canvas::Point& p) {
  if (p.X > 0 && p.Y > 0) {
    p.X = std::min(p.X, s.ImageWidth);
    p.Y = std::min(p.Y, s.ImageHeight);
  } else {
    if (p.X <= 0) p.X = 1;
    if (p.Y <= 0) p.Y = 1;
  }
}

void DrawOutline(KerrowState& s, const ViewMapping& map) {
  canvas::Canvas& canvas = CanvasOf(s);
  BoardData& b = s.Board;
  // The board body colour of the shown side is the pen for the whole outline.
  canvas.pen.Color = s.View.Top_fg ? s.Colors.BoardBodyColorTop : s.Colors.BoardBodyColorBottom;
  const int points = RowCount(b.OutlineCount, b.Outline.size());
  for (int i = 0; i < points; ++i) {
    OutlinePoint& o = b.Outline[i];
    canvas::Point at = map.Map(o.X, o.Y);
    // One open polyline: a line into every point but the first, a move from
    // every point but the last; both ends clamped the same way.
    ClampOutlinePoint(s, at);
    if (i > 0) canvas.LineTo(at.X, at.Y);
    if (i != points - 1) canvas.MoveTo(at.X, at.Y);
    o.PixelX = at.X;
    o.PixelY = at.Y;
  }
}

// Net marks take the positions that DrawPins just stored, so this must follow DrawPins in the same
// cell. Marks whose PinIndex lies outside the pin table keep their old position.
void CopyNetMarkPositions(KerrowState& s) {
  SearchInputs& search = s.Search;
  const BoardData& b = s.Board;
  const int items = RowCount(search.NetMarkCount, search.NetMarkList.size());
  for (int i = 0; i < items; ++i) {
    NetMarkItem& item = search.NetMarkList[static_cast<std::size_t>(i)];
    if (item.PinIndex < 0 || item.PinIndex >= static_cast<std::int32_t>(b.Pins.size())) continue;
    item.PixelX = b.Pins[item.PinIndex].PixelX;
    item.PixelY = b.Pins[item.PinIndex].PixelY;
  }
}

void RunMarksDispatch(KerrowState& s) {
  SearchInputs& search = s.Search;
  const bool top = s.View.Top_fg;
  // Runs the search marks of the shown map kind. The repair marks and the failure map below run
  // for every kind.
  switch (s.View.MapLive_i) {
    case 0:
    case 1: {
      const auto& list = s.View.MapLive_i == 0 ? search.OpenNetList : search.ShortNetList;
      // The open and short net lists end at their first 0 entry or at the list's end.
      for (std::size_t i = 0; i < list.size() && list[i] != 0; ++i)
        MarkSearchResults(s, "", list[i], 0, s.MapKindLetter, top);
      break;
    }
    // The component map draws no search marks of its own.
    case 2:
      break;
    case 3: {
      // The marks pass may empty PartSearchText while it runs: pass a copy.
      const std::string name = search.PartSearchText;
      MarkSearchResults(s, name, 0, 0, s.MapKindLetter, top);
      break;
    }
    case 4:
      MarkSearchResults(s, "", search.NailSearchNumber, 0, 'o', top);
      // A net-name nail search marks its nails in this one drawing only.
      search.NailNetSearchText.clear();
      break;
    case 6:
      // The combined map marks up to the first three open nets as opens, skipping 0 entries, and
      // also sets MapKindLetter to 'o' for later passes.
      for (std::size_t k = 0; k < 3; ++k) {
        if (search.OpenNetList[k] == 0) continue;
        s.MapKindLetter = 'o';
        MarkSearchResults(s, "", search.OpenNetList[k], 0, s.MapKindLetter, top);
      }
      if (search.NetMarkCount >= 1) {
        CopyNetMarkPositions(s);
        DrawNetMarks(s, top);
        NameMarkedNets(s);
      }
      break;
    default:
      break;
  }
  DrawRepairMarks(s, top);
  // The failure map is drawn last, so its colours lie over the glyphs and marks.
  if (s.FailureMap) DrawFailureMap(s, *s.FailureMap);
}

// Order matters here. Parts are laid out before their bodies are drawn, and pins are drawn over
// the bodies. The outline comes next, and the marks pass runs last because it reads the positions
// stored above. The nail map draws nails only, while the combined map (6) adds nails to the parts
// and pins.
void DrawCell(KerrowState& s, std::int32_t originX, std::int32_t originY) {
  const ViewMapping map(s, originX, originY);
  const std::int32_t kind = s.View.MapLive_i;
  if (kind == 4) {
    DrawNails(s, map);
  } else {
    LayOutParts(s, map);
    DrawPartBodies(s, s.View.Top_fg);
    DrawPins(s, map);
    if (kind == 6) DrawNails(s, map);
  }
  DrawOutline(s, map);
  RunMarksDispatch(s);
}

// The auto side's search: the side of the first of rows 0..count-1 that
// matches. False, with top unchanged, when none does.
template <class Row, class Match>
bool FirstMatchSide(const std::vector<Row>& rows, std::int64_t count, Match match, bool& top) {
  const int n = RowCount(count, rows.size());
  for (int i = 0; i < n; ++i) {
    if (match(rows[i])) {
      // Any side letter other than 'T' counts as the bottom side.
      top = SideIs(rows[i].Side, 'T');
      return true;
    }
  }
  return false;
}

// Pin-number mode of the auto side: the first pin whose NailNumber is the key.
bool FirstPinWithNail(const KerrowState& s, std::int32_t nail, bool& top) {
  return FirstMatchSide(
      s.Board.Pins, s.Board.PinCount, [nail](const PinRecord& p) { return p.NailNumber == nail; },
      top);
}

bool FirstPinOfPart(const KerrowState& s, std::string_view name, bool& top) {
  // The key is built once from the name and then compared with each pin's PartName.
  const platform::BoardTextKey key(name);
  return FirstMatchSide(
      s.Board.Pins, s.Board.PinCount,
      [&key](const PinRecord& p) { return key.MatchesUpper(p.PartName); }, top);
}

bool FirstNailNumbered(const KerrowState& s, std::int32_t number, bool& top) {
  return FirstMatchSide(
      s.Board.Nails, s.Board.NailCount,
      [number](const NailRecord& n) { return n.NailNumber == number; }, top);
}

}  // namespace

std::int32_t LabelFontSize(float rate) {
  return std::min<std::int32_t>(Trunc(static_cast<double>(rate) * 5.0), 14);
}

// Pen width, pen colour and brush colour are saved and restored. Brush style stays Solid and pen
// mode stays Copy afterwards.
void ClearImage(KerrowState& state) {
  canvas::Canvas& canvas = CanvasOf(state);
  const int penWidth = canvas.pen.Width;
  const WinColor brushColour = canvas.brush.Color;
  const WinColor penColour = canvas.pen.Color;
  canvas.brush.Color = colors::Black;
  canvas.brush.Style = canvas::BrushStyle::Solid;
  canvas.pen.Color = colors::Black;
  canvas.pen.Width = 0;
  canvas.pen.Mode = canvas::PenMode::Copy;
  // The control's own client size, not ImageWidth/ImageHeight.
  canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
  canvas.pen.Width = penWidth;
  canvas.brush.Color = brushColour;
  canvas.pen.Color = penColour;
}

void DrawPadGlyph(KerrowState& state, std::int32_t x, std::int32_t y, WinColor colour,
                  WinColor fillColour, bool labelled, std::int32_t number) {
  canvas::Canvas& canvas = CanvasOf(state);
  const float rate = state.View.Rate_f;
  // Glyphs grow more slowly than the board when zoomed in: 0.4 x rate + 0.6.
  float damped = rate;
  // Example: a rate of 2 gives 2 - 1 x 0.6 = 1.2, while rates of 1 or less are used as they are.
  if (rate > 1) damped = static_cast<float>(rate - (rate - 1) * 0.5 * 1.2);
  const std::int32_t h = state.PadSize / 2;
  // Example: PadSize 8 at a rate of 2 gives h 4 and radius 4.8. At x = 100 that yields left
  // Trunc(95.2) = 95 and right Trunc(104.8) = 104.
  const double radius = static_cast<double>(h) * static_cast<double>(damped);
  std::int32_t left = Trunc(x - radius);
  std::int32_t top = Trunc(y - radius);
  std::int32_t right = Trunc(x + radius);
  std::int32_t bottom = Trunc(y + radius);
  if (number >= 9000 && number <= 9050) colour = colors::Red;
  if (number == 32000) {
    // Nail 32000 is re-sized with the undamped rate, and only when its box is more than 4 pixels
    // each way: h 4 at a rate of 2 gives r 6.
    if (right - left > 4 && bottom - top > 4) {
      const double r = 0.75 * static_cast<double>(rate) * h;
      left = Trunc(x - r);
      right = Trunc(x + r);
      top = Trunc(y - r);
      bottom = Trunc(y + r);
    }
    colour = colors::Lime;
  }
  // When the radius truncates to 0, the box is widened to at least one pixel. Sat keeps x + 1 from
  // overflowing.
  if (right == x) right = Sat(std::int64_t{x} + 1);
  if (bottom == y) bottom = Sat(std::int64_t{y} + 1);
  canvas.brush.Color = labelled ? colour : fillColour;
  canvas.pen.Color = colour;
  // A glyph with any edge at or left of column 0 or above row 1 is not drawn, but its label below
  // still is.
  if (left > 0 && top > 0 && right > 0 && bottom > 0) canvas.Ellipse(left, top, right, bottom);
  if (labelled) {
    canvas.brush.Color = fillColour;
    canvas.font.Color = state.Colors.SelectTextColor;
    canvas.font.Size = LabelFontSize(rate);
    const DecimalText text(number);
    // The number is printed at the glyph box's top-right corner, with fillColour as the brush.
    canvas.TextOut(right, top, text.View());
  }
}

void DrawPartBodies(KerrowState& state, bool top) {
  canvas::Canvas& canvas = CanvasOf(state);
  BoardData& b = state.Board;
  const char side = top ? 'T' : 'B';
  const float rate = state.View.Rate_f;
  // Example: a rate of 1.5 truncates to 1, giving a margin of 3 pixels around each frame.
  const std::int32_t e = detail::MarkMargin(rate);
  const bool names = state.Checks.ShowHidePartNameItem;
  const double nameDrop = static_cast<double>(state.PadSize / 2) * static_cast<double>(rate);
  const WinColor frame = top ? state.Colors.DeviceBodyColorTop : state.Colors.DeviceBodyColorBottom;
  const int parts = RowCount(static_cast<std::int64_t>(b.PartLast) + 1, b.Parts.size());
  for (int i = 0; i < parts; ++i) {
    const PartRecord& p = b.Parts[i];
    if (!SideIs(p.Side, side)) continue;
    canvas.brush.Color = colors::Black;
    canvas.pen.Color = frame;
    std::int32_t left = std::min(p.PixelX1, p.PixelX2);
    std::int32_t right = std::max(p.PixelX1, p.PixelX2);
    std::int32_t topEdge = std::min(p.PixelY1, p.PixelY2);
    std::int32_t bottom = std::max(p.PixelY1, p.PixelY2);
    // Parts whose nearer corner lies off the top or left edge are skipped entirely, name included.
    if (left < 1 || topEdge < 1) continue;
    left -= e;
    topEdge -= e;
    right = Sat(std::int64_t{right} + e);
    bottom = Sat(std::int64_t{bottom} + e);
    if (left != 0 && topEdge != 0) canvas.Rectangle(left, topEdge, right, bottom);
    if (names) {
      canvas.font.Color = state.Colors.SearchDeviceTextColor;
      canvas.font.Size = LabelFontSize(rate);
      // The name goes at the second stored corner, dropped by half the pad size times the rate.
      canvas.TextOut(p.PixelX2, Trunc(p.PixelY2 + nameDrop), p.Name);
    }
  }
}

namespace {

// Turns Top_fg to the side of the first item the current search matches.
void RunAutoSide(KerrowState& state) {
  ViewState& view = state.View;
  const SearchInputs& search = state.Search;
  const bool before = view.Top_fg;
  bool top = view.Top_fg;
  bool matched = false;
  // Each kind searches the table its marks come from. FirstMatchSide leaves top unchanged when
  // nothing matches.
  switch (view.MapLive_i) {
    case 0:
      // Only the low 15 bits of the list's first entry are the nail searched for: 32768 + 12
      // searches nail 12.
      matched = FirstPinWithNail(state, search.OpenNetList[0] & 32767, top);
      break;
    case 1:
      matched = FirstPinWithNail(state, search.ShortNetList[0] & 32767, top);
      break;
    case 2:
      matched = FirstPinOfPart(state, search.NetMarkPartNames[0], top);
      break;
    case 3:
      matched = FirstPinOfPart(state, search.PartSearchText, top);
      break;
    case 4:
      matched = FirstNailNumbered(state, search.NailSearchNumber, top);
      break;
    case 6:
      // When AutoSideSuppressed is set, the combined map keeps its side.
      if (state.AutoSideSuppressed) break;
      if (search.OpenNetList[0] != 0) matched = FirstPinWithNail(state, search.OpenNetList[0], top);
      // A part of the Find Net marks decides over the net.
      if (FirstPinOfPart(state, search.NetMarkPartNames[0], top)) matched = true;
      break;
    default:
      break;
  }
  if (matched) {
    view.Top_fg = top;
    SetSideButtons(state);
  }
  // Every side change made here also toggles Mirror_fg.
  if (view.Top_fg != before) view.Mirror_fg = !view.Mirror_fg;
}

}  // namespace

QString SideAndMapText(const KerrowState& state, bool top) {
  QString text = state.Texts[top ? kTextTopView : kTextBottomView];
  switch (state.View.MapLive_i) {
    case 4:
      text += QLatin1String(" (Nail Map)");
      break;
    case 6:
      text += QLatin1String(" (Pin+Nail Map)");
      break;
    case 0:
    case 1:
    case 2:
    case 3:
      text += QLatin1String(" (Pin Map)");
      break;
    // Other kinds get no suffix after the side text.
    default:
      break;
  }
  return text;
}

QString ViewModifierText(const KerrowState& state) {
  const ViewState& view = state.View;
  QString text;
  if (view.Mirror_fg) text += state.Texts[kTextMirror] + QLatin1Char(',');
  if (view.Flip_fg) text += state.Texts[kTextFlip] + QLatin1Char(',');
  text += state.Texts[kTextRotate];
  // Any Rotate_i outside 1..3 is shown as 0.
  switch (view.Rotate_i) {
    case 1:
      text += QLatin1String(" 90,");
      break;
    case 2:
      text += QLatin1String(" 180,");
      break;
    case 3:
      text += QLatin1String(" 270,");
      break;
    default:
      text += QLatin1String(" 0,");
      break;
  }
  // Example: Mirror on, Flip off, Rotate_i 2 gives the mirror text, the rotate text with " 180,",
  // then the rate text, "=" and FormatRate's text of Rate_f.
  text += state.Texts[kTextRate] + QLatin1Char('=') +
          QString::fromStdString(platform::FormatRate(static_cast<double>(view.Rate_f)));
  return text;
}

void DrawBoard(KerrowState& state, std::string_view command, std::int32_t columns,
               std::int32_t rows) {
  // At least one column and one row, whatever the caller passes.
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  state.AreaWidth = AreaSize(state.ImageWidth, columns, state.ViewMargin);
  state.AreaHeight = AreaSize(state.ImageHeight, rows, state.ViewMargin);
  ComputeBoardPixelSize(state);
  // A rejected command stops here: the area sizes and board pixel size above are already updated,
  // but nothing is redrawn.
  if (!ApplyViewCommand(state, command)) return;
  SetSideButtons(state);
  ClearImage(state);
  // The auto side runs before PadSize and the cell, so the side it picks is the one drawn.
  if (state.AutoSideFlag) RunAutoSide(state);

  // PadSize is taken from the upright arrangement, not the current rotation's, and is held to at
  // least 2 pixels.
  const Arrangement upright = UprightArrangement(state.Board);
  state.PadSize = std::max<std::int32_t>(
      BoardToPixels(state.Board.MinPinSpacing, upright.HMax, upright.HMin, upright.VMax,
                    upright.VMin, state.AreaWidth, state.AreaHeight, state.View.Rate_f),
      2);

  DrawCell(state, state.View.MoveOffsetX_i, state.View.MoveOffsetY_i);

  // The older program's rule: the drawing after one made with the flag clear
  // turns to the found item's side again.
  state.AutoSideFlag = !state.AutoSideFlag;

  // Status panels 0 and 1 are only written once a map has been shown.
  if (state.View.BoardShown) {
    state.StatusPanels[0] = SideAndMapText(state, state.View.Top_fg);
    state.StatusPanels[1] = ViewModifierText(state);
  }
}

const char* OpeningMapKind(KerrowState& state) {
  WindowChecks& c = state.Checks;
  // The state's own map kind checks its menu item first, so a combined map opens as "Component"
  // with ShowPinNailMapItem set. PrepareMapKind then turns it into kind 6.
  if (state.View.MapLive_i == 6)
    c.ShowPinNailMapItem = true;
  else if (state.View.MapLive_i == 4)
    c.ShowNailMapItem = true;
  if (c.ShowPinNailMapItem) return "Component";
  const BoardData& b = state.Board;
  // The nail map is used when its item is checked and the board has nails, or when the board has
  // nails but no pins.
  if ((c.ShowNailMapItem && b.NailCount > 0) || (b.PinCount == 0 && b.NailCount > 0)) {
    c.SetMapChecks(false, true, false);
    return "Nail";
  }
  c.SetMapChecks(true, false, false);
  return "Component";
}

void ShowMapKind(KerrowState& state, std::string_view kindText, std::int32_t columns,
                 std::int32_t rows) {
  PrepareMapKind(state, kindText, columns, rows);
  // Draws with the state's PanelColumns and PanelRows, not with the columns and rows passed in.
  DrawBoard(state, "", state.PanelColumns, state.PanelRows);
}

void PrepareMapKind(KerrowState& state, std::string_view kindText, std::int32_t columns,
                    std::int32_t rows) {
  const std::string kind = UpperCopy(kindText);
  std::int32_t k = 0;
  // Any unrecognised text leaves k at 0, the open map.
  if (kind == "SHORT")
    k = 1;
  else if (kind == "COMPONENT")
    k = 2;
  else if (kind == "OTHER")
    k = 3;
  else if (kind == "NAIL")
    k = 4;
  // Component and other share 'c'; the combined map takes the letter of the kind text it was
  // reached with.
  static constexpr char kLetters[kMapKindSlots] = {'o', 's', 'c', 'c', 'n'};
  state.MapKindLetter = kLetters[k];
  KerrowWindow*& slot = state.MapKindWindows[static_cast<std::size_t>(k)];
  // A window already stored for this kind is shown and raised. Otherwise the main window is
  // stored, which is null without a window.
  if (slot)
    slot->ShowKerrowWindow();
  else
    slot = state.MainWindow;
  // Arms the auto side, so the next DrawBoard turns to the found item's side.
  state.AutoSideFlag = true;
  // A checked combined-map item overrides the kind read from the text.
  state.View.MapLive_i = state.Checks.ShowPinNailMapItem ? 6 : k;
  ComputeLayout(state, columns, rows);
  // BoardShown is set before the drawing so that DrawBoard writes the status panels.
  state.View.BoardShown = true;
  CenterOffsets(state, columns, rows);
}

}  // namespace kerrow
