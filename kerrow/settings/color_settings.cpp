#include "color_settings.h"

namespace kerrow {

namespace {

// A row whose default is the member's own initialiser, so that the two
// cannot drift apart.
ColorSettingInfo Row(WinColor ColorSettings::*field, const char* fieldName, const char* valueName) {
  return {field, fieldName, valueName, ColorSettings{}.*field};
}

}  // namespace

const std::array<ColorSettingInfo, kColorCount>& ColorSettingInfos() {
  static const std::array<ColorSettingInfo, kColorCount> infos = {{
      Row(&ColorSettings::NailColorTop, "NailColorTop", "Set Nail Color Top"),
      Row(&ColorSettings::DevicePinColorTop, "DevicePinColorTop", "Set Device Pin Color Top"),
      Row(&ColorSettings::DeviceBodyColorTop, "DeviceBodyColorTop", "Set Device Body Color Top"),
      Row(&ColorSettings::BoardBodyColorTop, "BoardBodyColorTop", "Set Board Body Color Top"),
      Row(&ColorSettings::NailColorBottom, "NailColorBottom", "Set Nail Color Bottom"),
      Row(&ColorSettings::DevicePinColorBottom, "DevicePinColorBottom",
          "Set Device Pin Color Bottom"),
      Row(&ColorSettings::DeviceBodyColorBottom, "DeviceBodyColorBottom",
          "Set Device Body Color Bottom"),
      Row(&ColorSettings::BoardBodyColorBottom, "BoardBodyColorBottom",
          "Set Board Body Color Bottom"),
      Row(&ColorSettings::SelectTextColor, "SelectTextColor", "Set Select Text Color"),
      Row(&ColorSettings::SearchDeviceBodyColor, "SearchDeviceBodyColor",
          "Set Search Device Body Color"),
      Row(&ColorSettings::SearchDeviceTextColor, "SearchDeviceTextColor",
          "Set Search Device Text Color"),
  }};
  return infos;
}

std::vector<std::string> LoadColorSettings(ColorSettings& colors, platform::SettingsStore& store) {
  const auto& infos = ColorSettingInfos();
  // One reading of the file for all of them: read one by one, start-up
  // parsed it once per colour.
  std::vector<platform::IntegerRead> reads(infos.size());
  for (std::size_t i = 0; i < infos.size(); ++i) reads[i].Name = infos[i].ValueName;
  store.ReadIntegers(kColorSettingsKey, reads);
  std::vector<std::string> messages;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    const ColorSettingInfo& info = infos[i];
    switch (reads[i].Result) {
      case platform::ReadResult::Ok:
        // The stored 32-bit integer is the colour value itself.
        colors.*info.Field = static_cast<WinColor>(reads[i].Value);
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
