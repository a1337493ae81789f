#pragma once
// The locator: a cross-hair through the element a find or a repair item
// found, across the whole picture, and a ring around the element. Both
// viewers paint it over their picture (never into it) and let it fade;
// krwtool paints it at full strength onto a copy of the picture. Where the
// element lies is each viewer's own business; how the locator looks and
// fades is one for all.
#include <QPainter>
#include <cstdint>

#include "platform/win_color.h"

namespace canvas {

struct LocatorGeometry {
  bool Visible = false;
  std::int32_t X = 0, Y = 0;  // the element's centre, window pixels
  std::int32_t Radius = 0;    // of the ring; the cross-hair stops at it
};

// Full strength for a second, then fading to nothing half a second later.
constexpr std::int64_t kLocatorHoldMs = 1000;
constexpr std::int64_t kLocatorFadeMs = 500;
double LocatorStrength(std::int64_t elapsedMs);

// The four arms of the cross-hair from the picture's edges to the ring, and
// the ring, at strength 0..1 (its opacity), in the colour (the viewer's set
// of mark colours has it). Nothing when not visible.
void PaintLocator(QPainter& painter, const LocatorGeometry& g, std::int32_t width,
                  std::int32_t height, double strength, platform::WinColor colour);

}  // namespace canvas
