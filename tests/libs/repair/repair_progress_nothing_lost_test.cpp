// The done marks of a repair list: saved beside the report at each change,
// restored only for the same report content on the same board file, and
// nothing lost when a save fails (read-only folder, full disk, failing
// disk, refused rename). Tests run as root, whom folder permissions do not
// stop, so the failures are injected through the platform's save seam and
// each case asserts that the seam was reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "repair_progress_fixture.h"
#include "save_faults.h"

namespace kerrow::repair {
namespace {

using platform::SaveStage;
using namespace testsupport;

const char* const kReport = test::kProgressReport;

class RepairProgress : public test::ProgressFixture {};

TEST_F(RepairProgress, DoneSurvivesARestartBesideTheReport) {
  {
    RepairList list = LoadList();
    ASSERT_EQ(list.Size(), 4);
    EXPECT_EQ(list.SetDone(0, true), "");
    EXPECT_EQ(list.SetDone(3, true), "");
    EXPECT_EQ(list.SetDone(0, false), "");
    EXPECT_EQ(list.SetDone(2, true), "");
    EXPECT_EQ(list.ProgressPath(), report_ + ".krwdone");
  }
  // Saved at each change: nothing waits for the list to close.
  const RepairList again = LoadList();
  EXPECT_EQ(Marks(again), (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(again.DoneCount(), 2);
  EXPECT_EQ(test::ReadAll(report_), kReport);  // never written inside the report
  EXPECT_EQ(FilesIn(dir_.Path()), (std::vector<std::string>{"report.txt", "report.txt.krwdone"}));
}

TEST_F(RepairProgress, RestoredOnlyForTheSameContentAndBoard) {
  {
    RepairList list = LoadList("/boards/a.krw");
    list.SetDone(1, true);
  }
  {
    // The same report on another board starts afresh, and its own marks
    // do not destroy the first board's.
    RepairList other = LoadList("/boards/b.krw");
    EXPECT_EQ(other.DoneCount(), 0);
    other.SetDone(0, true);
  }
  EXPECT_EQ(Marks(LoadList("/boards/a.krw")), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(Marks(LoadList("/boards/b.krw")), (std::vector<bool>{true, false, false, false}));
  // The report changed at the same path: the ticks follow their lines'
  // texts, each board's its own (repair_progress_carry_test.cpp).
  dir_.Write("report.txt", std::string(kReport) + "# rerun\n");
  EXPECT_EQ(Marks(LoadList("/boards/a.krw")), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(Marks(LoadList("/boards/b.krw")), (std::vector<bool>{true, false, false, false}));
}

TEST_F(RepairProgress, PastedTextKeepsMarksWithoutAFile) {
  RepairList list;
  ASSERT_TRUE(list.LoadText(kReport, index_).Ok());
  EXPECT_EQ(list.SetDone(1, true), "");
  EXPECT_TRUE(list.Done(1));
  EXPECT_TRUE(list.ProgressPath().empty());
  EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{"report.txt"});
}

TEST_F(RepairProgress, AFailedSaveIsToldOnceAndLosesNothing) {
  for (const SaveFaultCase& c : kSaveFaults) {
    SCOPED_TRACE(c.situation);
    std::filesystem::remove(report_ + ".krwdone");
    RepairList list = LoadList();
    ASSERT_EQ(list.SetDone(0, true), "");
    const std::string earlier = test::ReadAll(list.ProgressPath());
    {
      InjectedSaveFault fault(c.stage);
      const std::string told = list.SetDone(1, true);
      ASSERT_TRUE(fault.Reached(c.stage));
      EXPECT_NE(told.find(list.ProgressPath()), std::string::npos) << told;
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
      // The list keeps working, and the user is not told again.
      EXPECT_EQ(list.SetDone(2, true), "");
      EXPECT_EQ(Marks(list), (std::vector<bool>{true, true, true, false}));
      EXPECT_EQ(list.DoneCount(), 3);
      // The earlier progress keeps every byte; no temporary file is left.
      EXPECT_EQ(test::ReadAll(list.ProgressPath()), earlier);
      EXPECT_EQ(FilesIn(dir_.Path()),
                (std::vector<std::string>{"report.txt", "report.txt.krwdone"}));
    }
    // Once saving works again the next change saves every mark.
    EXPECT_EQ(list.SetDone(3, true), "");
    EXPECT_EQ(Marks(LoadList()), (std::vector<bool>{true, true, true, true}));
  }
}

TEST_F(RepairProgress, AProgressFileThatCannotBeReadIsNotReplaced) {
  // A folder stands where the progress file goes: its records (whatever
  // they are) must not be overwritten; the save fails and says so once.
  const std::string progress = report_ + ".krwdone";
  std::filesystem::create_directory(progress);
  dir_.Write("report.txt.krwdone/keep", "x");
  RepairList list = LoadList();
  const std::string told = list.SetDone(0, true);
  EXPECT_NE(told.find(progress), std::string::npos) << told;
  EXPECT_TRUE(list.Done(0));
  EXPECT_EQ(list.SetDone(1, true), "");
  EXPECT_TRUE(std::filesystem::is_directory(progress));
  EXPECT_EQ(test::ReadAll(progress + "/keep"), "x");
}

TEST(RepairProgressFile, DamagedLinesAreSkippedAndOtherRecordsKept) {
  const ProgressKey key{"abc", "/b/one.krw"};
  const std::string earlier =
      "Kerrow repair progress\n"
      "report abc /b/one.krw\n"
      "done 3 x7 9 -2 99999999999 4\n"
      "report abc /b/two.krw\n"
      "done 5\n"
      "garbage line\n";
  EXPECT_EQ(ParseProgress(earlier, key), (std::vector<std::int32_t>{3, 4, 9}));
  const std::string written = FormatProgress(earlier, key, {1, 2});
  EXPECT_EQ(ParseProgress(written, key), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(ParseProgress(written, {"abc", "/b/two.krw"}), std::vector<std::int32_t>{5});
  // A board path with a line end cannot forge a record.
  const ProgressKey odd{"abc", "/b/x\nreport abc /b/two.krw"};
  const std::string forged = FormatProgress(written, odd, {8});
  EXPECT_EQ(ParseProgress(forged, odd), std::vector<std::int32_t>{8});
  EXPECT_EQ(ParseProgress(forged, {"abc", "/b/two.krw"}), std::vector<std::int32_t>{5});
}

}  // namespace
}  // namespace kerrow::repair
