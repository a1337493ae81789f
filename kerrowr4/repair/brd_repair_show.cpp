#include "brd_repair_show.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "brd_view.h"

namespace kerrowr4 {

namespace {

using kerrow::repair::BoardSide;
using kerrow::repair::ElementKind;
using kerrow::repair::RepairElement;
using kerrow::repair::RepairItem;

constexpr std::int32_t kNamedMark = 1;  // white, as search entry 1
// The ring stands this far outside the element it points at.
constexpr int kRingGap = 6;

bool RowIn(std::int32_t row, std::size_t size) {
  return row >= 0 && static_cast<std::size_t>(row) < size;
}

// A pin shows on the side shown when it lies there or goes through.
bool PinShown(const BrdPin& pin, std::int32_t side) {
  return pin.Side == side || pin.Side == kSideBoth;
}

// Calls visit(x, y, radius) with each drawn point of element e on the
// view's side, in table order, where `view` draws it; the radius is the
// glyph's (a part: its half-size). Stops when visit returns true.
template <typename Visit>
bool VisitElement(const BrdBoard& board, const BrdViewState& view,
                  const kerrow::repair::BoardIndex& index, const RepairElement& e,
                  bool withNeighbourhood, Visit visit) {
  const std::int32_t side = view.ViewSide;
  const BrdTrig trig = TrigFor(view.Angle);
  const BrdItemSizes sizes = SizesForScale(view.Scale);
  const auto pinAt = [&](std::size_t i) {
    const BrdPin& pin = board.Pins[i];
    const canvas::Point p =
        TransformPoint(PinTransform(view, pin.Side), pin.X, pin.Y, trig, board, view);
    return visit(p.X, p.Y, sizes.PinRadius);
  };
  const auto nailAt = [&](std::size_t i) {
    const BrdNail& nail = board.Nails[i];
    const canvas::Point p = TransformPoint(NailTransform(view), nail.X, nail.Y, trig, board, view);
    return visit(p.X, p.Y, sizes.NailRadius);
  };
  const auto partAt = [&](std::size_t k) {
    const BrdPart& part = board.Parts[k];
    if (part.Side != side) return false;
    const BrdTransform t = PartTransform(view);
    const canvas::Point a = TransformPoint(t, part.X1, part.Y1, trig, board, view);
    const canvas::Point b = TransformPoint(t, part.X2, part.Y2, trig, board, view);
    if (withNeighbourhood) return visit(a.X, a.Y, 0) || visit(b.X, b.Y, 0);
    const int half = std::max(std::abs(a.X - b.X), std::abs(a.Y - b.Y)) / 2 + sizes.PartMargin;
    return visit(a.X / 2 + b.X / 2, a.Y / 2 + b.Y / 2, half);
  };
  switch (e.Kind) {
    case ElementKind::Pin: {
      if (!RowIn(e.Row, board.Pins.size())) return false;
      const auto i = static_cast<std::size_t>(e.Row);
      if (!PinShown(board.Pins[i], side)) return false;
      if (pinAt(i)) return true;
      if (!withNeighbourhood) return false;
      const PinOwnerResult owner = PartOfPin(board, e.Row);
      return owner.Found() && partAt(static_cast<std::size_t>(owner.Part));
    }
    case ElementKind::Part:
      return RowIn(e.Row, board.Parts.size()) && partAt(static_cast<std::size_t>(e.Row));
    case ElementKind::Nail:
      return RowIn(e.Row, board.Nails.size()) && board.Nails[static_cast<std::size_t>(e.Row)].Side == side &&
             nailAt(static_cast<std::size_t>(e.Row));
    case ElementKind::Net: {
      if (!RowIn(e.Row, index.Nets().size())) return false;
      const std::string& name = index.Nets()[static_cast<std::size_t>(e.Row)].Name;
      for (std::size_t i = 0; i < board.Pins.size(); ++i)
        if (PinShown(board.Pins[i], side) && NetName(board, board.Pins[i].Net) == name && pinAt(i))
          return true;
      for (std::size_t i = 0; i < board.Nails.size(); ++i)
        if (board.Nails[i].Side == side && NetName(board, board.Nails[i].Net) == name && nailAt(i))
          return true;
      return false;
    }
  }
  return false;
}

void MarkItem(BrdBoard& board, const kerrow::repair::BoardIndex& index, const RepairItem& item) {
  ClearMarks(board);
  for (const RepairElement& e : item.Elements) {
    switch (e.Kind) {
      case ElementKind::Pin:
        if (!RowIn(e.Row, board.Pins.size())) break;
        board.Pins[static_cast<std::size_t>(e.Row)].Selected = true;
        board.Pins[static_cast<std::size_t>(e.Row)].Mark = kNamedMark;
        break;
      case ElementKind::Part:
        if (RowIn(e.Row, board.Parts.size())) board.Parts[static_cast<std::size_t>(e.Row)].Selected = true;
        break;
      case ElementKind::Nail:
        if (!RowIn(e.Row, board.Nails.size())) break;
        board.Nails[static_cast<std::size_t>(e.Row)].Selected = true;
        board.Nails[static_cast<std::size_t>(e.Row)].Mark = kNamedMark;
        break;
      case ElementKind::Net:
        break;  // below, each in its entry's colour
    }
  }
  // Each net as the net search marks it in entry k: its pins with their
  // parts, and its nails. Names compared, not net numbers: a file may give
  // one name to two numbers, and the index holds each name once.
  const std::vector<std::int32_t> nets = kerrow::repair::ItemNets(item);
  for (std::size_t k = 0; k < nets.size(); ++k) {
    if (!RowIn(nets[k], index.Nets().size())) continue;
    const std::string& name = index.Nets()[static_cast<std::size_t>(nets[k])].Name;
    const auto mark = static_cast<std::int32_t>(k + 1);
    for (std::size_t i = 0; i < board.Pins.size(); ++i) {
      BrdPin& pin = board.Pins[i];
      if (pin.Net == 0 || NetName(board, pin.Net) != name) continue;
      pin.Selected = true;
      pin.Mark = mark;
      const PinOwnerResult owner = PartOfPin(board, static_cast<int>(i));
      if (owner.Found()) board.Parts[static_cast<std::size_t>(owner.Part)].Selected = true;
    }
    for (BrdNail& nail : board.Nails) {
      if (nail.Net == 0 || NetName(board, nail.Net) != name) continue;
      nail.Selected = true;
      nail.Mark = mark;
    }
  }
}

}  // namespace

bool ShowBrdRepairItem(BrdBoard& board, BrdViewState& view, const kerrow::repair::BoardRows& rows,
                       const kerrow::repair::BoardIndex& index, const RepairItem& item, int pw,
                       int ph) {
  // Every redraw numbers each marked pin through its owner: without the
  // index that is a walk over the parts per pin, and an item's net may hold
  // thousands of pins. The viewer core builds it only for its own searches.
  if (board.PinOwner.size() != board.Pins.size()) IndexPinOwners(board);
  MarkItem(board, index, item);
  const BoardSide side = kerrow::repair::ItemSide(rows, index, item);
  if (side == BoardSide::None) return false;
  view.ViewSide = side == BoardSide::Top ? kSideTop : kSideBottom;

  // The item's box where a view of scale 1 without offsets draws it: the
  // transforms are linear in the scale, so scale S draws it S times as large.
  BrdViewState unit = view;
  unit.Scale = 1.0f;
  unit.XOffset = unit.YOffset = 0;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  for (const RepairElement& e : item.Elements)
    VisitElement(board, unit, index, e, true, [&](int x, int y, int) {
      minX = any ? std::min<double>(minX, x) : x;
      maxX = any ? std::max<double>(maxX, x) : x;
      minY = any ? std::min<double>(minY, y) : y;
      maxY = any ? std::max<double>(maxY, y) : y;
      any = true;
      return false;
    });
  if (!any) return true;

  // The largest whole size (hundredths, 1..100: the zoom-in keys stop at a
  // scale of 1) at which the box takes at most half the paint box, so what
  // lies around it shows too.
  std::int64_t size = 100;
  // A nail or a lone pin is shown with an eighth of the board around it,
  // not at the largest scale with nothing to find it by.
  const double least =
      std::max(std::abs(static_cast<double>(board.BoardWidth)),
               std::abs(static_cast<double>(board.BoardHeight))) / 8;
  const double extent[2] = {std::max(maxX - minX, least), std::max(maxY - minY, least)};
  const double room[2] = {std::max(pw, 2) / 2.0, std::max(ph, 2) / 2.0};
  for (int i = 0; i < 2; ++i)
    if (extent[i] > 0)
      size = std::min<std::int64_t>(size, static_cast<std::int64_t>(room[i] * 100 / extent[i]));
  size = std::max<std::int64_t>(size, 1);
  view.Scale = static_cast<float>(static_cast<double>(size) * 0.01);
  const double s = view.Scale;
  view.XOffset = TruncPixel((minX + maxX) / 2 * s - pw / 2);
  view.YOffset = TruncPixel((minY + maxY) / 2 * s - ph / 2);
  view.FontSize = FontSizeForScale(view.Scale);
  ZoomLevelForScale(view);
  return true;
}

BrdRepairFocus BrdRepairItemFocus(const BrdBoard& board, const BrdViewState& view,
                                  const kerrow::repair::BoardIndex& index, const RepairItem& item,
                                  int pw, int ph) {
  BrdRepairFocus focus;
  for (const RepairElement& e : item.Elements) {
    const bool found = VisitElement(board, view, index, e, false, [&](int x, int y, int radius) {
      // Drawn only strictly inside the paint box.
      if (x <= 0 || y <= 0 || x >= pw || y >= ph) return false;
      focus = {true, x, y, radius + kRingGap};
      return true;
    });
    if (found) break;
  }
  return focus;
}

}  // namespace kerrowr4
