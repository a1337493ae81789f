// Ticks when the report changes: they follow their lines' texts (the n-th
// line of a text keeps the n-th tick of it), what no line takes is counted,
// progress files without texts still load, and a pasted list keeps its
// progress in a folder of its own, by its content.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "repair_progress_fixture.h"
#include "save_faults.h"

namespace kerrow::repair {
namespace {

using namespace testsupport;

class CarriedProgress : public test::ProgressFixture {
 protected:
  RepairList Rewrite(const std::string& text, const std::string& board = "/boards/a.krw") {
    dir_.Write("report.txt", text);
    return LoadList(board);
  }
};

// Adding one line to the report dropped every tick: the progress was kept
// by the whole report's digest and line numbers only.
TEST_F(CarriedProgress, TicksFollowTheirLinesWhenTheReportChanges) {
  {
    RepairList first = Rewrite("OPEN U1.2\nR12 value low\nOPEN U1.2\nSHORT 12 7\n");
    first.SetDone(2, true);  // the second "OPEN U1.2"
    first.SetDone(3, true);
  }
  {
    // A line added at the top, lines moved.
    RepairList second =
        Rewrite("# rerun\nU1.1 open\nOPEN U1.2\nSHORT 12 7\nR12 value low\nOPEN U1.2\n");
    EXPECT_EQ(Marks(second), (std::vector<bool>{false, false, true, false, true}));
    EXPECT_EQ(second.TicksNotCarried(), 0);
    // Ticking more keeps the carried ticks: they were saved under this version.
    second.SetDone(0, true);
  }
  {
    RepairList again = LoadList();
    EXPECT_EQ(Marks(again), (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(again.TicksNotCarried(), 0);
  }
  {
    // The second "OPEN U1.2" and "SHORT 12 7" are gone: their ticks found no line.
    RepairList third = Rewrite("U1.1 open\nOPEN U1.2\nR12 value low\n");
    EXPECT_EQ(Marks(third), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(third.TicksNotCarried(), 2);
  }
  // Said once: the version now has a record of its own.
  EXPECT_EQ(LoadList().TicksNotCarried(), 0);
  // An earlier version loaded again gets its own ticks back, not carried ones.
  EXPECT_EQ(Marks(Rewrite("OPEN U1.2\nR12 value low\nOPEN U1.2\nSHORT 12 7\n")),
            (std::vector<bool>{false, false, true, true}));
  // Another board's list carries nothing of this board's.
  EXPECT_EQ(LoadList("/boards/b.krw").DoneCount(), 0);
}

TEST_F(CarriedProgress, OddBytesAndLongLinesAreCarriedToo) {
  const std::string longLine = "R12 " + std::string(300, 'x');
  const std::string big5 = "U1.2 \xB5\x75\xB8\xF4 a\\b";  // Big5 "短路" and a backslash
  {
    RepairList list = Rewrite(big5 + "\n" + longLine + "\nSHORT 12 7\n");
    list.SetDone(0, true);
    list.SetDone(1, true);
  }
  const std::string file = test::ReadAll(report_ + ".krwdone");
  EXPECT_NE(file.find("text 1 1 U1.2 \xB5\x75\xB8\xF4 a\\\\b\n"), std::string::npos) << file;
  // A long line is kept by its digest, not its 300 bytes.
  EXPECT_NE(file.find("hash 2 1 "), std::string::npos) << file;
  EXPECT_EQ(file.find(std::string(300, 'x')), std::string::npos);
  const RepairList moved = Rewrite("SHORT 12 7\n" + longLine + "\n" + big5 + "\n");
  EXPECT_EQ(Marks(moved), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(moved.TicksNotCarried(), 0);
}

TEST_F(CarriedProgress, OlderProgressFilesStillLoad) {
  // Written before done lines kept their texts.
  const std::string digest = LoadList().Report().Digest;
  dir_.Write("report.txt.krwdone",
             "Kerrow repair progress\nreport " + digest + " /boards/a.krw\ndone 2 5\n");
  EXPECT_EQ(Marks(LoadList()), (std::vector<bool>{true, false, true, false}));
  // Their ticks cannot follow a changed report: it says how many were left.
  const RepairList changed = Rewrite(std::string(test::kProgressReport) + "U1.1 open\n");
  EXPECT_EQ(changed.DoneCount(), 0);
  EXPECT_EQ(changed.TicksNotCarried(), 2);
}

TEST_F(CarriedProgress, APastedListKeepsItsProgressByItsContent) {
  const std::string folder = dir_.File("data/pasted");  // made when first needed
  const std::string text = "OPEN U1.2\nR12 value low\n";
  {
    RepairList list;
    ASSERT_TRUE(list.LoadText(text, "/boards/a.krw", index_, folder).Ok());
    EXPECT_EQ(list.ProgressPath(), folder + "/" + list.Report().Digest + ".krwdone");
    EXPECT_EQ(list.SetDone(1, true), "");
  }
  RepairList again;
  ASSERT_TRUE(again.LoadText(text, "/boards/a.krw", index_, folder).Ok());
  EXPECT_EQ(Marks(again), (std::vector<bool>{false, true}));
  RepairList other;
  ASSERT_TRUE(other.LoadText(text + "SHORT 12 7\n", "/boards/a.krw", index_, folder).Ok());
  EXPECT_EQ(other.DoneCount(), 0);
  EXPECT_EQ(FilesIn(folder).size(), 1u);
  EXPECT_EQ(FilesIn(dir_.Path()), (std::vector<std::string>{"data", "report.txt"}));
}

}  // namespace
}  // namespace kerrow::repair
