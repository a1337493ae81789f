#include "search_marks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "board_renderer.h"
#include "colour/mark_shape.h"
#include "draw_target.h"
#include "platform/board_text.h"
#include "view_text.h"

namespace kerrow {
namespace {

using detail::CanvasOf;
using detail::MarkMargin;
using detail::RowCount;
using detail::Sat;
using platform::WinColor;
namespace colors = platform::colors;

// Left, right, top, bottom; starts empty.
struct MarkBox {
  std::int64_t Left = 99999, Right = -99999, Top = 99999, Bottom = -99999;
  bool Empty() const { return Left > Right || Top > Bottom; }
  void Include(std::int64_t x, std::int64_t y, std::int64_t d) {
    Left = std::min(Left, x - d);
    Right = std::max(Right, x + d);
    Top = std::min(Top, y - d);
    Bottom = std::max(Bottom, y + d);
  }
  void Square(std::int64_t x, std::int64_t y, std::int64_t d) {
    Left = x - d;
    Right = x + d;
    Top = y - d;
    Bottom = y + d;
  }
};

void Line(canvas::Canvas& canvas, std::int64_t x1, std::int64_t y1, std::int64_t x2,
          std::int64_t y2) {
  canvas.MoveTo(Sat(x1), Sat(y1));
  canvas.LineTo(Sat(x2), Sat(y2));
}

// The cross of a search: through (px, py), across the whole box; LineTo
// leaves out its end pixel, hence the + 1.
void Cross(canvas::Canvas& canvas, const MarkBox& box, std::int64_t px, std::int64_t py) {
  Line(canvas, box.Left, py, box.Right + 1, py);
  Line(canvas, px, box.Top, px, box.Bottom + 1);
}

// Half the size of the shape Find Net's entries draw around a marked pin or
// nail: clear of the glyph (DrawPadGlyph's radius at the damped rate) and
// of the cross.
std::int32_t ShapeRadius(const KerrowState& s) {
  const double damped = detail::DampedRate(s.View.Rate_f);
  const double glyph = std::isnan(damped) ? 0.0 : std::clamp((s.PadSize / 2) * damped, 0.0, 1e6);
  return std::max(static_cast<std::int32_t>(glyph), MarkMargin(s.View.Rate_f)) + 2;
}

// The entry's shape around (x, y) in the pen's colour, while shapes are on.
void EntryShape(const KerrowState& s, canvas::Canvas& canvas, std::int32_t entry, std::int64_t x,
                std::int64_t y) {
  if (!s.Marks.Shapes) return;
  colour::DrawMarkShape(canvas, colour::ShapeOfEntry(entry), Sat(x), Sat(y), ShapeRadius(s));
}

void Frame(canvas::Canvas& canvas, std::int64_t left, std::int64_t top, std::int64_t right,
           std::int64_t bottom) {
  Line(canvas, left, top, right, top);
  Line(canvas, right, top, right, bottom);
  Line(canvas, right, bottom, left, bottom);
  Line(canvas, left, bottom, left, top);
}

// A marked part's frame gets a second line outside it while marks carry
// outlines: its colour alone may match the unmarked frames for some eye.
void SecondFrame(const KerrowState& s, canvas::Canvas& canvas, std::int64_t left, std::int64_t top,
                 std::int64_t right, std::int64_t bottom) {
  if (colour::OutlinesOnMarks(s.Marks))
    colour::DrawOuterFrame(canvas, Sat(left), Sat(top), Sat(right), Sat(bottom), 3);
}

// A find's marked pin or nail gets its two rings likewise.
void FindRings(const KerrowState& s, canvas::Canvas& canvas, std::int64_t x, std::int64_t y) {
  if (colour::OutlinesOnMarks(s.Marks))
    colour::DrawFindRings(canvas, Sat(x), Sat(y), ShapeRadius(s));
}

bool IsNotFoundCandidate(const QString& panel) {
  // Blank: nothing but spaces (an empty text included).
  return panel == QLatin1String("NULL") ||
         std::all_of(panel.begin(), panel.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

// ";" + index + ";" written into a stack buffer.
struct ListEntry {
  char Buffer[24];
  std::size_t Length = 0;
  explicit ListEntry(int index) {
    Buffer[0] = ';';
    auto r = std::to_chars(Buffer + 1, Buffer + sizeof Buffer - 1, index);
    *r.ptr = ';';
    Length = static_cast<std::size_t>(r.ptr + 1 - Buffer);
  }
  std::string_view View() const { return {Buffer, Length}; }
};

// A found part's frame, d outside its stored corners, with its name below
// the right end; the caller sets the pen width.
void FramePart(KerrowState& s, canvas::Canvas& canvas, const PartRecord& p, std::int32_t d) {
  canvas.pen.Color = s.Colors.SearchDeviceBodyColor;
  const std::int64_t left = std::int64_t{std::min(p.PixelX1, p.PixelX2)} - d;
  const std::int64_t right = std::int64_t{std::max(p.PixelX1, p.PixelX2)} + d;
  const std::int64_t top = std::int64_t{std::min(p.PixelY1, p.PixelY2)} - d;
  const std::int64_t bottom = std::int64_t{std::max(p.PixelY1, p.PixelY2)} + d;
  Frame(canvas, left, top, right, bottom);
  SecondFrame(s, canvas, left, top, right, bottom);
  canvas.font.Color = s.Colors.SearchDeviceTextColor;
  canvas.font.Size = LabelFontSize(s.View.Rate_f);
  canvas.brush.Color = colors::Black;
  canvas.TextOut(Sat(right), Sat(bottom + 1), p.Name);
}

void DrawFoundPartFrames(KerrowState& s, canvas::Canvas& canvas, char side, std::int32_t d) {
  const BoardData& b = s.Board;
  const int parts = RowCount(static_cast<std::int64_t>(b.PartLast) + 1, b.Parts.size());
  const std::string_view list = s.Search.FoundPartList;
  canvas.pen.Width = 2;
  std::size_t pos = 0;
  while (pos < list.size()) {
    std::size_t end = list.find(';', pos);
    if (end == std::string_view::npos) end = list.size();
    int index = -1;
    const auto r = std::from_chars(list.data() + pos, list.data() + end, index);
    pos = end + 1;
    if (r.ec != std::errc() || r.ptr != list.data() + end) continue;
    if (index < 0 || index >= parts) continue;
    const PartRecord& p = b.Parts[index];
    if (!SideIs(p.Side, side)) continue;
    FramePart(s, canvas, p, d);
  }
  canvas.pen.Width = 1;
}

// Find Net's marks for count items: a cross on each item of the shown side
// and a frame around all pins of each part they touch, in the item's entry
// colour. partName(i) is item i's part name.
template <class PartNameOf>
void DrawNetMarkItems(KerrowState& s, bool top, const NetMarkItem* items, int count,
                      PartNameOf partNameOf, bool setFocus) {
  canvas::Canvas& canvas = CanvasOf(s);
  const BoardData& b = s.Board;
  const char side = top ? 'T' : 'B';
  const std::int32_t d = MarkMargin(s.View.Rate_f);
  const int pinRows = RowCount(b.PinCount, b.Pins.size());
  std::string_view current;  // the current part name; starts empty
  canvas.pen.Width = 1;
  for (int i = 0; i < count; ++i) {
    const NetMarkItem& item = items[i];
    if (item.PinIndex < 0 || item.PinIndex >= static_cast<std::int32_t>(b.Pins.size())) continue;
    const PinRecord& pin = b.Pins[item.PinIndex];
    if (!SideIs(pin.Side, side)) continue;
    if (setFocus && s.Focus.Kind == FocusKind::None) s.Focus = {FocusKind::Pin, item.PinIndex};
    const WinColor colour = NetEntryColor(s, item.Entry);
    canvas.pen.Color = colour;
    MarkBox mark;
    mark.Square(item.PixelX, item.PixelY, d);
    Cross(canvas, mark, item.PixelX, item.PixelY);
    EntryShape(s, canvas, item.Entry, item.PixelX, item.PixelY);

    const std::string_view partName = partNameOf(i);
    if (partName == current) continue;
    current = partName;
    MarkBox box;
    // The pins of a part lie in consecutive rows in pin-number order: its
    // first pin is PinNumber - 1 rows back. Never before the first row.
    std::int64_t first = item.PinIndex;
    if (pin.PinNumber > 1) first = static_cast<std::int64_t>(item.PinIndex) - pin.PinNumber + 1;
    if (first < 0) continue;
    for (std::int64_t row = first; row < pinRows && b.Pins[row].PartName == current; ++row)
      box.Include(b.Pins[row].PixelX, b.Pins[row].PixelY, d);
    if (box.Empty()) continue;  // no row carries the name: no frame
    canvas.pen.Width = 2;
    canvas.pen.Color = colour;
    canvas.font.Color = colour;
    Frame(canvas, box.Left, box.Top, box.Right, box.Bottom);
    SecondFrame(s, canvas, box.Left, box.Top, box.Right, box.Bottom);
    canvas.font.Size = LabelFontSize(s.View.Rate_f);
    canvas.brush.Color = colors::Black;
    canvas.TextOut(Sat(box.Right), Sat(box.Bottom + 1), current);
    canvas.pen.Width = 1;
  }
}

}  // namespace

WinColor NetEntryColor(std::int32_t entry) {
  return kNetEntryColors[NetEntrySlot(entry)];
}

WinColor NetEntryColor(const KerrowState& s, std::int32_t entry) {
  return MarkColorsOf(s.Marks.Set).Net[NetEntrySlot(entry)];
}

void MarkSearchResults(KerrowState& s, std::string_view name, std::int32_t number,
                       std::int32_t offset, char kindLetter, bool top) {
  canvas::Canvas& canvas = CanvasOf(s);
  BoardData& b = s.Board;
  SearchInputs& search = s.Search;
  const char lower = AsciiLower(kindLetter);
  const bool netMode = lower == 'o' || lower == 's';
  const std::string upperName = UpperCopy(name);  // once per call, not per row
  const platform::BoardTextKey partKey(upperName);
  const platform::BoardTextKey netKey(search.NailNetSearchText);
  const char side = top ? 'T' : 'B';
  canvas.pen.Width = 1;
  MarkBox box;
  std::int32_t px = 0;
  std::int32_t py = 0;
  const std::int32_t d = MarkMargin(s.View.Rate_f);
  const std::int32_t kind = s.View.MapLive_i;
  const bool nailRows = kind == 4 || (kind == 6 && kindLetter == 'o');
  bool pinMatched = false;

  // Every row walked is on the side shown, so one glyph colour serves all.
  const WinColor nailColour = top ? s.Colors.NailColorTop : s.Colors.NailColorBottom;
  const WinColor pinColour = top ? s.Colors.DevicePinColorTop : s.Colors.DevicePinColorBottom;
  const MarkColors& marks = MarkColorsOf(s.Marks.Set);
  // A net search's found row: status text, a marked glyph and a cross.
  auto markNetRow = [&](auto& row, FocusKind focusKind, std::int32_t rowIndex,
                        std::int32_t shownNumber, WinColor colour, std::int32_t glyphNumber,
                        WinColor cross, std::int32_t entry) {
    s.StatusPanels[2] =
        QString::number(shownNumber) + QLatin1String(" , ") + platform::BoardText(row.NetName);
    row.Selected = true;
    s.Focus = {focusKind, rowIndex};
    px = row.PixelX;
    py = row.PixelY;
    box.Square(px, py, d);
    DrawPadGlyph(s, px, py, colour, colors::Black, true, glyphNumber);
    canvas.pen.Color = cross;
    Cross(canvas, box, px, py);
    if (entry >= 0)
      EntryShape(s, canvas, entry, px, py);
    else
      FindRings(s, canvas, px, py);
  };

  if (netMode && nailRows) {
    const bool byNet = !search.NailNetSearchText.empty();
    const int nails = RowCount(b.NailCount, b.Nails.size());
    for (int i = 0; i < nails; ++i) {
      NailRecord& n = b.Nails[i];
      const bool candidate = byNet ? netKey.Matches(n.NetName)
                                   : static_cast<std::int64_t>(n.NailNumber) + offset == number;
      if (!candidate || !SideIs(n.Side, side)) continue;
      WinColor cross = marks.FoundNail;
      std::int32_t entry = -1;
      // Nail rows under map kind 6 come from an open search only.
      if (kind == 6 && number > 0)
        for (std::int32_t k = 0; k < 3; ++k)
          if (search.OpenNetList[static_cast<std::size_t>(k)] == number) entry = k;
      if (entry >= 0) cross = NetEntryColor(s, entry);
      markNetRow(n, FocusKind::Nail, i, n.NailNumber, nailColour, number, cross, entry);
    }
  } else if (netMode) {
    // Net searches over pins (map kinds 0 and 1, which no command selects):
    // the pins probed by the searched nail (flag bits above 15 cleared, as
    // the auto side does) get a marked glyph and a lime cross.
    const std::int32_t key = number & 32767;
    const int pins = RowCount(b.PinCount, b.Pins.size());
    for (int i = 0; i < pins; ++i) {
      PinRecord& p = b.Pins[i];
      if (static_cast<std::int64_t>(p.NailNumber) + offset != key || !SideIs(p.Side, side))
        continue;
      markNetRow(p, FocusKind::Pin, i, key, pinColour, p.PinNumber, marks.FoundNail, -1);
    }
  } else if (search.PinSearchMode && !nailRows) {
    // Part mode walks the pins for a pin find only; a part find (no pin
    // number) walks no rows at all.
    const int pins = RowCount(b.PinCount, b.Pins.size());
    for (int i = 0; i < pins; ++i) {
      PinRecord& p = b.Pins[i];
      if (p.PinNumber != search.PinSearchNumber || !SideIs(p.Side, side) ||
          !partKey.MatchesUpper(p.PartName))
        continue;
      p.Selected = true;
      s.Focus = {FocusKind::Pin, i};
      DrawPadGlyph(s, p.PixelX, p.PixelY, pinColour, colors::Black, true, p.PinNumber);
      px = p.PixelX;
      py = p.PixelY;
      box.Include(px, py, d);
      pinMatched = true;
    }
  }
  // Nail rows in part mode match nothing: no command asks for them.

  QString& panel = s.StatusPanels[2];
  if (IsNotFoundCandidate(panel)) panel = NotFoundText(s.Texts.CurrentLanguage);

  if (netMode) return;

  if (pinMatched) {
    canvas.pen.Color = marks.FoundPin;
    Cross(canvas, box, px, py);
    FindRings(s, canvas, px, py);
  }

  const int parts = RowCount(static_cast<std::int64_t>(b.PartLast) + 1, b.Parts.size());
  for (int i = 0; i < parts; ++i) {
    const PartRecord& p = b.Parts[i];
    if (!SideIs(p.Side, side) || !partKey.MatchesUpper(p.Name)) continue;
    const ListEntry entry(i);
    if (search.FoundPartList.find(entry.View()) == std::string::npos) {
      // The list starts with ";": append the index and its ";".
      search.FoundPartList.append(entry.View().substr(1));
    }
    search.PartSearchText.clear();
    panel = platform::BoardText(upperName);
    if (!pinMatched) s.Focus = {FocusKind::Part, i};
    break;
  }

  DrawFoundPartFrames(s, canvas, side, d);
}

void DrawNetMarks(KerrowState& s, bool top) {
  const SearchInputs& search = s.Search;
  const int items = RowCount(search.NetMarkCount, search.NetMarkList.size());
  DrawNetMarkItems(
      s, top, search.NetMarkList.data(), items,
      [&search](int i) -> std::string_view {
        return search.NetMarkPartNames[static_cast<std::size_t>(i)];
      },
      true);
}

void NameMarkedNets(KerrowState& s) {
  const SearchInputs& search = s.Search;
  const BoardData& b = s.Board;
  QString& panel = s.StatusPanels[2];
  if (search.NetMarkCount < 1) return;
  if (!IsNotFoundCandidate(panel) && panel != NotFoundText(kLanguageEnglish) &&
      panel != NotFoundText(kLanguageChinese))
    return;
  const int items = RowCount(search.NetMarkCount, search.NetMarkList.size());
  const int pinRows = RowCount(b.PinCount, b.Pins.size());
  std::vector<std::string_view> names;
  for (std::int32_t entry = 0; entry < 3; ++entry)
    for (int i = 0; i < items; ++i) {
      const NetMarkItem& item = search.NetMarkList[static_cast<std::size_t>(i)];
      if (item.Entry != entry || item.PinIndex < 0 || item.PinIndex >= pinRows) continue;
      const std::string_view net = b.Pins[static_cast<std::size_t>(item.PinIndex)].NetName;
      if (std::find(names.begin(), names.end(), net) == names.end()) names.push_back(net);
    }
  if (names.empty()) return;
  QString text;
  for (const std::string_view net : names) {
    if (!text.isEmpty()) text += QLatin1String(", ");
    text += platform::BoardText(net);
  }
  panel = text;
}

void DrawRepairMarks(KerrowState& s, bool top) {
  RepairMarks& r = s.Search.Repair;
  if (!r.Shown) return;
  canvas::Canvas& canvas = CanvasOf(s);
  BoardData& b = s.Board;
  const char side = top ? 'T' : 'B';
  const std::int32_t d = MarkMargin(s.View.Rate_f);
  const std::int32_t kind = s.View.MapLive_i;
  // Only rows this map lays out have positions from this drawing.
  const bool pinsShown = kind != 4;
  const bool nailsShown = kind == 4 || kind == 6;
  const int pinRows = RowCount(b.PinCount, b.Pins.size());
  const int nailRows = RowCount(b.NailCount, b.Nails.size());
  const int partRows = RowCount(static_cast<std::int64_t>(b.PartLast) + 1, b.Parts.size());
  const MarkColors& marks = MarkColorsOf(s.Marks.Set);
  auto cross = [&canvas, d](std::int32_t x, std::int32_t y, WinColor colour) {
    MarkBox box;
    box.Square(x, y, d);
    canvas.pen.Color = colour;
    Cross(canvas, box, x, y);
  };
  if (pinsShown) {
    canvas.pen.Width = 2;
    for (std::int32_t row : r.Parts) {
      if (row < 0 || row >= partRows || !SideIs(b.Parts[row].Side, side)) continue;
      FramePart(s, canvas, b.Parts[row], d);
    }
    canvas.pen.Width = 1;
    for (NetMarkItem& item : r.NetPins) {
      if (item.PinIndex < 0 || item.PinIndex >= pinRows) continue;
      item.PixelX = b.Pins[item.PinIndex].PixelX;
      item.PixelY = b.Pins[item.PinIndex].PixelY;
    }
    DrawNetMarkItems(
        s, top, r.NetPins.data(), static_cast<int>(r.NetPins.size()),
        [&r](int i) -> std::string_view { return r.NetPinPartNames[static_cast<std::size_t>(i)]; },
        false);
    canvas.pen.Width = 1;
    for (std::int32_t row : r.Pins) {
      if (row < 0 || row >= pinRows || !SideIs(b.Pins[row].Side, side)) continue;
      cross(b.Pins[row].PixelX, b.Pins[row].PixelY, marks.RepairPin);
    }
  }
  if (nailsShown) {
    canvas.pen.Width = 1;
    for (const auto& [row, entry] : r.NetNails) {
      if (row < 0 || row >= nailRows || !SideIs(b.Nails[row].Side, side)) continue;
      cross(b.Nails[row].PixelX, b.Nails[row].PixelY, NetEntryColor(s, entry));
      EntryShape(s, canvas, entry, b.Nails[row].PixelX, b.Nails[row].PixelY);
    }
    for (std::int32_t row : r.Nails) {
      if (row < 0 || row >= nailRows || !SideIs(b.Nails[row].Side, side)) continue;
      cross(b.Nails[row].PixelX, b.Nails[row].PixelY, marks.RepairNail);
    }
  }
  // Last, over labels, outlines and every other mark: a filled disc on each
  // pin and nail the item names, wide enough to find among hundreds of
  // balls at any zoom, in the cross's colour with a white rim.
  const std::int32_t across = std::max<std::int32_t>(kRepairDiscMin, s.PadSize + 2);
  const std::int32_t lo = across / 2, hi = across - lo;
  const canvas::BrushStyle brushStyle = canvas.brush.Style;
  const WinColor brushColour = canvas.brush.Color;
  auto disc = [&](std::int32_t x, std::int32_t y, WinColor colour) {
    canvas.pen.Color = colors::White;
    canvas.pen.Width = 1;
    canvas.brush.Style = canvas::BrushStyle::Solid;
    canvas.brush.Color = colour;
    canvas.Ellipse(x - lo, y - lo, x + hi, y + hi);
  };
  if (pinsShown)
    for (std::int32_t row : r.Pins)
      if (row >= 0 && row < pinRows && SideIs(b.Pins[row].Side, side))
        disc(b.Pins[row].PixelX, b.Pins[row].PixelY, marks.RepairPin);
  if (nailsShown)
    for (std::int32_t row : r.Nails)
      if (row >= 0 && row < nailRows && SideIs(b.Nails[row].Side, side))
        disc(b.Nails[row].PixelX, b.Nails[row].PixelY, marks.RepairNail);
  canvas.brush.Style = brushStyle;
  canvas.brush.Color = brushColour;
}

}  // namespace kerrow
