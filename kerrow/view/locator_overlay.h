#pragma once
// The locator: a cross-hair through the element a find or a repair item
// found, across the whole picture, and a ring around the element. The window
// paints it over its picture (never into it) and lets it fade; krwtool
// paints it at full strength onto a copy of the picture.
#include <QPainter>
#include <cstdint>

#include "kerrow_state.h"

namespace kerrow {

struct LocatorGeometry {
  bool Visible = false;
  std::int32_t X = 0, Y = 0;  // the element's centre, window pixels
  std::int32_t Radius = 0;    // of the ring; the cross-hair stops at it
};

// Where the state's Focus row lies after the last drawing. Not visible
// without a focus, for a row of the side not shown or of a kind this map
// does not lay out (its position would be stale), or a centre outside the
// width x height picture.
LocatorGeometry LocatorFor(const KerrowState& state, std::int32_t width, std::int32_t height);

// Full strength for a second, then fading to nothing half a second later.
constexpr std::int64_t kLocatorHoldMs = 1000;
constexpr std::int64_t kLocatorFadeMs = 500;
double LocatorStrength(std::int64_t elapsedMs);

// The four arms of the cross-hair from the picture's edges to the ring, and
// the ring, at strength 0..1 (its opacity), in the colour (the state's set
// of mark colours has it). Nothing when not visible.
void PaintLocator(QPainter& painter, const LocatorGeometry& g, std::int32_t width,
                  std::int32_t height, double strength, platform::WinColor colour);

}  // namespace kerrow
