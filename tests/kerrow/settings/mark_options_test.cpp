#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "mark_palette.h"

namespace kerrow {
namespace {

class MarkOptionsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  std::string Path() const { return (dir_.path() + "/Kerrow.ini").toStdString(); }
  void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
  MarkOptions Load() const {
    return colour::LoadMarkOptions(*platform::OpenIniSettings(Path()), kColorSettingsKey);
  }
  QTemporaryDir dir_;
};

TEST_F(MarkOptionsTest, StoredValuesAndEveryBadOneGiveASet) {
  const struct {
    const char* Ini;
    MarkSet Set;
    bool Shapes;
  } cases[] = {
      {"", MarkSet::Default, false},  // no file: the default set, no shapes
      {"[Software\\Kerrow\\Config]\nMark Color Set=1\n", MarkSet::ColourBlindSafe, true},
      {"[Software\\Kerrow\\Config]\nMark Color Set=1\nShapes on Marks=0\n",
       MarkSet::ColourBlindSafe, false},
      {"[Software\\Kerrow\\Config]\nMark Color Set=0\nShapes on Marks=1\n", MarkSet::Default, true},
      {"[Software\\Kerrow\\Config]\nMark Color Set=7\n", MarkSet::Default, false},
      {"[Software\\Kerrow\\Config]\nMark Color Set=yes\nShapes on Marks=x\n", MarkSet::Default,
       false},
      // Another program's section is not ours.
      {"[Software\\KerrowR4\\Config]\nMark Color Set=1\n", MarkSet::Default, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ini);
    Write(c.Ini);
    const MarkOptions o = Load();
    EXPECT_EQ(o.Set, c.Set);
    EXPECT_EQ(o.Shapes, c.Shapes);
  }
}

TEST_F(MarkOptionsTest, SavedBesideTheColoursWithoutLosingThem) {
  Write("[Software\\Kerrow\\Config]\nSet Nail Color Top=255\nShow Locator=0\n");
  auto store = platform::OpenIniSettings(Path());
  ASSERT_EQ(colour::SaveMarkOptions({MarkSet::ColourBlindSafe, false}, *store, kColorSettingsKey),
            "");
  const MarkOptions o = Load();
  EXPECT_EQ(o.Set, MarkSet::ColourBlindSafe);
  EXPECT_FALSE(o.Shapes);
  ColorSettings colors;
  EXPECT_TRUE(LoadColorSettings(colors, *store).empty());
  EXPECT_EQ(colors.NailColorTop, 255u);
  std::int32_t locator = 1;
  EXPECT_EQ(store->ReadInteger(kColorSettingsKey, "Show Locator", locator),
            platform::ReadResult::Ok);
  EXPECT_EQ(locator, 0);
}

TEST(ChangeMarkSet, DefaultsFollowTheSetAndHandChosenColoursStay) {
  ColorSettings colors;
  colors.SelectTextColor = 0x123456;  // chosen by hand
  ChangeMarkSet(colors, MarkSet::Default, MarkSet::ColourBlindSafe);
  EXPECT_EQ(colors.SearchDeviceBodyColor,
            DefaultColors(MarkSet::ColourBlindSafe).SearchDeviceBodyColor);
  EXPECT_NE(colors.SearchDeviceBodyColor, ColorSettings{}.SearchDeviceBodyColor);
  EXPECT_EQ(colors.SelectTextColor, 0x123456u);
  EXPECT_EQ(colors.NailColorTop, ColorSettings{}.NailColorTop);
  ChangeMarkSet(colors, MarkSet::ColourBlindSafe, MarkSet::Default);
  EXPECT_EQ(colors.SearchDeviceBodyColor, ColorSettings{}.SearchDeviceBodyColor);
  EXPECT_EQ(colors.SelectTextColor, 0x123456u);
  // A found-part frame chosen by hand survives both ways.
  colors.SearchDeviceBodyColor = 0x00FF00;
  ChangeMarkSet(colors, MarkSet::Default, MarkSet::ColourBlindSafe);
  EXPECT_EQ(colors.SearchDeviceBodyColor, 0x00FF00u);
}

TEST(MarkTexts, BothLanguages) {
  EXPECT_EQ(MarkTextOf(0, MarkText::ColourBlindSafe), QStringLiteral("Colour-blind safe"));
  EXPECT_EQ(MarkTextOf(0, MarkText::ShapesOnMarks), QStringLiteral("Shapes on marks"));
  EXPECT_FALSE(MarkTextOf(1, MarkText::ColourBlindSafe).isEmpty());
  EXPECT_NE(MarkTextOf(1, MarkText::ShapesOnMarks), MarkTextOf(0, MarkText::ShapesOnMarks));
}

}  // namespace
}  // namespace kerrow
