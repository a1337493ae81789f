#include "color_settings.h"

namespace kerrow {

const std::array<ColorSettingInfo, kColorCount>& ColorSettingInfos() {
  static const std::array<ColorSettingInfo, kColorCount> infos = {{
      {&ColorSettings::NailColorTop, "NailColorTop", "Set Nail Color Top", 0xFF00FF},
      {&ColorSettings::DevicePinColorTop, "DevicePinColorTop", "Set Device Pin Color Top", 0xFF0000},
      {&ColorSettings::DeviceBodyColorTop, "DeviceBodyColorTop", "Set Device Body Color Top",
       0xFFC800},
      {&ColorSettings::BoardBodyColorTop, "BoardBodyColorTop", "Set Board Body Color Top", 0x0000FF},
      {&ColorSettings::NailColorBottom, "NailColorBottom", "Set Nail Color Bottom", 0x00A0FF},
      {&ColorSettings::DevicePinColorBottom, "DevicePinColorBottom", "Set Device Pin Color Bottom",
       0x008000},
      {&ColorSettings::DeviceBodyColorBottom, "DeviceBodyColorBottom",
       "Set Device Body Color Bottom", 0xAFFFAF},
      {&ColorSettings::BoardBodyColorBottom, "BoardBodyColorBottom", "Set Board Body Color Bottom",
       0x0000FF},
      {&ColorSettings::SelectTextColor, "SelectTextColor", "Set Select Text Color", 0xFFFFFF},
      {&ColorSettings::SearchDeviceBodyColor, "SearchDeviceBodyColor",
       "Set Search Device Body Color", 0xFFFFFF},
      {&ColorSettings::SearchDeviceTextColor, "SearchDeviceTextColor",
       "Set Search Device Text Color", 0x00FFFF},
  }};
  return infos;
}

std::vector<std::string> LoadColorSettings(ColorSettings& colors, platform::SettingsStore& store) {
  std::vector<std::string> messages;
  for (const ColorSettingInfo& info : ColorSettingInfos()) {
    std::int32_t value = 0;
    switch (store.ReadInteger(kColorSettingsKey, info.ValueName, value)) {
      case platform::ReadResult::Ok:
        // The stored 32-bit integer is the colour value itself.
        colors.*info.Field = static_cast<WinColor>(value);
        break;
      case platform::ReadResult::Missing:
        colors.*info.Field = info.Default;
        break;
      case platform::ReadResult::NotInteger:
        colors.*info.Field = info.Default;
        messages.push_back(std::string("The colour setting \"") + info.ValueName +
                           "\" is not a 32-bit integer; its default colour is used.");
        break;
    }
  }
  return messages;
}

std::vector<std::string> LoadColorSettings(ColorSettings& colors) {
  auto store = platform::OpenUserSettings();
  if (!store) {
    colors = ColorSettings{};
    return {};
  }
  return LoadColorSettings(colors, *store);
}

std::string SaveColorSettings(const ColorSettings& colors, platform::SettingsStore& store) {
  std::vector<std::pair<std::string, std::int32_t>> values;
  values.reserve(kColorCount);
  for (const ColorSettingInfo& info : ColorSettingInfos())
    values.emplace_back(info.ValueName, static_cast<std::int32_t>(colors.*info.Field));
  std::string error;
  if (!store.WriteIntegers(kColorSettingsKey, values, error)) {
    if (error.empty()) error = "The colour settings could not be saved.";
    return error;
  }
  return {};
}

std::string SaveColorSettings(const ColorSettings& colors) {
  auto store = platform::OpenUserSettings();
  if (!store) return "The user's settings could not be opened.";
  return SaveColorSettings(colors, *store);
}

}  // namespace kerrow
