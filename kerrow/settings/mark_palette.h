#pragma once
// The two sets of mark colours of Kerrow, the shapes Find Net's entries may
// draw around their marks, and the option that chooses them, kept beside
// the colours.
//
// The default set is the marks as they always were: red, lime and orange
// nets, fuchsia and lime find crosses, a cyan locator. The colour-blind safe
// set takes Okabe and Ito's palette for its nets, repair item and locator
// (with white, which paper turns black), and a pale orange and fuchsia for
// the finds, where paper colours leave no third and fourth of theirs: every pair of marks that can be seen together stays apart for the three
// dichromacies as well, on the black picture and in paper colours.
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "color_settings.h"
#include "colour/mark_options_store.h"
#include "colour/mark_shape.h"

namespace kerrow {

// One set type and one options type for both viewers; Kerrow keeps them
// under the colours' key (kColorSettingsKey).
using colour::MarkOptions;
using colour::MarkSet;
using colour::OptionsOfSet;

// Colours of the Find Net dialog's entries: red, lime, orange (4227327),
// the default set's nets.
constexpr WinColor kNetEntryColors[3] = {0x0000FF, 0x00FF00, 4227327};
// A Find Net entry's place among the three: entry 0 the first, 1 the
// second, any other value the third.
constexpr std::size_t NetEntrySlot(std::int32_t entry) {
  return entry == 0 ? 0 : entry == 1 ? 1 : 2;
}

struct MarkColors {
  std::array<WinColor, 3> Net{};  // Find Net's entries 0, 1, 2
  WinColor FoundPin = 0;          // the cross of a pin find
  WinColor FoundNail = 0;         // the cross of a nail find
  WinColor RepairPin = 0;         // crosses on the shown repair item's pins
  WinColor RepairNail = 0;        // and nails
  WinColor Locator = 0;
};

const MarkColors& MarkColorsOf(MarkSet set);

// The colour panel's defaults under a set. The default set's are the
// colours' own defaults; the colour-blind safe set frames found parts in
// a pale orange, since its third net is white.
WinColor DefaultColor(const ColorSettingInfo& info, MarkSet set);
ColorSettings DefaultColors(MarkSet set);
// Changing the set: a colour still at the old set's default takes the new
// set's; a colour chosen by hand stays.
void ChangeMarkSet(ColorSettings& colors, MarkSet from, MarkSet to);

enum class MarkText { ColourBlindSafe, ShapesOnMarks };
QString MarkTextOf(int language, MarkText id);

}  // namespace kerrow
