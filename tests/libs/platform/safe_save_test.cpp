#include "safe_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "file_bytes.h"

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

TEST_F(SafeSaveTest, ReplacingKeepsThePermissionsOfTheFile) {
  // The temporary file the new content is written to starts private; the
  // replaced file's permissions must carry over, and a new file gets what any
  // new file in that folder gets.
  const QString replaced = dir_.path() + "/kept.con";
  ASSERT_TRUE(SaveFileAtomically(replaced, "1").Ok);
  const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                  QFile::ReadOther | QFile::ReadUser | QFile::WriteUser;
  ASSERT_TRUE(QFile::setPermissions(replaced, mode));
  ASSERT_TRUE(SaveFileAtomically(replaced, "2").Ok);
  EXPECT_EQ(QFile::permissions(replaced), mode);

  QFile plain(dir_.path() + "/plain");
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  const QString fresh = dir_.path() + "/fresh.con";
  ASSERT_TRUE(SaveFileAtomically(fresh, "3").Ok);
  EXPECT_EQ(QFile::permissions(fresh), QFile::permissions(plain.fileName()));
}

// A save through a link replaces the link's target, in the target's folder;
// the link's own folder was the one synced, leaving the new name of the
// file actually written unsynced.
TEST_F(SafeSaveTest, TheFolderSyncedIsTheFolderWritten) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("real"));
  ASSERT_TRUE(QDir(dir_.path()).mkdir("links"));
  const QString target = dir_.path() + "/real/a.set";
  const QString link = dir_.path() + "/links/a.set";
  ASSERT_TRUE(QFile::link(target, link));
  QStringList synced;
  SetFolderSyncHook([&synced](const QString& folder) { synced << folder; });
  const SaveResult r = SaveFileAtomically(link, "through the link");
  SetFolderSyncHook(nullptr);
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(ReadAll(target.toStdString()), "through the link");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(synced.join('\n').toStdString(), QFileInfo(target).absolutePath().toStdString());
}

TEST_F(SafeSaveTest, NonAsciiPathsSaveAndReadBack) {
  struct Case {
    const char* name;  // UTF-8
  };
  const Case cases[] = {{"Prüfplatz.set"}, {"測試 板.con"}, {"naïve café.ini"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir_.path() + "/" + QString::fromUtf8(c.name);
    // The plain-string form is UTF-8, as the programs hand paths around.
    ASSERT_TRUE(SaveFileAtomically(path.toStdString(), "utf-8 path").Ok);
    EXPECT_TRUE(QFile::exists(path));
    std::string bytes, error;
    ASSERT_EQ(ReadFileBytes(path, bytes, error), FileReadResult::Ok) << error;
    EXPECT_EQ(bytes, "utf-8 path");
    ASSERT_TRUE(SaveFileAtomically(path, "qstring path").Ok);
    ASSERT_EQ(ReadFileBytes(path.toStdString(), bytes, error), FileReadResult::Ok) << error;
    EXPECT_EQ(bytes, "qstring path");
  }
  EXPECT_EQ(FileCount(dir_.path()), std::size(cases));
}

}  // namespace
}  // namespace platform
