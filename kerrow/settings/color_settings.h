#pragma once
// The eleven display colours of Kerrow and their storage under
// "Software\\Kerrow\\Config". Colours are Windows RGB values (red in the low
// byte).
#include <array>
#include <string>
#include <vector>

#include "platform/win_color.h"
#include "platform/settings_store.h"

namespace kerrow {

using platform::WinColor;

struct ColorSettings {
  WinColor NailColorTop = 0xFF00FF;
  WinColor DevicePinColorTop = 0xFF0000;
  WinColor DeviceBodyColorTop = 0xFFC800;
  WinColor BoardBodyColorTop = 0x0000FF;
  WinColor NailColorBottom = 0x00A0FF;
  WinColor DevicePinColorBottom = 0x008000;
  WinColor DeviceBodyColorBottom = 0xAFFFAF;
  WinColor BoardBodyColorBottom = 0x0000FF;
  WinColor SelectTextColor = 0xFFFFFF;
  WinColor SearchDeviceBodyColor = 0xFFFFFF;
  WinColor SearchDeviceTextColor = 0x00FFFF;
};

constexpr int kColorCount = 11;
constexpr char kColorSettingsKey[] = "Software\\Kerrow\\Config";

// One row of the colour table, in table order (the order of loading,
// saving and of the colour panel's rows).
struct ColorSettingInfo {
  WinColor ColorSettings::*Field;
  const char* FieldName;  // "NailColorTop"
  const char* ValueName;  // "Set Nail Color Top"
  WinColor Default;
};

const std::array<ColorSettingInfo, kColorCount>& ColorSettingInfos();

// Fills every colour from the store: a missing value takes its default. A
// stored value that is not a 32-bit integer also takes its default and adds
// one message naming the value; the window shows the messages (the older
// program ended here without a window).
std::vector<std::string> LoadColorSettings(ColorSettings& colors, platform::SettingsStore& store);
// The same from the user's settings (platform::OpenUserSettings).
std::vector<std::string> LoadColorSettings(ColorSettings& colors);

// Writes the eleven colours in one atomic save. Returns the error text, empty
// on success; on failure the earlier stored values stay as they were.
std::string SaveColorSettings(const ColorSettings& colors, platform::SettingsStore& store);
std::string SaveColorSettings(const ColorSettings& colors);

}  // namespace kerrow
