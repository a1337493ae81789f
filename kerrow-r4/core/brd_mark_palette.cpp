/*
 * Picks the colours and settings for pin and nail marks. A second, colour-blind set is used
 * instead of the default one. MarkColor and SelectedPartColor choose a colour for the chosen set.
 * OptionsOfSet gives a set its own shapes flag. LoadMarkOptions and SaveMarkOptions keep the set
 * and the flag as two integers under kBrdSettingsKey in the user's settings store.
 */
#include "brd_mark_palette.h"

#include <vector>

#include "brd_view.h"

namespace kerrowr4 {

namespace {

// Okabe and Ito's colours as Windows RGB values (red in the low byte).
constexpr platform::WinColor kVermilion = 0x005ED5;  // #D55E00
constexpr platform::WinColor kSkyBlue = 0xE9B456;    // #56B4E9
constexpr platform::WinColor kYellow = 0x42E4F0;     // #F0E442

}  // namespace

// Only the colour-blind set is handled here; any other set goes to the one-argument MarkColor. In
// the colour-blind set, marks 2 and 3 get their own colours, and every other mark (0, 1 or out of
// range) draws white.
platform::WinColor MarkColor(std::int32_t mark, BrdMarkSet set) {
  if (set != BrdMarkSet::ColourBlindSafe) return MarkColor(mark);
  switch (mark) {
    case 2:
      return kVermilion;
    case 3:
      return kSkyBlue;
    default:
      return platform::colors::White;
  }
}

platform::WinColor SelectedPartColor(BrdMarkSet set) {
  return set == BrdMarkSet::ColourBlindSafe ? kYellow : platform::colors::White;
}

// Shapes follow the set: on for the colour-blind set, off for the default one.
BrdMarkOptions OptionsOfSet(BrdMarkSet set) { return {set, set == BrdMarkSet::ColourBlindSafe}; }

BrdMarkOptions LoadMarkOptions(platform::SettingsStore& store) {
  std::vector<platform::IntegerRead> reads(2);
  reads[0].Name = kBrdMarkSetValueName;
  reads[1].Name = kBrdMarkShapesValueName;
  store.ReadIntegers(kBrdSettingsKey, reads);
  BrdMarkSet set = BrdMarkSet::Default;
  // Only a successful read of exactly 1 picks the colour-blind set; a failed read or any other
  // value, such as 0, 2 or -1, leaves the default set.
  if (reads[0].Result == platform::ReadResult::Ok && reads[0].Value == 1)
    set = BrdMarkSet::ColourBlindSafe;
  BrdMarkOptions options = OptionsOfSet(set);
  // A stored shapes value overrides the set's own choice, and any non-zero value means on; so set
  // 1 with shapes 0 keeps the colour-blind colours but draws no shapes.
  if (reads[1].Result == platform::ReadResult::Ok) options.Shapes = reads[1].Value != 0;
  return options;
}

// If the user's settings cannot be opened, this returns BrdMarkOptions{} and reads no stored
// values.
BrdMarkOptions LoadMarkOptions() {
  auto store = platform::OpenUserSettings();
  return store ? LoadMarkOptions(*store) : BrdMarkOptions{};
}

std::string SaveMarkOptions(const BrdMarkOptions& options, platform::SettingsStore& store) {
  std::string error;
  // Both values go in one write: the set as its enum number and shapes as 1 or 0, which is what
  // LoadMarkOptions reads back. An empty return means success, so a failed write that left no
  // error text still gets a message.
  if (!store.WriteIntegers(kBrdSettingsKey,
                           {{kBrdMarkSetValueName, static_cast<std::int32_t>(options.Set)},
                            {kBrdMarkShapesValueName, options.Shapes ? 1 : 0}},
                           error))
    return error.empty() ? std::string("The mark colour setting could not be saved.") : error;
  return {};
}

std::string SaveMarkOptions(const BrdMarkOptions& options) {
  auto store = platform::OpenUserSettings();
  if (!store) return "The user's settings could not be opened.";
  return SaveMarkOptions(options, *store);
}

}  // namespace kerrowr4
