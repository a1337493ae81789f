#include "settings_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "safe_save.h"

namespace platform {
namespace {

const std::string kKey = "Software\\Kerrow\\Config";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteRaw(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { SetSaveFaultHook(nullptr); }
  QTemporaryDir dir_;
  std::string path_ = (dir_.path() + "/sub/Kerrow.ini").toStdString();
};

TEST_F(SettingsStoreTest, MissingFileReadsMissing) {
  auto store = OpenIniSettings(path_);
  std::int32_t v = 7;
  EXPECT_EQ(store->ReadInteger(kKey, "Top_fg", v), ReadResult::Missing);
  EXPECT_EQ(v, 7);
}

TEST_F(SettingsStoreTest, WriteThenRead) {
  auto store = OpenIniSettings(path_);
  std::string error;
  ASSERT_TRUE(
      store->WriteIntegers(kKey, {{"NailColor", 0x00FFFF}, {"Neg", -5}, {"Max", INT32_MAX}}, error))
      << error;
  auto again = OpenIniSettings(path_);
  struct Case {
    const char* name;
    std::int32_t value;
  };
  const Case cases[] = {
      {"NailColor", 0x00FFFF}, {"Neg", -5}, {"Max", INT32_MAX}, {"nailcolor", 0x00FFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t v = 0;
    EXPECT_EQ(again->ReadInteger(kKey, c.name, v), ReadResult::Ok);
    EXPECT_EQ(v, c.value);
  }
  std::int32_t v = 0;
  EXPECT_EQ(again->ReadInteger("Software\\Other", "NailColor", v), ReadResult::Missing);
  EXPECT_EQ(ReadAll(path_),
            "[Software\\Kerrow\\Config]\nNailColor=65535\nNeg=-5\nMax=2147483647\n");
}

TEST_F(SettingsStoreTest, UpdateKeepsOtherContent) {
  auto store = OpenIniSettings(path_);
  std::string error;
  ASSERT_TRUE(store->WriteIntegers(kKey, {{"A", 1}, {"B", 2}}, error));
  ASSERT_TRUE(store->WriteIntegers("Software\\Other", {{"A", 9}}, error));
  ASSERT_TRUE(store->WriteIntegers(kKey, {{"b", 3}, {"C", 4}}, error));
  EXPECT_EQ(ReadAll(path_),
            "[Software\\Kerrow\\Config]\nA=1\nb=3\nC=4\n\n[Software\\Other]\nA=9\n");
}

TEST_F(SettingsStoreTest, StoredTextsThatAreNotIntegers) {
  auto store = OpenIniSettings(path_);
  std::string error;
  ASSERT_TRUE(store->WriteIntegers(kKey, {{"X", 0}}, error));
  WriteRaw(path_,
           "; comment\r\n[Software\\Kerrow\\Config]\r\nGood = 12 \r\nText=abc\r\nBig=4294967296\r\n"
           "Empty=\r\nFloat=1.5\r\n");
  struct Case {
    const char* name;
    ReadResult result;
    std::int32_t value;
  };
  const Case cases[] = {
      {"Good", ReadResult::Ok, 12},          {"Text", ReadResult::NotInteger, -1},
      {"Big", ReadResult::NotInteger, -1},   {"Empty", ReadResult::NotInteger, -1},
      {"Float", ReadResult::NotInteger, -1}, {"None", ReadResult::Missing, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t v = -1;
    EXPECT_EQ(store->ReadInteger(kKey, c.name, v), c.result);
    EXPECT_EQ(v, c.value);
  }
}

// The batch read answers each name as ReadInteger does, from the file as it
// is at the call: nothing is kept from an earlier read.
TEST_F(SettingsStoreTest, BatchReadAnswersLikeSingleReads) {
  ASSERT_TRUE(QDir().mkpath(dir_.path() + "/sub"));
  auto store = OpenIniSettings(path_);
  std::vector<IntegerRead> reads = {{"Good", -1}, {"good", -1},  {"Text", -1},
                                    {"None", -1}, {"Twice", -1}, {"Elsewhere", -1}};
  store->ReadIntegers(kKey, reads);
  for (const IntegerRead& r : reads) {
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(r.Result, ReadResult::Missing);
    EXPECT_EQ(r.Value, -1);
  }

  WriteRaw(path_,
           "[Software\\Other]\nElsewhere=3\n[Software\\Kerrow\\Config]\nGood=12\nText=abc\n"
           "Twice=1\nTwice=2\n");
  store->ReadIntegers(kKey, reads);
  struct Case {
    ReadResult result;
    std::int32_t value;
  };
  const Case cases[] = {{ReadResult::Ok, 12},         {ReadResult::Ok, 12},
                        {ReadResult::NotInteger, -1}, {ReadResult::Missing, -1},
                        {ReadResult::Ok, 1},          {ReadResult::Missing, -1}};
  ASSERT_EQ(reads.size(), std::size(cases));
  for (std::size_t i = 0; i < reads.size(); ++i) {
    SCOPED_TRACE(reads[i].Name);
    EXPECT_EQ(reads[i].Result, cases[i].result);
    EXPECT_EQ(reads[i].Value, cases[i].value);
    std::int32_t single = -1;
    EXPECT_EQ(store->ReadInteger(kKey, reads[i].Name, single), cases[i].result);
    EXPECT_EQ(single, cases[i].value);
  }
}

TEST_F(SettingsStoreTest, FailedSaveLeavesEarlierFile) {
  auto store = OpenIniSettings(path_);
  std::string error;
  ASSERT_TRUE(store->WriteIntegers(kKey, {{"A", 1}, {"B", 2}}, error));
  std::string before = ReadAll(path_);
  SetSaveFaultHook([](SaveStage s) { return s == SaveStage::Write; });
  EXPECT_FALSE(store->WriteIntegers(kKey, {{"A", 5}, {"B", 6}}, error));
  EXPECT_NE(error.find(path_), std::string::npos) << error;
  EXPECT_EQ(ReadAll(path_), before);
  SetSaveFaultHook(nullptr);
  std::int32_t v = 0;
  EXPECT_EQ(store->ReadInteger(kKey, "A", v), ReadResult::Ok);
  EXPECT_EQ(v, 1);
}

TEST_F(SettingsStoreTest, UnwritableLocationFails) {
  std::string file = (dir_.path() + "/file").toStdString();
  WriteRaw(file, "x");
  auto store = OpenIniSettings(file + "/Kerrow.ini");
  std::string error;
  EXPECT_FALSE(store->WriteIntegers(kKey, {{"A", 1}}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadAll(file), "x");
}

TEST_F(SettingsStoreTest, UserSettingsLiveInTheConfigFolder) {
  auto store = OpenUserSettings();
  std::string error;
  ASSERT_TRUE(store->WriteIntegers(kKey, {{"A", 11}}, error)) << error;
  std::string expected = (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          "/Kerrow/Kerrow.ini")
                             .toStdString();
  EXPECT_NE(ReadAll(expected).find("A=11"), std::string::npos);
  std::int32_t v = 0;
  EXPECT_EQ(OpenUserSettings()->ReadInteger(kKey, "A", v), ReadResult::Ok);
  EXPECT_EQ(v, 11);
}

// The registry store (QSettings) run on QSettings' INI format in a file.
class QSettingsStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  std::string path_ = (dir_.path() + "/Kerrow.ini").toStdString();
};

TEST_F(QSettingsStoreTest, WriteThenRead) {
  auto store = OpenQSettingsIniFile(path_);
  std::int32_t v = 7;
  EXPECT_EQ(store->ReadInteger(kKey, "Set Nail Color Top", v), ReadResult::Missing);
  EXPECT_EQ(v, 7);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path_)));  // reading creates nothing

  std::string error;
  ASSERT_TRUE(store->WriteIntegers(
      kKey, {{"Set Nail Color Top", 0x00FFFF}, {"Neg", -5}, {"Max", INT32_MAX}}, error))
      << error;
  auto again = OpenQSettingsIniFile(path_);
  std::vector<IntegerRead> reads = {
      {"Set Nail Color Top", -1}, {"Neg", -1}, {"Max", -1}, {"Other", -1}};
  again->ReadIntegers(kKey, reads);
  const ReadResult results[] = {ReadResult::Ok, ReadResult::Ok, ReadResult::Ok,
                                ReadResult::Missing};
  const std::int32_t values[] = {0x00FFFF, -5, INT32_MAX, -1};
  for (std::size_t i = 0; i < reads.size(); ++i) {
    SCOPED_TRACE(reads[i].Name);
    EXPECT_EQ(reads[i].Result, results[i]);
    EXPECT_EQ(reads[i].Value, values[i]);
  }
  EXPECT_EQ(again->ReadInteger("Software\\Other", "Neg", v), ReadResult::Missing);
  // The key's parts are nested groups, as the registry's subkeys are.
  QSettings raw(QString::fromStdString(path_), QSettings::IniFormat);
  EXPECT_EQ(raw.value("Software/Kerrow/Config/Neg").toString(), "-5");
}

TEST_F(QSettingsStoreTest, StoredValuesThatAreNotIntegers) {
  {
    QSettings raw(QString::fromStdString(path_), QSettings::IniFormat);
    raw.beginGroup("Software/Kerrow/Config");
    raw.setValue("Good", "12");
    raw.setValue("Text", "abc");
    raw.setValue("Float", 1.5);
    raw.setValue("Big", qint64{4294967296});
    raw.setValue("List", QStringList{"1", "2"});
    raw.setValue("Empty", "");
  }
  struct Case {
    const char* name;
    ReadResult result;
    std::int32_t value;
  };
  const Case cases[] = {
      {"Good", ReadResult::Ok, 12},          {"Text", ReadResult::NotInteger, -1},
      {"Float", ReadResult::NotInteger, -1}, {"Big", ReadResult::NotInteger, -1},
      {"List", ReadResult::NotInteger, -1},  {"Empty", ReadResult::NotInteger, -1},
      {"None", ReadResult::Missing, -1}};
  auto store = OpenQSettingsIniFile(path_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t v = -1;
    EXPECT_EQ(store->ReadInteger(kKey, c.name, v), c.result);
    EXPECT_EQ(v, c.value);
  }
}

TEST_F(QSettingsStoreTest, StoreThatCannotBeWritten) {
  const std::string file = (dir_.path() + "/file").toStdString();
  WriteRaw(file, "x");
  const std::string path = file + "/Kerrow.ini";
  auto store = OpenQSettingsIniFile(path);
  std::string error;
  EXPECT_FALSE(store->WriteIntegers(kKey, {{"A", 1}}, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(ReadAll(file), "x");
  std::int32_t v = -1;
  EXPECT_EQ(store->ReadInteger(kKey, "A", v), ReadResult::Missing);
}

}  // namespace
}  // namespace platform
