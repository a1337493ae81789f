#include "brd_mark_palette.h"

#include "brd_view.h"
#include "colour/mark_options_store.h"
#include "colour/okabe_ito.h"

namespace kerrowr4 {

namespace {

// The finds take the pale orange here too: Okabe and Ito's yellow turns as
// dark as the vermilion in paper colours, where a red-green dichromat sees
// them 10 apart; the orange stays 15 apart.
using colour::kApricot;
using colour::kSkyBlue;
using colour::kVermilion;

}  // namespace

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
  return set == BrdMarkSet::ColourBlindSafe ? kApricot : platform::colors::White;
}

BrdMarkOptions OptionsOfSet(BrdMarkSet set) {
  return {set, set == BrdMarkSet::ColourBlindSafe};
}

BrdMarkOptions LoadMarkOptions(platform::SettingsStore& store) {
  const colour::StoredMarkOptions stored = colour::LoadStoredMarkOptions(store, kBrdSettingsKey);
  return {stored.Set == 1 ? BrdMarkSet::ColourBlindSafe : BrdMarkSet::Default, stored.Shapes};
}

BrdMarkOptions LoadMarkOptions() {
  auto store = platform::OpenUserSettings();
  return store ? LoadMarkOptions(*store) : BrdMarkOptions{};
}

std::string SaveMarkOptions(const BrdMarkOptions& options, platform::SettingsStore& store) {
  return colour::SaveStoredMarkOptions({static_cast<int>(options.Set), options.Shapes}, store,
                                       kBrdSettingsKey);
}

std::string SaveMarkOptions(const BrdMarkOptions& options) {
  auto store = platform::OpenUserSettings();
  if (!store) return "The user's settings could not be opened.";
  return SaveMarkOptions(options, *store);
}

}  // namespace kerrowr4
