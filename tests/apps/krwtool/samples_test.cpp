// The checked-in sample board and its initial-state file, and the generator
// that made them.
#include <gtest/gtest.h>

#include <string>

#include "board_fixtures.h"
#include "board_generator.h"
#include "initial_state.h"
#include "krw_codec.h"
#include "repair_resolver.h"
#include "run_tool.h"
#include "section_readers.h"
#include "test_paths.h"

namespace kerrow {
namespace {

const std::string kDemo = SamplesDir() + "/demo.krw";

TEST(DemoBoard, PassesCheck) {
  const test::ToolRun run = test::RunTool(KRWTOOL_PATH, {"check", kDemo});
  EXPECT_EQ(run.Exit, 0) << run.Out << run.Err;
}

TEST(DemoBoard, HasWhatTheDemoNeeds) {
  BoardData board;
  ViewState view;
  ReadBoardSections(kDemo, board, view);
  EXPECT_GE(board.PartLast + 1, 24);
  EXPECT_GT(board.OutlineCount, 4);
  int top = 0, bottom = 0;
  for (int i = 0; i <= board.PartLast; ++i) (board.Parts[i].Side == "(T)" ? top : bottom)++;
  EXPECT_GT(top, 0);
  EXPECT_GT(bottom, 0);
  bool u1Pin10 = false, gnd = false, vcc = false;
  for (int i = 0; i < board.PinCount; ++i) {
    const PinRecord& pin = board.Pins[i];
    u1Pin10 |= pin.PartName == "U1" && pin.PinNumber == 10;
    gnd |= pin.NetName == "GND";
    vcc |= pin.NetName == "VCC";
  }
  EXPECT_TRUE(u1Pin10);
  EXPECT_TRUE(gnd);
  EXPECT_TRUE(vcc);
  bool nail12OnGnd = false, topNail = false, bottomNail = false;
  for (int i = 0; i < board.NailCount; ++i) {
    const NailRecord& nail = board.Nails[i];
    nail12OnGnd |= nail.NailNumber == 12 && nail.NetName == "GND";
    topNail |= nail.Side == "(T)";
    bottomNail |= nail.Side == "(B)";
  }
  EXPECT_TRUE(nail12OnGnd);
  EXPECT_TRUE(topNail);
  EXPECT_TRUE(bottomNail);
  EXPECT_EQ(board.Dropped.Total(), 0);
}

// The sample failure report names every kind of element on the demo board,
// and only its last three lines name nothing there.
TEST(DemoBoard, RepairReportResolves) {
  BoardData board;
  ViewState view;
  ReadBoardSections(kDemo, board, view);
  const repair::BoardIndex index(board);
  repair::RepairReport report;
  ASSERT_TRUE(repair::ReadRepairReport(SamplesDir() + "/demo-repair.txt", report).Ok());
  repair::ResolveReport(index, report);
  ASSERT_GE(report.Items.size(), 4u);
  bool kinds[4] = {};
  std::vector<std::string> notOnBoard;
  for (const repair::RepairItem& item : report.Items) {
    for (const repair::RepairElement& e : item.Elements) kinds[static_cast<int>(e.Kind)] = true;
    if (item.NotOnBoard()) notOnBoard.push_back(std::string(item.Token(0)));
  }
  for (const bool kind : kinds) EXPECT_TRUE(kind);
  EXPECT_EQ(notOnBoard, (std::vector<std::string>{"Q7", "R45", "TP104"}));
}

TEST(DemoBoard, InitialStateFileReadsCleanly) {
  ViewState view;
  const InitialStateResult result = ReadInitialState(InitialStatePath(kDemo), view);
  EXPECT_TRUE(result.Existed);
  EXPECT_TRUE(result.Messages.empty());
  EXPECT_EQ(test::ReadAll(SamplesDir() + "/demo.set"), FormatInitialState(view));
}

#ifdef KRWGEN_PATH
TEST(DemoBoard, IsWhatTheGeneratorMakes) {
  test::TempDir dir;
  const test::ToolRun run =
      test::RunTool(KRWGEN_PATH, {"--seed", "7", "--title", "demo board", "--set",
                                  dir.File("demo.set"), dir.File("demo.krw")});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(test::ReadAll(dir.File("demo.krw")), test::ReadAll(kDemo));
  EXPECT_EQ(test::ReadAll(dir.File("demo.set")), test::ReadAll(SamplesDir() + "/demo.set"));
}

TEST(Krwgen, PlainAndScrambledOutputsMatch) {
  test::TempDir dir;
  ASSERT_EQ(
      test::RunTool(KRWGEN_PATH, {"--parts", "30", "--seed", "3", "--plain", dir.File("b.txt")})
          .Exit,
      0);
  ASSERT_EQ(test::RunTool(KRWGEN_PATH, {"--parts", "30", "--seed", "3", dir.File("b.krw")}).Exit,
            0);
  EXPECT_EQ(DecodeBoardText(test::ReadAll(dir.File("b.krw"))), test::ReadAll(dir.File("b.txt")));
  const test::ToolRun bad = test::RunTool(KRWGEN_PATH, {"--parts", "many", dir.File("c.krw")});
  EXPECT_EQ(bad.Exit, 2);
  EXPECT_FALSE(bad.Err.empty());
}
#endif

TEST(BoardGenerator, FullCapacityBoardFillsEveryTableExactly) {
  const std::string plain = boardgen::GeneratePlainBoard(boardgen::FullCapacityOptions());
  std::string stored;
  ASSERT_TRUE(EncodeBoardText(plain, stored));
  BoardData board;
  ViewState view;
  ReadBoardSectionsFromBytes(stored, board, view);
  EXPECT_EQ(board.OutlineCount, kOutlineCapacity);
  EXPECT_EQ(board.NailCount, kNailCapacity);
  EXPECT_EQ(board.PartLast, kPartCapacity - 1);
  EXPECT_EQ(board.PinCount, kPinCapacity);
  EXPECT_EQ(board.Dropped.Total(), 0);
  // Pins follow their part header in pin-number order.
  for (int i = 1; i < board.PinCount; ++i) {
    if (board.Pins[i].PartName == board.Pins[i - 1].PartName) {
      ASSERT_EQ(board.Pins[i].PinNumber, board.Pins[i - 1].PinNumber + 1) << i;
    } else {
      ASSERT_EQ(board.Pins[i].PinNumber, 1) << i;
    }
  }
}

TEST(BoardGenerator, SameSeedSameBoardOtherSeedOtherBoard) {
  boardgen::Options a;
  a.Seed = 11;
  boardgen::Options b = a;
  b.Seed = 12;
  EXPECT_EQ(boardgen::GeneratePlainBoard(a), boardgen::GeneratePlainBoard(a));
  EXPECT_NE(boardgen::GeneratePlainBoard(a), boardgen::GeneratePlainBoard(b));
}

TEST(BoardGenerator, CountsAsAsked) {
  struct Case {
    int parts, pins, nails, outline;
  } cases[] = {{1, 1, 1, 5}, {5, 3, 0, 6}, {3, 40, 20, 9}, {0, 0, 0, 5}, {200, 1000, 300, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.parts) + " parts, " + std::to_string(c.pins) + " pins");
    boardgen::Options options;
    options.Parts = c.parts;
    options.Pins = c.pins;
    options.Nails = c.nails;
    options.OutlinePoints = c.outline;
    std::string stored;
    ASSERT_TRUE(EncodeBoardText(boardgen::GeneratePlainBoard(options), stored));
    BoardData board;
    ViewState view;
    ReadBoardSectionsFromBytes(stored, board, view);
    EXPECT_EQ(board.PartLast + 1, c.parts);
    if (c.pins > 0) {
      EXPECT_EQ(board.PinCount, std::max(c.pins, c.parts));  // one per part at least
    }
    if (c.nails > 0) {
      EXPECT_EQ(board.NailCount, c.nails);
    }
    EXPECT_EQ(board.OutlineCount, c.outline);
  }
}

}  // namespace
}  // namespace kerrow
