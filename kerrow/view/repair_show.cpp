#include "repair_show.h"

#include <algorithm>

#include "board_renderer.h"
#include "focus_zoom.h"

namespace kerrow {

namespace {

using repair::BoardSide;
using repair::ElementKind;
using repair::RepairElement;
using repair::RepairItem;

// Find Net marks at most three nets: so does an item.
constexpr int kRepairNetCap = repair::kItemNetCap;

}  // namespace

std::vector<std::int32_t> RepairItemNets(const RepairItem& item) {
  return repair::ItemNets(item);
}

RepairMarkedKinds MarkRepairItem(KerrowState& s, const repair::BoardIndex& index, const RepairItem& item) {
  RepairMarkedKinds kinds;
  BoardData& b = s.Board;
  RepairMarks& m = s.Search.Repair;
  m.Shown = true;
  const std::vector<std::int32_t> nets = RepairItemNets(item);
  for (const RepairElement& e : item.Elements) {
    switch (e.Kind) {
      case ElementKind::Pin:
        if (e.Row < 0 || e.Row >= std::min(b.PinCount, kPinCapacity)) break;
        b.Pins[static_cast<std::size_t>(e.Row)].Selected = true;
        m.Pins.push_back(e.Row);
        kinds.Pins = true;
        break;
      case ElementKind::Part:
        m.Parts.push_back(e.Row);
        kinds.Pins = true;
        break;
      case ElementKind::Nail:
        if (e.Row < 0 || e.Row >= std::min(b.NailCount, kNailCapacity)) break;
        b.Nails[static_cast<std::size_t>(e.Row)].Selected = true;
        m.Nails.push_back(e.Row);
        kinds.Nails = true;
        break;
      case ElementKind::Net:
        break;  // below, in the entries RepairItemNets gives them
    }
  }
  // Each net as Find Net would mark it in entry k: its pins in table order,
  // and its nails with the entry's colour.
  const auto& infos = index.Nets();
  for (std::size_t k = 0; k < nets.size(); ++k) {
    const std::size_t row = static_cast<std::size_t>(nets[k]);
    if (row >= infos.size()) continue;
    const std::string& name = infos[row].Name;
    const std::int32_t entry = static_cast<std::int32_t>(k);
    for (std::int32_t i = 0; i < std::min(b.PinCount, kPinCapacity); ++i) {
      const PinRecord& p = b.Pins[static_cast<std::size_t>(i)];
      if (p.NetName != name) continue;
      m.NetPins.push_back(NetMarkItem{0, 0, i, entry});
      m.NetPinPartNames.push_back(p.PartName);
      kinds.Pins = true;
    }
    for (std::int32_t i = 0; i < std::min(b.NailCount, kNailCapacity); ++i) {
      NailRecord& n = b.Nails[static_cast<std::size_t>(i)];
      if (n.NetName != name) continue;
      n.Selected = true;
      m.NetNails.emplace_back(i, entry);
      kinds.Nails = true;
    }
  }
  return kinds;
}

MarkFocus RepairItemFocus(const KerrowState& s, const RepairItem& item) {
  const BoardData& b = s.Board;
  const RepairMarks& m = s.Search.Repair;
  const std::string_view side = s.View.Top_fg ? "(T)" : "(B)";
  const bool pinsShown = s.View.MapLive_i != 4;
  const bool nailsShown = s.View.MapLive_i == 4 || s.View.MapLive_i == 6;
  // Rows come from resolving against this board; checked all the same.
  const auto pinOn = [&b, side](std::int64_t row) {
    return row >= 0 && row < std::min(b.PinCount, kPinCapacity) &&
           b.Pins[static_cast<std::size_t>(row)].Side == side;
  };
  const auto nailOn = [&b, side](std::int64_t row) {
    return row >= 0 && row < std::min(b.NailCount, kNailCapacity) &&
           b.Nails[static_cast<std::size_t>(row)].Side == side;
  };
  std::int32_t net = 0;
  std::vector<std::int32_t> netRows;
  for (const RepairElement& e : item.Elements) {
    const std::size_t row = static_cast<std::size_t>(e.Row);
    switch (e.Kind) {
      case ElementKind::Pin:
        if (pinsShown && pinOn(e.Row)) return {FocusKind::Pin, e.Row};
        break;
      case ElementKind::Part:
        if (pinsShown && e.Row >= 0 && row < b.Parts.size() && b.Parts[row].Side == side)
          return {FocusKind::Part, e.Row};
        break;
      case ElementKind::Nail:
        if (nailsShown && nailOn(e.Row)) return {FocusKind::Nail, e.Row};
        break;
      case ElementKind::Net: {
        if (std::find(netRows.begin(), netRows.end(), e.Row) != netRows.end()) break;
        if (netRows.size() == static_cast<std::size_t>(kRepairNetCap)) break;
        netRows.push_back(e.Row);
        // Entry numbers follow the order the nets were marked in.
        const std::int32_t entry = net++;
        if (pinsShown)
          for (const NetMarkItem& p : m.NetPins)
            if (p.Entry == entry && pinOn(p.PinIndex)) return {FocusKind::Pin, p.PinIndex};
        if (nailsShown)
          for (const auto& [nail, e2] : m.NetNails)
            if (e2 == entry && nailOn(nail)) return {FocusKind::Nail, nail};
        break;
      }
    }
  }
  return {};
}

bool PrepareRepairItem(KerrowState& s, const repair::BoardIndex& index, const RepairItem& item) {
  // Earlier marks go, as with Find Net; the Show/Hide items stay as they are.
  WindowChecks kept = s.Checks;
  ClearSelection(s.Board, s.Search, kept);
  const RepairMarkedKinds kinds = MarkRepairItem(s, index, item);
  if (item.NotOnBoard()) {
    s.Search.Repair.Shown = false;
    s.Focus = MarkFocus();
    return false;
  }

  // The map that lays out every kind the item names; the combined map
  // stays when it is chosen.
  const char* kind = "Other";
  if (!s.Checks.ShowPinNailMapItem) {
    if (kinds.Pins && kinds.Nails)
      s.Checks.SetMapChecks(false, false, true);
    else if (kinds.Nails)
      s.Checks.SetMapChecks(false, true, false), kind = "Nail";
    else
      s.Checks.SetMapChecks(true, false, false);
  }
  // Laid out again only when the map changes: the extents of a map stay
  // while it is shown, and stepping through a list mostly keeps the map.
  const int mapKind = s.Checks.ShowPinNailMapItem ? 6 : kind[0] == 'N' ? 4 : 3;
  if (s.View.MapLive_i != mapKind || !s.View.BoardShown)
    PrepareMapKind(s, kind, s.PanelColumns, s.PanelRows);
  s.AutoSideFlag = false;  // the item decides the side, below

  const BoardSide side = repair::ItemSide(s.Board, index, item);
  if (side != BoardSide::None) {
    const bool top = side == BoardSide::Top;
    // Every change of side mirrors, as the side commands do.
    if (s.View.Top_fg != top) {
      s.View.Top_fg = top;
      s.View.Mirror_fg = !s.View.Mirror_fg;
    }
    SetSideButtons(s);
    const repair::BoardBox box = repair::ItemBox(s.Board, index, item, side);
    if (!box.Empty()) ZoomOnBox(s, box.MinX, box.MinY, box.MaxX, box.MaxY);
  }
  return true;
}

}  // namespace kerrow
