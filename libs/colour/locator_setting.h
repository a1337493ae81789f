#pragma once
// Whether a viewer shows the locator after a find, kept under the viewer's
// own settings key. On unless a stored value says 0: a missing value or one
// that is not a whole number leaves it on, so a damaged file never hides it.
#include <string>

#include "mark_options_store.h"
#include "platform/settings_store.h"
#include "platform/win_color.h"

namespace colour {

constexpr char kLocatorValueName[] = "Show Locator";

bool LoadLocatorSetting(platform::SettingsStore& store, const std::string& key);
bool LoadLocatorSetting(const std::string& key);  // from the user's settings

// The error text, empty on success.
std::string SaveLocatorSetting(bool on, platform::SettingsStore& store, const std::string& key);
std::string SaveLocatorSetting(bool on, const std::string& key);

// The locator's colour under a set of mark colours, the same in both
// viewers: the default set's cyan, the colour-blind safe set's orange.
platform::WinColor LocatorColourOf(MarkSet set);

}  // namespace colour
