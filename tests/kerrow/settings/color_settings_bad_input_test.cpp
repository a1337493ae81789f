// The bad-input table of the colour settings load (the INI file standing in
// for the registry): a missing file, a folder, an empty file, a binary file,
// files of the other formats, a truncated file, a line of 10 000 characters,
// zero bytes, values of 2 000 000 000 and beyond 32 bits, names far over
// their lengths. None may crash; every colour is either a stored 32-bit value
// or its default; a value that is not a 32-bit integer gives one message
// naming it; and a file that cannot be read is never overwritten by a save.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "color_settings.h"

namespace kerrow {
namespace {

const char kSection[] = "[Software\\Kerrow\\Config]\n";

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(engine() & 0xFF);
  return bytes;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct BadSettings {
  const char* name;
  // Makes the settings file (or what stands at its path); returns the path.
  std::function<std::string(const std::string& folder)> make;
  std::function<void(const ColorSettings&, const std::vector<std::string>&)> expect;
};

std::string WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

void ExpectDefaults(const ColorSettings& c, const std::vector<std::string>& messages) {
  for (const ColorSettingInfo& info : ColorSettingInfos())
    EXPECT_EQ(c.*info.Field, info.Default) << info.ValueName;
  EXPECT_TRUE(messages.empty());
}

std::vector<BadSettings> Table() {
  return {
      {"missing file", [](const std::string& f) { return f + "/Kerrow.ini"; }, ExpectDefaults},
      {"folder",
       [](const std::string& f) {
         std::filesystem::create_directory(f + "/Kerrow.ini");
         return f + "/Kerrow.ini";
       },
       ExpectDefaults},
      {"empty file", [](const std::string& f) { return WriteFile(f + "/Kerrow.ini", ""); },
       ExpectDefaults},
      {"binary file",
       [](const std::string& f) { return WriteFile(f + "/Kerrow.ini", RandomBytes(16384, 5)); },
       ExpectDefaults},
      {"a .brd board file",
       [](const std::string& f) {
         return WriteFile(f + "/Kerrow.ini", "1043\nBRDOUT: 4 1000 800\n0 0\nNETS: 1\n1 GND\n");
       },
       ExpectDefaults},
      {"an initial-state file",
       [](const std::string& f) {
         return WriteFile(f + "/Kerrow.ini", "Top_fg=1\nMapLive_i=2\nRate_f=1.5\n");
       },
       ExpectDefaults},
      {"truncated in a value name",
       [](const std::string& f) {
         return WriteFile(f + "/Kerrow.ini", std::string(kSection) + "Set Nail Color Top=12\nSet Dev");
       },
       [](const ColorSettings& c, const std::vector<std::string>& m) {
         EXPECT_EQ(c.NailColorTop, 12u);
         EXPECT_EQ(c.DevicePinColorTop, ColorSettings().DevicePinColorTop);
         EXPECT_TRUE(m.empty());
       }},
      {"truncated after the equals sign",
       [](const std::string& f) {
         return WriteFile(f + "/Kerrow.ini", std::string(kSection) + "Set Nail Color Top=");
       },
       [](const ColorSettings& c, const std::vector<std::string>& m) {
         EXPECT_EQ(c.NailColorTop, ColorSettings().NailColorTop);
         ASSERT_EQ(m.size(), 1u);
         EXPECT_NE(m[0].find("Set Nail Color Top"), std::string::npos) << m[0];
       }},
      {"a line of 10 000 characters",
       [](const std::string& f) {
         return WriteFile(f + "/Kerrow.ini", std::string(kSection) + std::string(10000, 'z') +
                                                 "\nSet Select Text Color=" +
                                                 std::string(10000, '9') + "\nSet Nail Color Top=5\n");
       },
       [](const ColorSettings& c, const std::vector<std::string>& m) {
         EXPECT_EQ(c.NailColorTop, 5u);
         EXPECT_EQ(c.SelectTextColor, ColorSettings().SelectTextColor);
         EXPECT_EQ(m.size(), 1u);
       }},
      {"zero bytes",
       [](const std::string& f) {
         static const char bytes[] =
             "[Software\\Kerrow\\Config]\nSet Nail Color Top=1\0 2\nSet Board Body Color Top=3\n\0\0\n";
         return WriteFile(f + "/Kerrow.ini", std::string(bytes, sizeof bytes - 1));
       },
       [](const ColorSettings& c, const std::vector<std::string>& m) {
         EXPECT_EQ(c.NailColorTop, ColorSettings().NailColorTop);  // "1\0 2" is no integer
         EXPECT_EQ(c.BoardBodyColorTop, 3u);
         EXPECT_EQ(m.size(), 1u);
       }},
      {"values of 2 000 000 000 and beyond 32 bits",
       [](const std::string& f) {
         return WriteFile(f + "/Kerrow.ini", std::string(kSection) +
                                                 "Set Nail Color Top=2000000000\n"
                                                 "Set Device Pin Color Top=-1\n"
                                                 "Set Device Body Color Top=4294967296\n"
                                                 "Set Board Body Color Top=99999999999999999999\n");
       },
       [](const ColorSettings& c, const std::vector<std::string>& m) {
         EXPECT_EQ(c.NailColorTop, 2000000000u);
         EXPECT_EQ(c.DevicePinColorTop, 0xFFFFFFFFu);
         EXPECT_EQ(c.DeviceBodyColorTop, ColorSettings().DeviceBodyColorTop);
         EXPECT_EQ(c.BoardBodyColorTop, ColorSettings().BoardBodyColorTop);
         EXPECT_EQ(m.size(), 2u);
       }},
      {"names far over their lengths",
       [](const std::string& f) {
         return WriteFile(f + "/Kerrow.ini", "[" + std::string(5000, 'K') + "]\nSet Nail Color Top=1\n" +
                                                 kSection + std::string(5000, 'S') + "=2\n" +
                                                 "Set Nail Color Top" + std::string(3000, ' ') + "=9\n");
       },
       [](const ColorSettings& c, const std::vector<std::string>& m) {
         EXPECT_EQ(c.NailColorTop, 9u);  // blanks around a name do not count
         EXPECT_TRUE(m.empty());
       }},
  };
}

TEST(ColorSettingsBadInput, EveryCase) {
  for (const BadSettings& c : Table()) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = c.make(dir.path().toStdString());
    auto store = platform::OpenIniSettings(path);
    ColorSettings colors;
    colors.NailColorTop = 1234;  // a load sets every colour, whatever it held
    const std::vector<std::string> messages = LoadColorSettings(colors, *store);
    EXPECT_LE(messages.size(), static_cast<std::size_t>(kColorCount));
    c.expect(colors, messages);
  }
}

TEST(ColorSettingsBadInput, AFileThatCannotBeReadIsNeverOverwritten) {
  // A folder stands where the settings file should be: the load gives the
  // defaults and the save refuses with a message rather than replacing
  // what it could not read.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.path().toStdString() + "/Kerrow.ini";
  std::filesystem::create_directory(path);
  WriteFile(path + "/inside", "kept");
  auto store = platform::OpenIniSettings(path);
  const std::string error = SaveColorSettings(ColorSettings(), *store);
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(ReadAll(path + "/inside"), "kept");
}

}  // namespace
}  // namespace kerrow
