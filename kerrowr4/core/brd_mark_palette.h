#pragma once
// KerrowR4's two sets of mark colours and the option that chooses them,
// kept in the user's settings beside Kerrow's but under a key of its own.
//
// The default set is white, red and aqua for the three entries and white
// frames round selected parts. The colour-blind safe set keeps the white
// entry and takes Okabe and Ito's vermilion and sky blue for the other two
// (the nearest of their palette to red and aqua), and frames selected parts
// in a pale orange, since white is an entry's colour.
#include <cstdint>
#include <string>

#include "brd_view_state.h"
#include "canvas/canvas.h"
#include "platform/settings_store.h"

namespace kerrowr4 {

// Colour of a search mark code in a set: 1, 2, 3 the entries, anything
// else the first entry's.
platform::WinColor MarkColor(std::int32_t mark, BrdMarkSet set);
// The frame of a selected part.
platform::WinColor SelectedPartColor(BrdMarkSet set);

struct BrdMarkOptions {
  BrdMarkSet Set = BrdMarkSet::Default;
  bool Shapes = false;
};
// Shapes on with the colour-blind safe set.
BrdMarkOptions OptionsOfSet(BrdMarkSet set);
// The options as the view draws by them.
inline void ApplyMarkOptions(const BrdMarkOptions& options, BrdViewState& view) {
  view.MarkSet = options.Set;
  view.ShapesOnMarks = options.Shapes;
}

constexpr char kBrdSettingsKey[] = "Software\\KerrowR4\\Config";
// Under KerrowR4's own key (colour/mark_options_store.h says how).
BrdMarkOptions LoadMarkOptions(platform::SettingsStore& store);
BrdMarkOptions LoadMarkOptions();  // from the user's settings
// The error text, empty on success.
std::string SaveMarkOptions(const BrdMarkOptions& options, platform::SettingsStore& store);
std::string SaveMarkOptions(const BrdMarkOptions& options);

}  // namespace kerrowr4
