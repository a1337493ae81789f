// Nothing lost when the colour panel's Ok cannot save: a read-only folder,
// a full disk, a failing flush, a refused rename and a folder that is gone
// each give an error text naming the settings file (the panel shows it), and
// the earlier settings file keeps every byte, its other sections and comments
// included; no temporary file is left. Tests run as root, whom permissions do
// not stop, so the failures are injected through platform::SetSaveFaultHook
// and every case asserts that the seam was reached.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "color_settings.h"
#include "save_faults.h"

namespace kerrow {
namespace {

using platform::SaveStage;
using namespace testsupport;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int FileCount(const std::string& folder) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++n;
  }
  return n;
}

// Written by an earlier Ok, with a comment and a section of another program
// that a save must carry over.
const char kEarlier[] =
    "; kept by hand\n"
    "[Other Program]\n"
    "Width=3\n"
    "\n"
    "[Software\\Kerrow\\Config]\n"
    "Set Nail Color Top=42\n"
    "Set Board Body Color Bottom=65280\n";

TEST(ColorSettingsNothingLost, EveryInjectedFailureKeepsTheEarlierFile) {
  for (const SaveFaultCase& c : kSaveFaults) {
    SCOPED_TRACE(c.situation);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/Kerrow.ini";
    std::ofstream(path, std::ios::binary) << kEarlier;
    auto store = platform::OpenIniSettings(path);

    ColorSettings changed;
    changed.NailColorTop = 7;
    changed.SelectTextColor = 8;
    std::string error;
    {
      InjectedSaveFault fault(c.stage);
      error = SaveColorSettings(changed, *store);
      ASSERT_EQ(fault.Failures(), 1);
    }
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.told), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), kEarlier);
    EXPECT_EQ(FileCount(folder), 1);

    // The next start loads the earlier colours.
    ColorSettings loaded;
    EXPECT_TRUE(LoadColorSettings(loaded, *store).empty());
    EXPECT_EQ(loaded.NailColorTop, 42u);
    EXPECT_EQ(loaded.BoardBodyColorBottom, 65280u);
    EXPECT_EQ(loaded.SelectTextColor, ColorSettings().SelectTextColor);
  }
}

TEST(ColorSettingsNothingLost, FolderThatIsGone) {
  // The settings folder's name is taken by a regular file: the save fails
  // for real and the file stays.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string notAFolder = dir.path().toStdString() + "/Kerrow";
  std::ofstream(notAFolder, std::ios::binary) << "a regular file";
  const std::string path = notAFolder + "/Kerrow.ini";
  auto store = platform::OpenIniSettings(path);
  const std::string error = SaveColorSettings(ColorSettings(), *store);
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(ReadAll(notAFolder), "a regular file");
  // Loading from there gives the defaults, without a message.
  ColorSettings loaded;
  loaded.NailColorTop = 1;
  EXPECT_TRUE(LoadColorSettings(loaded, *store).empty());
  EXPECT_EQ(loaded.NailColorTop, ColorSettings().NailColorTop);
}

TEST(ColorSettingsNothingLost, TheSaveAfterAFailureKeepsTheOtherSections) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.path().toStdString() + "/Kerrow.ini";
  std::ofstream(path, std::ios::binary) << kEarlier;
  auto store = platform::OpenIniSettings(path);
  ColorSettings changed;
  changed.NailColorTop = 7;
  {
    InjectedSaveFault fault(SaveStage::Write);
    EXPECT_FALSE(SaveColorSettings(changed, *store).empty());
    ASSERT_EQ(fault.Failures(), 1);
  }
  ASSERT_EQ(SaveColorSettings(changed, *store), "");
  const std::string saved = ReadAll(path);
  EXPECT_EQ(saved.rfind("; kept by hand\n[Other Program]\nWidth=3\n", 0), 0u) << saved;
  ColorSettings loaded;
  EXPECT_TRUE(LoadColorSettings(loaded, *store).empty());
  EXPECT_EQ(loaded.NailColorTop, 7u);
}

}  // namespace
}  // namespace kerrow
