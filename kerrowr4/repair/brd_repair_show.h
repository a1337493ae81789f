#pragma once
// One repair item shown on KerrowR4's board and view: its marks as the
// searches mark (what it names in white, its nets in the colours of search
// entries 1 to 3: white, red, aqua), the side it lies on, the zoom onto it,
// and where the locator points. Plain state: no window; the caller draws.
#include <cstdint>

#include "brd_board.h"
#include "brd_view_state.h"
#include "repair_report.h"
#include "repair_resolver.h"

namespace kerrowr4 {

// Marks the item (earlier marks cleared first; the All Parts Name and All
// Nail Number toggles stay), turns to its side and zooms onto what it names
// there with its neighbourhood (a pin's part), centred in the pw x ph paint
// box. An item that is not on this board: the marks cleared, nothing else
// changed, and false.
bool ShowBrdRepairItem(BrdBoard& board, BrdViewState& view, const kerrow::repair::BoardRows& rows,
                       const kerrow::repair::BoardIndex& index,
                       const kerrow::repair::RepairItem& item, int pw, int ph);

struct BrdRepairFocus {
  bool Visible = false;
  int X = 0, Y = 0;  // paint-box pixels
  int Radius = 0;
};

// The item's first element (in token order) drawn on the shown side, where
// the view now draws it; not visible when none is drawn inside the paint box.
BrdRepairFocus BrdRepairItemFocus(const BrdBoard& board, const BrdViewState& view,
                                  const kerrow::repair::BoardIndex& index,
                                  const kerrow::repair::RepairItem& item, int pw, int ph);

}  // namespace kerrowr4
