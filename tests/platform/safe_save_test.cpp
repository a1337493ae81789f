#include "safe_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::size_t FileCount(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).size();
}

class SafeSaveTest : public ::testing::Test {
 protected:
  void TearDown() override { SetSaveFaultHook(nullptr); }
  QTemporaryDir dir_;
  std::string Path(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }
};

TEST_F(SafeSaveTest, WritesNewAndReplacesOld) {
  std::string path = Path("a.set");
  SaveResult r = SaveFileAtomically(path, "first");
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_TRUE(r.Error.empty());
  EXPECT_EQ(ReadAll(path), "first");
  r = SaveFileAtomically(path, std::string("second\0x", 8));
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(ReadAll(path), std::string("second\0x", 8));
  EXPECT_EQ(FileCount(dir_.path()), 1u);  // no temporary file left
}

TEST_F(SafeSaveTest, EmptyContent) {
  std::string path = Path("empty");
  ASSERT_TRUE(SaveFileAtomically(path, "").Ok);
  EXPECT_EQ(ReadAll(path), "");
}

TEST_F(SafeSaveTest, FaultAtEachStageKeepsEarlierFile) {
  struct Case {
    SaveStage stage;
    const char* words;
  };
  const Case cases[] = {
      {SaveStage::Open, "temporary"},
      {SaveStage::Write, "write"},
      {SaveStage::Flush, "flush"},
      {SaveStage::Rename, "replace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stage));
    std::string path = Path("b.con");
    SetSaveFaultHook(nullptr);
    ASSERT_TRUE(SaveFileAtomically(path, "earlier").Ok);
    std::vector<SaveStage> seen;
    SetSaveFaultHook([&](SaveStage s) {
      seen.push_back(s);
      return s == c.stage;
    });
    SaveResult r = SaveFileAtomically(path, "later");
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find(path), std::string::npos) << r.Error;
    EXPECT_NE(r.Error.find(c.words), std::string::npos) << r.Error;
    EXPECT_EQ(ReadAll(path), "earlier");
    EXPECT_EQ(FileCount(dir_.path()), 1u);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), c.stage);  // stages before it were consulted too, in order
    for (std::size_t i = 0; i < seen.size(); ++i)
      EXPECT_EQ(static_cast<int>(seen[i]), static_cast<int>(i));
  }
}

TEST_F(SafeSaveTest, FaultOnNewFileLeavesNothing) {
  std::string path = Path("new.set");
  SetSaveFaultHook([](SaveStage s) { return s == SaveStage::Rename; });
  EXPECT_FALSE(SaveFileAtomically(path, "x").Ok);
  EXPECT_EQ(FileCount(dir_.path()), 0u);
}

TEST_F(SafeSaveTest, PathUnderARegularFileFailsCleanly) {
  std::string file = Path("plain");
  ASSERT_TRUE(SaveFileAtomically(file, "data").Ok);
  std::string path = file + "/inner.set";
  SaveResult r = SaveFileAtomically(path, "x");
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Error.find(path), std::string::npos) << r.Error;
  EXPECT_EQ(ReadAll(file), "data");
  EXPECT_EQ(FileCount(dir_.path()), 1u);
}

TEST_F(SafeSaveTest, MissingFolderFails) {
  SaveResult r = SaveFileAtomically(Path("no/such/folder/x.set"), "x");
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Error.find("x.set"), std::string::npos);
}

TEST_F(SafeSaveTest, TargetIsAFolderFails) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  SaveResult r = SaveFileAtomically(Path("sub"), "x");
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(QDir(dir_.path() + "/sub").exists());
  EXPECT_EQ(FileCount(dir_.path()), 0u);
}

}  // namespace
}  // namespace platform
