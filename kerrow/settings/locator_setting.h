#pragma once
// Whether the window shows the locator after a find, kept beside the colours
// under the same key. On unless a stored value says 0: a missing value or one
// that is not a whole number leaves it on, so a damaged file never hides it.
#include <string>

#include "platform/settings_store.h"

namespace kerrow {

constexpr char kLocatorValueName[] = "Show Locator";

bool LoadLocatorSetting(platform::SettingsStore& store);
bool LoadLocatorSetting();  // from the user's settings

// The error text, empty on success.
std::string SaveLocatorSetting(bool on, platform::SettingsStore& store);
std::string SaveLocatorSetting(bool on);

}  // namespace kerrow
