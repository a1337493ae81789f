#pragma once
// The colours both viewers' colour-blind safe marks are made of: Okabe and
// Ito's palette as Windows RGB values (red in the low byte), and the pale
// orange the finds take instead of its yellow.
#include "platform/win_color.h"

namespace colour {

constexpr platform::WinColor kVermilion = 0x005ED5;  // #D55E00
constexpr platform::WinColor kSkyBlue = 0xE9B456;    // #56B4E9
constexpr platform::WinColor kOrange = 0x009FE6;     // #E69F00
constexpr platform::WinColor kGrey = 0x999999;       // #999999
// Paper colours darken every light colour to between 0.2 and 0.28 of
// white's light, and there Okabe and Ito's yellow meets the vermilion (10
// apart for a red-green dichromat) and their blue the sky blue (8 apart for
// a tritanope): the finds take a pale orange and the default set's fuchsia,
// which stay at least 22 apart from every mark they meet.
constexpr platform::WinColor kApricot = 0x99CCFF;  // #FFCC99
constexpr platform::WinColor kWhite = 0xFFFFFF;

// The three search entries of both viewers' colour-blind safe sets, in
// entry order, so that an entry has the same colour (and shape) in either
// viewer. Only sets with white among the nets keep three nets 30 apart in
// paper colours too (paper darkens every other colour to 0.28 of its light).
constexpr platform::WinColor kSafeEntries[3] = {kVermilion, kSkyBlue, kWhite};

}  // namespace colour
