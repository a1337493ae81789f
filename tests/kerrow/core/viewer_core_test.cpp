// Kerrow's viewer core on its own, as krwtool runs it: no window, and seams
// and hooks left empty unless a test fills them.
#include "viewer_core.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <cstdlib>
#include <functional>
#include <vector>

#include "canvas/qimage_canvas.h"
#include "repair_board.h"
#include "repair_list.h"

namespace kerrow {
namespace {

QString Sample(const char* name) {
  const char* dir = std::getenv("KERROW_SAMPLES");
  return QDir(dir ? dir : "samples").filePath(name);
}

class ViewerCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core.State().Canvas = &canvas;
    core.Seams().Message = [this](const QString& text) { told.push_back(text); };
  }
  ViewerCore core;
  platform::QImageCanvas canvas{640, 400};
  std::vector<QString> told;
};

// Every command must run on a core whose window gave it no hooks and no
// input box (krwtool's case): a missing hook is skipped, a missing input box
// answers Cancel, and the map slots name a window that is never shown.
TEST_F(ViewerCoreTest, EveryCommandRunsWithoutAWindow) {
  ASSERT_TRUE(core.OpenBoardFile(Sample("demo.krw")));
  const std::vector<std::function<void(ViewerCore&)>> commands = {
      &ViewerCore::RotateLeft,
      &ViewerCore::RotateRight,
      &ViewerCore::Mirror,
      &ViewerCore::Flip,
      &ViewerCore::Top,
      &ViewerCore::Bottom,
      &ViewerCore::Fit,
      &ViewerCore::ZoomIn,
      &ViewerCore::ZoomOut,
      &ViewerCore::MoveUp,
      &ViewerCore::MoveDown,
      &ViewerCore::MoveLeft,
      &ViewerCore::MoveRight,
      &ViewerCore::ShowPinMap,
      &ViewerCore::ShowNailMap,
      &ViewerCore::ShowPinNailMap,
      &ViewerCore::TogglePartNames,
      &ViewerCore::ToggleNailNumbers,
      &ViewerCore::ClearSelect,
      &ViewerCore::ClearInformation,
      &ViewerCore::Activate,
      &ViewerCore::FindNailByNailNumber,
      &ViewerCore::FindNailByNetName,
      &ViewerCore::FindPart,
      &ViewerCore::FindPin,
      &ViewerCore::Open,
      &ViewerCore::ProposeProbesChanged,
  };
  for (const auto& command : commands) command(core);
  EXPECT_TRUE(core.State().View.BoardShown);
  // The finds were cancelled: no key was stored.
  EXPECT_TRUE(core.State().Search.PartSearchText.empty());
  EXPECT_TRUE(told.empty());
  // Slots filled by the map items name the core's own hidden window.
  EXPECT_EQ(core.State().MapKindWindows[2], core.Window());
  core.Close();
  EXPECT_FALSE(core.State().View.BoardShown);
}

// A path that cannot be opened is told, and the board on show stays.
TEST_F(ViewerCoreTest, ARefusedPathLeavesTheBoardOnShow) {
  ASSERT_TRUE(core.OpenBoardFile(Sample("demo.krw")));
  const std::int32_t pins = core.State().Board.PinCount;
  EXPECT_FALSE(core.OpenBoardFile(Sample("no-such-board.krw")));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].contains("does not exist")) << told[0].toStdString();
  EXPECT_EQ(core.OpenFileName(), Sample("demo.krw"));
  EXPECT_EQ(core.State().Board.PinCount, pins);
}

// Find Net's search: the entries are kept for the caption, each net marked
// in its entry; a mode that is neither marks nothing.
TEST_F(ViewerCoreTest, FindNetMarksByEntryAndOnlyInItsModes) {
  ASSERT_TRUE(core.OpenBoardFile(Sample("demo.krw")));
  EXPECT_EQ(core.FindNet(-1, {"GND", "", ""}), 0);
  EXPECT_EQ(core.State().Search.NetMarkCount, 0);
  EXPECT_EQ(core.FindNet(kTextFindNetByNetName, {" gnd ", "", "VCC"}), 0);
  EXPECT_EQ(core.LastEntries[0], "gnd");
  EXPECT_EQ(core.LastEntries[2], "VCC");
  bool first = false, third = false, second = false;
  for (int i = 0; i < core.State().Search.NetMarkCount; ++i) {
    const std::int32_t entry = core.State().Search.NetMarkList[static_cast<size_t>(i)].Entry;
    first |= entry == 0;
    second |= entry == 1;
    third |= entry == 2;
  }
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(third);
  EXPECT_TRUE(core.State().Checks.ShowPinNailMapItem);
}

// An item of a repair list that names nothing on the board: its status is
// told, the board fitted, and nothing to point at.
TEST_F(ViewerCoreTest, ARepairItemNotOnTheBoardFitsTheBoard) {
  ASSERT_TRUE(core.OpenBoardFile(Sample("demo.krw")));
  ViewerCore::RepairAdapter& board = core.RepairBoard();
  repair::RepairList list;
  ASSERT_TRUE(
      list.Load(Sample("demo-repair.txt").toStdString(), board.BoardFile(), board.Index()).Ok());
  int missing = -1;
  for (int i = 0; i < list.Size() && missing < 0; ++i)
    if (list.Item(i).NotOnBoard()) missing = i;
  ASSERT_GE(missing, 0);
  core.ZoomIn();
  const QString status = repair::ItemStatusText(list, missing, "%1: not here", "missing %1");
  EXPECT_TRUE(status.endsWith(": not here")) << status.toStdString();
  EXPECT_FALSE(board.ShowItem(list.Item(missing), status));
  EXPECT_EQ(core.State().View.Rate_f, 1.0f);
  EXPECT_EQ(core.State().StatusPanels[2], status);
}

}  // namespace
}  // namespace kerrow
