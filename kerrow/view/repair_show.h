#pragma once
// Showing one repair item on the board state: its marks in the search
// inputs (drawn by DrawRepairMarks like every other mark, forgotten by a
// resize or Clear Select by the same rules), the map and side it needs, the
// zoom onto it and where the locator points. Plain state: no window.
#include <cstdint>
#include <vector>

#include "kerrow_state.h"
#include "repair_report.h"
#include "repair_resolver.h"

namespace kerrow {

// The nets an item marks, as rows of the index's net list, in the order of
// the Find Net entries whose colours they take: the first three it names.
std::vector<std::int32_t> RepairItemNets(const repair::RepairItem& item);

// Which kinds of rows the marked item needs laid out.
struct RepairMarkedKinds {
  bool Pins = false;
  bool Nails = false;
};

// Marks everything the item names in Search.Repair (and the Selected flags
// of its pins and nails); each net as Find Net would mark it in its entry.
RepairMarkedKinds MarkRepairItem(KerrowState& state, const repair::BoardIndex& index,
                                 const repair::RepairItem& item);

// The item's first element (in token order) that the last drawing laid out
// on the shown side: where the locator points.
MarkFocus RepairItemFocus(const KerrowState& state, const repair::RepairItem& item);

// Everything showing an item does before its one drawing: earlier marks
// cleared (the Show/Hide items stay), the item marked, its text in status
// panel 2, the map that lays out every kind it names (the combined map stays
// when chosen), its side (each change of side mirrors, as the side commands
// do) and the zoom onto its box. False for an item that is not on this
// board: nothing but the marks cleared and the text set.
bool PrepareRepairItem(KerrowState& state, const repair::BoardIndex& index,
                       const repair::RepairItem& item);

}  // namespace kerrow
