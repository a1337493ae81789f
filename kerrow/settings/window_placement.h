#pragma once
// Where the main window was when it closed, and where its repair panel sat,
// so the next start opens it there. Kept beside the colours in a key of its
// own, so the colour values stay exactly as they are. Nothing is stored
// until the window first closes: the first start keeps the design size,
// maximised.
#include <cstdint>
#include <string>

#include "platform/settings_store.h"

namespace kerrow {

constexpr char kWindowPlacementKey[] = "Software\\Kerrow\\Window";

struct WindowPlacement {
  bool Saved = false;  // a complete placement was read
  // The window's area without its frame when not maximised.
  std::int32_t X = 0, Y = 0, Width = 0, Height = 0;
  bool Maximized = true;
  // The panel's side (1 left, 2 right, 8 bottom, as the window toolkit
  // numbers dock areas) and its width (its height at the bottom).
  std::int32_t PanelArea = 2;
  std::int32_t PanelSize = 0;
  // The Failures by Part list's place, once it has been shown: a tab
  // beside the repair panel (in front or behind it), or a side of its own
  // with its width (its height at the bottom). Read on its own, so a file
  // from before the list keeps the window's place.
  bool FailuresSaved = false;
  std::int32_t FailuresArea = 2;
  std::int32_t FailuresSize = 0;
  bool FailuresTabbed = true;
  bool FailuresFront = true;
};

// Saved is false when a value is missing or not a number, or the size is
// not a window's (under 100 pixels or over 100 000): the window then keeps
// its design size.
WindowPlacement LoadWindowPlacement(platform::SettingsStore& store);
// The error text, empty on success.
std::string SaveWindowPlacement(const WindowPlacement& placement, platform::SettingsStore& store);

}  // namespace kerrow
