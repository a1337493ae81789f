#include "brd_mark_palette.h"

#include "brd_view.h"
#include "colour/okabe_ito.h"

namespace kerrowr4 {

namespace {

// The finds take the pale orange here too: Okabe and Ito's yellow turns as
// dark as the vermilion in paper colours, where a red-green dichromat sees
// them 10 apart; the orange stays 15 apart.
using colour::kApricot;

}  // namespace

platform::WinColor MarkColor(std::int32_t mark, colour::MarkSet set) {
  if (set != colour::MarkSet::ColourBlindSafe) return MarkColor(mark);
  // The entries in the order Kerrow's safe set has them.
  return colour::kSafeEntries[mark == 2 ? 1 : mark == 3 ? 2 : 0];
}

platform::WinColor SelectedPartColor(colour::MarkSet set) {
  return set == colour::MarkSet::ColourBlindSafe ? kApricot : platform::colors::White;
}

}  // namespace kerrowr4
