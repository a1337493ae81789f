#pragma once
// The marks pass of the renderer: matching the current search
// against the shown items, and the Find Net marks.
#include <cstdint>
#include <string_view>

#include "kerrow_state.h"
#include "canvas/canvas.h"

namespace kerrow {

// kNetEntryColors (mark_palette.h) by NetEntrySlot.
platform::WinColor NetEntryColor(std::int32_t entry);
// The same in the state's set of mark colours.
platform::WinColor NetEntryColor(const KerrowState& state, std::int32_t entry);

// name: a part name or empty; number: a nail number or 0; offset added to
// nail numbers before comparing; kindLetter: 'o'/'s' net mode, else part
// mode ('O' and 'S' too: the letter is lower-cased); top: the shown side.
void MarkSearchResults(KerrowState& state, std::string_view name, std::int32_t number,
                       std::int32_t offset, char kindLetter, bool top);

// Crosses on every NetMarkList item of the shown side and a frame around all
// pins of each part they touch, in the item's entry colour.
void DrawNetMarks(KerrowState& state, bool top);

// While Find Net has marked nets, status panel 2 never says "Not Find" (a
// net whose nail lies on the other side, or which has none, reported its
// marked pins as a failure): where the marks pass would leave the not-found
// text (panel 2 blank, "NULL" or that text), the marked nets' names stand,
// in entry order ("GND, VCC"). A nail found keeps its own text (12 , GND).
void NameMarkedNets(KerrowState& state);

// The marks of the repair-list item on show (Search.Repair), over whatever
// the map's own marks drew: crosses on its pins and nails, frames around its
// parts in any map that lays parts out, its nets as Find Net draws them.
// Nothing while no item is shown. Leaves Focus alone: which element the
// item names first is the caller's to say.
void DrawRepairMarks(KerrowState& state, bool top);
// The filled mark on the shown item's pins and nails is at least this many
// pixels across.
constexpr std::int32_t kRepairDiscMin = 7;

}  // namespace kerrow
