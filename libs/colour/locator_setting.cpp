#include "locator_setting.h"

#include <cstdint>

#include "okabe_ito.h"

namespace colour {

platform::WinColor LocatorColourOf(MarkSet set) {
  return set == MarkSet::ColourBlindSafe ? kOrange : platform::colors::Aqua;
}

bool LoadLocatorSetting(platform::SettingsStore& store, const std::string& key) {
  std::int32_t value = 1;
  if (store.ReadInteger(key, kLocatorValueName, value) != platform::ReadResult::Ok) return true;
  return value != 0;
}

bool LoadLocatorSetting(const std::string& key) {
  auto store = platform::OpenUserSettings();
  return store ? LoadLocatorSetting(*store, key) : true;
}

std::string SaveLocatorSetting(bool on, platform::SettingsStore& store, const std::string& key) {
  std::string error;
  if (!store.WriteIntegers(key, {{kLocatorValueName, on ? 1 : 0}}, error))
    return error.empty() ? std::string("The locator setting could not be saved.") : error;
  return {};
}

std::string SaveLocatorSetting(bool on, const std::string& key) {
  auto store = platform::OpenUserSettings();
  if (!store) return "The user's settings could not be opened.";
  return SaveLocatorSetting(on, *store, key);
}

}  // namespace colour
