// The progress file in a folder that others share: what else stands at its
// name is never written, two windows on the same report and board keep each
// other's marks, and records that make way for newer ones are told.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "repair_progress_fixture.h"
#include "save_faults.h"

namespace kerrow::repair {
namespace {

using namespace testsupport;

class SharedProgress : public test::ProgressFixture {
 protected:
  std::string progress_ = report_ + ".krwdone";
};

// A link at the progress file's name made the save replace the link's
// target (any file the user may write) and report success.
TEST_F(SharedProgress, WhatElseStandsAtTheNameIsLeftAlone) {
  const std::string target = dir_.Write("notes.txt", "my own notes\n");
  const std::string progressTarget = dir_.Write("elsewhere.krwdone", "Kerrow repair progress\n");
  const struct {
    const char* situation;
    std::function<void()> make;
    std::function<void()> unchanged;
  } cases[] = {
      {"a link to another file", [&] { std::filesystem::create_symlink(target, progress_); },
       [&] {
         EXPECT_TRUE(std::filesystem::is_symlink(progress_));
         EXPECT_EQ(test::ReadAll(target), "my own notes\n");
       }},
      {"a link to a progress file elsewhere",
       [&] { std::filesystem::create_symlink(progressTarget, progress_); },
       [&] {
         EXPECT_TRUE(std::filesystem::is_symlink(progress_));
         EXPECT_EQ(test::ReadAll(progressTarget), "Kerrow repair progress\n");
       }},
      {"a link to nothing",
       [&] { std::filesystem::create_symlink(dir_.File("gone.txt"), progress_); },
       [&] {
         EXPECT_TRUE(std::filesystem::is_symlink(progress_));
         EXPECT_FALSE(std::filesystem::exists(dir_.File("gone.txt")));
       }},
      {"a file of someone else's", [&] { dir_.Write("report.txt.krwdone", "results 1 2 3\n"); },
       [&] { EXPECT_EQ(test::ReadAll(progress_), "results 1 2 3\n"); }},
      {"an empty file", [&] { dir_.Write("report.txt.krwdone", ""); },
       [&] { EXPECT_EQ(test::ReadAll(progress_), ""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    std::filesystem::remove(progress_);
    c.make();
    RepairList list = LoadList();
    const std::string told = list.SetDone(0, true);
    EXPECT_NE(told.find(progress_), std::string::npos) << told;
    // Told once; the list keeps working and keeps its marks.
    EXPECT_EQ(list.SetDone(1, true), "");
    EXPECT_EQ(Marks(list), (std::vector<bool>{true, true, false, false}));
    c.unchanged();
  }
  // A progress file of its own (the header first) is written as before,
  // with Windows line ends too.
  std::filesystem::remove(progress_);
  dir_.Write("report.txt.krwdone", "Kerrow repair progress\r\n");
  EXPECT_EQ(LoadList().SetDone(2, true), "");
  EXPECT_EQ(Marks(LoadList()), (std::vector<bool>{false, false, true, false}));
}

// Each window saved the whole record from its own memory: the second
// window's save removed the first one's marks.
TEST_F(SharedProgress, TwoWindowsKeepEachOthersMarks) {
  RepairList first = LoadList();
  RepairList second = LoadList();
  EXPECT_EQ(first.SetDone(0, true), "");
  EXPECT_EQ(second.SetDone(1, true), "");
  EXPECT_EQ(first.SetDone(2, true), "");
  EXPECT_EQ(Marks(LoadList()), (std::vector<bool>{true, true, true, false}));
  // Taking a mark back removes that one alone.
  EXPECT_EQ(second.SetDone(1, false), "");
  EXPECT_EQ(Marks(LoadList()), (std::vector<bool>{true, false, true, false}));
  // Another board's record in the same file is not touched.
  RepairList other = LoadList("/boards/b.krw");
  EXPECT_EQ(other.SetDone(3, true), "");
  EXPECT_EQ(first.SetDone(0, false), "");
  EXPECT_EQ(Marks(LoadList()), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(Marks(LoadList("/boards/b.krw")), (std::vector<bool>{false, false, false, true}));
}

// Beyond its record limit the file dropped the oldest records silently.
TEST_F(SharedProgress, OldRecordsLeftOutAreToldOnce) {
  std::string earlier = "Kerrow repair progress\n";
  for (int k = 0; k < kKeptRecords; ++k)
    earlier += "report d" + std::to_string(k) + " /boards/old.krw\ndone 4\n";
  earlier += "report empty /boards/old.krw\n";  // nothing done: nothing lost
  dir_.Write("report.txt.krwdone", earlier);
  RepairList a = LoadList();
  // Room for one more with the empty record left out: nothing to tell.
  EXPECT_EQ(a.SetDone(0, true), "");
  EXPECT_EQ(a.TakeDroppedRecords(), 0);
  const std::string full = test::ReadAll(progress_);

  RepairList b = LoadList("/boards/b.krw");
  EXPECT_EQ(b.SetDone(1, true), "");
  EXPECT_EQ(b.TakeDroppedRecords(), 1);
  EXPECT_EQ(b.TakeDroppedRecords(), 0);
  // Told once for the list, however many saves leave records out.
  dir_.Write("report.txt.krwdone", full);
  EXPECT_EQ(b.SetDone(2, true), "");
  EXPECT_EQ(b.TakeDroppedRecords(), 0);

  // The newest records stay, the oldest went.
  const std::string now = test::ReadAll(progress_);
  const std::string digest = a.Report().Digest;
  EXPECT_EQ(ParseProgress(now, {digest, "/boards/a.krw"}), std::vector<std::int32_t>{2});
  EXPECT_EQ(ParseProgress(now, {digest, "/boards/b.krw"}), std::vector<std::int32_t>{5});
  EXPECT_EQ(ParseProgress(now, {"d0", "/boards/old.krw"}), std::vector<std::int32_t>{4});
  EXPECT_EQ(ParseProgress(now, {"d29", "/boards/old.krw"}), std::vector<std::int32_t>{4});
  EXPECT_TRUE(ParseProgress(now, {"d30", "/boards/old.krw"}).empty());
}

}  // namespace
}  // namespace kerrow::repair
