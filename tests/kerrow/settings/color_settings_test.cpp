#include "color_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <fstream>

#include "platform/safe_save.h"

namespace kerrow {
namespace {

// Every test works on an INI file in its own temporary folder, never on the
// user's settings.
class ColorSettingsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  void TearDown() override { platform::SetSaveFaultHook(nullptr); }
  std::string Path() const { return (dir_.path() + "/Kerrow.ini").toStdString(); }
  void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }

  QTemporaryDir dir_;
};

TEST_F(ColorSettingsTest, DefaultsAreTheFactoryColours) {
  const ColorSettings c;
  EXPECT_EQ(c.NailColorTop, 16711935u);
  EXPECT_EQ(c.DevicePinColorTop, 16711680u);
  EXPECT_EQ(c.DeviceBodyColorTop, 16762880u);
  EXPECT_EQ(c.BoardBodyColorTop, 255u);
  EXPECT_EQ(c.NailColorBottom, 41215u);
  EXPECT_EQ(c.DevicePinColorBottom, 32768u);
  EXPECT_EQ(c.DeviceBodyColorBottom, 11534255u);
  EXPECT_EQ(c.BoardBodyColorBottom, 255u);
  EXPECT_EQ(c.SelectTextColor, 16777215u);
  EXPECT_EQ(c.SearchDeviceBodyColor, 16777215u);
  EXPECT_EQ(c.SearchDeviceTextColor, 65535u);
  for (const ColorSettingInfo& info : ColorSettingInfos()) {
    SCOPED_TRACE(info.ValueName);
    EXPECT_EQ(c.*info.Field, info.Default);
  }
  EXPECT_STREQ(ColorSettingInfos()[0].ValueName, "Set Nail Color Top");
  EXPECT_STREQ(ColorSettingInfos()[10].ValueName, "Set Search Device Text Color");
}

TEST_F(ColorSettingsTest, FirstStartWithoutAFileUsesDefaultsAndWritesNothing) {
  ColorSettings c;
  c.NailColorTop = 1;
  auto store = platform::OpenIniSettings(Path());
  EXPECT_TRUE(LoadColorSettings(c, *store).empty());
  EXPECT_EQ(c.NailColorTop, 0xFF00FFu);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path())));
}

TEST_F(ColorSettingsTest, OnlyOneValueStored) {
  Write("[Software\\Kerrow\\Config]\nSet Nail Color Top=123\n");
  ColorSettings c;
  auto store = platform::OpenIniSettings(Path());
  EXPECT_TRUE(LoadColorSettings(c, *store).empty());
  EXPECT_EQ(c.NailColorTop, 123u);
  EXPECT_EQ(c.DevicePinColorTop, 0xFF0000u);
  EXPECT_EQ(c.SearchDeviceTextColor, 0x00FFFFu);
}

// Regression: a stored value that was not a 32-bit integer ended the older
// program at start without a window. It now takes its default, and the user
// is told once, by the value's name.
TEST_F(ColorSettingsTest, NonIntegerValueTakesItsDefaultWithOneMessage) {
  Write("[Software\\Kerrow\\Config]\nSet Nail Color Top=255\nSet Select Text Color=white\n");
  ColorSettings c;
  c.SelectTextColor = 7;
  auto store = platform::OpenIniSettings(Path());
  const std::vector<std::string> messages = LoadColorSettings(c, *store);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Set Select Text Color"), std::string::npos);
  EXPECT_EQ(c.SelectTextColor, 0xFFFFFFu);
  EXPECT_EQ(c.NailColorTop, 255u);
}

TEST_F(ColorSettingsTest, SaveAndLoadRoundTrip) {
  ColorSettings saved;
  std::uint32_t v = 0x010203;
  for (const ColorSettingInfo& info : ColorSettingInfos()) {
    saved.*info.Field = v;
    v += 0x050505;
  }
  saved.BoardBodyColorTop = 0x00FF00;  // the two sides may differ
  {
    auto store = platform::OpenIniSettings(Path());
    EXPECT_EQ(SaveColorSettings(saved, *store), "");
  }
  ColorSettings loaded;
  auto store = platform::OpenIniSettings(Path());
  EXPECT_TRUE(LoadColorSettings(loaded, *store).empty());
  for (const ColorSettingInfo& info : ColorSettingInfos()) {
    SCOPED_TRACE(info.ValueName);
    EXPECT_EQ(loaded.*info.Field, saved.*info.Field);
  }
}

TEST_F(ColorSettingsTest, FailedSaveReturnsTheErrorAndKeepsTheEarlierValues) {
  ColorSettings first;
  first.NailColorTop = 42;
  auto store = platform::OpenIniSettings(Path());
  ASSERT_EQ(SaveColorSettings(first, *store), "");

  platform::SetSaveFaultHook(
      [](platform::SaveStage stage) { return stage == platform::SaveStage::Rename; });
  ColorSettings second;
  second.NailColorTop = 43;
  const std::string error = SaveColorSettings(second, *store);
  platform::SetSaveFaultHook(nullptr);
  EXPECT_FALSE(error.empty());

  ColorSettings loaded;
  EXPECT_TRUE(LoadColorSettings(loaded, *store).empty());
  EXPECT_EQ(loaded.NailColorTop, 42u);
}

// The Windows store (the registry through QSettings) run on QSettings' INI
// format: the eleven colours go in and come back, a fresh store gives the
// defaults and writes nothing, a value that is not a whole number takes its
// default with one message, and a store that cannot be written says so.
TEST_F(ColorSettingsTest, RegistryStoreKeepsTheElevenColours) {
  ColorSettings c;
  c.NailColorTop = 1;
  EXPECT_TRUE(LoadColorSettings(c, *platform::OpenQSettingsIniFile(Path())).empty());
  EXPECT_EQ(c.NailColorTop, 0xFF00FFu);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path())));

  ColorSettings saved;
  std::uint32_t v = 0x010203;
  for (const ColorSettingInfo& info : ColorSettingInfos()) {
    saved.*info.Field = v;
    v += 0x050505;
  }
  ASSERT_EQ(SaveColorSettings(saved, *platform::OpenQSettingsIniFile(Path())), "");
  ColorSettings loaded;
  EXPECT_TRUE(LoadColorSettings(loaded, *platform::OpenQSettingsIniFile(Path())).empty());
  for (const ColorSettingInfo& info : ColorSettingInfos()) {
    SCOPED_TRACE(info.ValueName);
    EXPECT_EQ(loaded.*info.Field, saved.*info.Field);
  }

  {
    QSettings raw(QString::fromStdString(Path()), QSettings::IniFormat);
    raw.setValue("Software/Kerrow/Config/Set Device Pin Color Top", 2.5);
  }
  const std::vector<std::string> messages =
      LoadColorSettings(loaded, *platform::OpenQSettingsIniFile(Path()));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Set Device Pin Color Top"), std::string::npos);
  EXPECT_EQ(loaded.DevicePinColorTop, 0xFF0000u);
  EXPECT_EQ(loaded.NailColorTop, saved.NailColorTop);

  const std::string unwritable = Path() + "/Kerrow.ini";  // under a regular file
  EXPECT_NE(SaveColorSettings(saved, *platform::OpenQSettingsIniFile(unwritable)), "");
}

}  // namespace
}  // namespace kerrow
