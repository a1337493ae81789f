#include "colour/locator_setting.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "color_settings.h"

namespace kerrow {
namespace {

using colour::LoadLocatorSetting;
using colour::SaveLocatorSetting;

TEST(LocatorSetting, OnUnlessAStoredValueSaysZero) {
  struct Case {
    const char* file;  // the INI file's text; nullptr: no file
    bool on;
  };
  const Case cases[] = {
      {nullptr, true},
      {"[Software\\Kerrow\\Config]\nShow Locator=0\n", false},
      {"[Software\\Kerrow\\Config]\nShow Locator=1\n", true},
      {"[Software\\Kerrow\\Config]\nShow Locator=off\n", true},
      {"[Software\\Kerrow\\Config]\nShow Locator=\n", true},
      {"[Software\\Kerrow\\Config]\nSet Nail Color Top=255\n", true},
      // The other viewer's choice is not Kerrow's.
      {"[Software\\KerrowR4\\Config]\nShow Locator=0\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/Kerrow.ini").toStdString();
    if (c.file) std::ofstream(path, std::ios::binary) << c.file;
    auto store = platform::OpenIniSettings(path);
    EXPECT_EQ(LoadLocatorSetting(*store, kColorSettingsKey), c.on);
  }
}

TEST(LocatorSetting, SavedBesideTheColoursWithoutDisturbingThem) {
  QTemporaryDir dir;
  const std::string path = (dir.path() + "/Kerrow.ini").toStdString();
  auto store = platform::OpenIniSettings(path);
  ColorSettings colours;
  colours.NailColorTop = 123;
  ASSERT_EQ(SaveColorSettings(colours, *store), "");
  ASSERT_EQ(SaveLocatorSetting(false, *store, kColorSettingsKey), "");
  EXPECT_FALSE(LoadLocatorSetting(*store, kColorSettingsKey));
  ColorSettings read;
  EXPECT_TRUE(LoadColorSettings(read, *store).empty());
  EXPECT_EQ(read.NailColorTop, 123u);
  ASSERT_EQ(SaveLocatorSetting(true, *store, kColorSettingsKey), "");
  EXPECT_TRUE(LoadLocatorSetting(*store, kColorSettingsKey));
}

// Each viewer's choice under its own key: switching it off in one leaves
// the other's on.
TEST(LocatorSetting, EachViewerKeepsItsOwn) {
  const std::string r4Key = "Software\\KerrowR4\\Config";
  QTemporaryDir dir;
  auto store = platform::OpenIniSettings((dir.path() + "/Kerrow.ini").toStdString());
  ASSERT_EQ(SaveLocatorSetting(false, *store, r4Key), "");
  EXPECT_FALSE(LoadLocatorSetting(*store, r4Key));
  EXPECT_TRUE(LoadLocatorSetting(*store, kColorSettingsKey));
}

}  // namespace
}  // namespace kerrow
