#pragma once
// KerrowR4's two sets of mark colours and the option that chooses them,
// kept in the user's settings beside Kerrow's but under a key of its own.
//
// The default set is white, red and aqua for the three entries and white
// frames round selected parts. The colour-blind safe set is Kerrow's:
// vermilion, sky blue and white in that order, so that an entry looks the
// same in both viewers, and frames selected parts in a pale orange, since
// white is an entry's colour.
#include <cstdint>
#include <string>

#include "brd_view_state.h"
#include "canvas/canvas.h"

namespace kerrowr4 {

// Colour of a search mark code in a set: 1, 2, 3 the entries, anything
// else the first entry's.
platform::WinColor MarkColor(std::int32_t mark, colour::MarkSet set);
// The frame of a selected part.
platform::WinColor SelectedPartColor(colour::MarkSet set);

// The options as the view draws by them.
inline void ApplyMarkOptions(const colour::MarkOptions& options, BrdViewState& view) {
  view.MarkSet = options.Set;
  view.ShapesOnMarks = options.Shapes;
}

// KerrowR4's own settings key: its mark options and its locator setting
// live here, never under Kerrow's.
constexpr char kBrdSettingsKey[] = "Software\\KerrowR4\\Config";

}  // namespace kerrowr4
