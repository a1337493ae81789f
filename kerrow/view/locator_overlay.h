#pragma once
// Where Kerrow's locator stands on its picture; how it looks and fades is
// the canvas library's, shared with KerrowR4.
#include <cstdint>

#include "canvas/locator.h"
#include "kerrow_state.h"

namespace kerrow {

using canvas::kLocatorFadeMs;
using canvas::kLocatorHoldMs;
using canvas::LocatorGeometry;
using canvas::LocatorStrength;
using canvas::PaintLocator;

// Where the state's Focus row lies after the last drawing. Not visible
// without a focus, for a row of the side not shown or of a kind this map
// does not lay out (its position would be stale), or a centre outside the
// width x height picture.
LocatorGeometry LocatorFor(const KerrowState& state, std::int32_t width, std::int32_t height);

}  // namespace kerrow
