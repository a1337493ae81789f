#include "locator_setting.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "color_settings.h"

namespace kerrow {

bool LoadLocatorSetting(platform::SettingsStore& store) {
  std::int32_t value = 1;
  if (store.ReadInteger(kColorSettingsKey, kLocatorValueName, value) != platform::ReadResult::Ok)
    return true;
  return value != 0;
}

bool LoadLocatorSetting() {
  auto store = platform::OpenUserSettings();
  return store ? LoadLocatorSetting(*store) : true;
}

std::string SaveLocatorSetting(bool on, platform::SettingsStore& store) {
  std::string error;
  if (!store.WriteIntegers(kColorSettingsKey, {{kLocatorValueName, on ? 1 : 0}}, error))
    return error.empty() ? std::string("The locator setting could not be saved.") : error;
  return {};
}

std::string SaveLocatorSetting(bool on) {
  auto store = platform::OpenUserSettings();
  if (!store) return "The user's settings could not be opened.";
  return SaveLocatorSetting(on, *store);
}

}  // namespace kerrow
