// Kerrow's viewer core on its own, as krwtool runs it: no window, and seams
// and hooks left empty unless a test fills them.
#include "viewer_core.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "canvas/qimage_canvas.h"
#include "odb_pack.h"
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
  canvas::QImageCanvas canvas{640, 400};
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

// The entries the dialog's line names: typed ones that found nothing, by
// name or by nail number (a number of 0 or below finds none); an empty entry
// never counts, and a mode that is neither searched nothing and names none.
TEST_F(ViewerCoreTest, FindNetTellsWhichTypedEntriesFoundNothing) {
  ASSERT_TRUE(core.OpenBoardFile(Sample("demo.krw")));
  core.FindNet(kTextFindNetByNetName, {"GND", "", " nope "});
  EXPECT_EQ(core.LastNotFound, (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(core.NotFoundEntries(), "  3 : nope");
  core.FindNet(kTextFindNetByNailNumber, {"", "-5", "abc"});
  EXPECT_EQ(core.NotFoundEntries(), "  2 : -5  3 : abc");
  core.FindNet(-1, {"NOPE", "", ""});
  EXPECT_EQ(core.NotFoundEntries(), "");
  core.FindNet(kTextFindNetByNailNumber, {"", "-5", ""});
  core.FindNet(kTextFindNetByNetName, {"GND", "", ""});
  EXPECT_EQ(core.NotFoundEntries(), "");
}

// An ODB++ job through the core alone: an archive of two steps with no step
// chooser (krwtool's case) or a chooser that gives no answer takes the
// reader's step, pcb; an unpacked folder named with a trailing slash opens
// under its name without it; a file named as CAD data that is neither
// format is refused in the CAD words and the board on show stays.
TEST_F(ViewerCoreTest, OdbJobsAndFilesNamedAsCadOpenWithoutAWindow) {
  const std::vector<odb::PackedMember> job = {
      {"job/matrix/matrix",
       "STEP {\nCOL=1\nNAME=PANEL\n}\nSTEP {\nCOL=2\nNAME=PCB\n}\nLAYER {\nROW=1\n"
       "CONTEXT=BOARD\nTYPE=COMPONENT\nNAME=COMP_+_TOP\n}\n"},
      {"job/steps/panel/eda/data", "NET $NONE$\nNET GND\n"},
      {"job/steps/panel/layers/comp_+_top/components",
       "UNITS=MM\nCMP 0 1 -1 0 N X1 x\nTOP 0 1 -1 0 N 1 0 1\n"},
      {"job/steps/pcb/eda/data", "UNITS=MM\nNET $NONE$\nNET GND\nNET VCC\n"},
      {"job/steps/pcb/layers/comp_+_top/components",
       "UNITS=MM\nCMP 0 10 -20 0 N R1 r\nTOP 0 9 -20 0 N 1 0 1\nTOP 1 11 -20 0 N 2 0 2\n"},
      {"job/steps/pcb/profile", "UNITS=MM\nOB 0 0 I\nOS 40 0\nOS 40 -40\nOS 0 -40\nOS 0 0\nOE\n"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto write = [](const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  };
  const QString archive = dir.filePath("job.tgz");
  write(archive, odb::PackArchive(job, odb::PackFormat::TarGz));
  ASSERT_TRUE(core.OpenBoardFile(archive));
  EXPECT_EQ(core.State().Board.PinCount, 2);
  QStringList offered;
  core.Seams().ChooseStep = [&](const QStringList& steps, int) -> std::optional<QString> {
    offered = steps;
    return QString();
  };
  ASSERT_TRUE(core.OpenBoardFile(archive));
  EXPECT_EQ(offered, (QStringList{"PANEL", "PCB"}));
  EXPECT_EQ(core.State().Board.PinCount, 2);
  EXPECT_TRUE(told.empty());

  core.Seams().ChooseStep = nullptr;
  for (const odb::PackedMember& m : job)
    write(dir.filePath("unpacked/" + QString::fromStdString(m.Path).mid(4)), m.Bytes);
  ASSERT_TRUE(core.OpenBoardFile(dir.filePath("unpacked") + "/"));
  EXPECT_EQ(core.OpenFileName(), dir.filePath("unpacked"));
  EXPECT_EQ(core.State().Board.PinCount, 2);
  EXPECT_TRUE(IsCadBoardFile(dir.filePath("unpacked")));

  const QString named = dir.filePath("notes.cad");
  write(named, "just some notes\n");
  EXPECT_TRUE(IsCadBoardFile(named));
  EXPECT_FALSE(core.OpenBoardFile(named));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].contains("neither GenCAD")) << told[0].toStdString();
  EXPECT_EQ(core.OpenFileName(), dir.filePath("unpacked"));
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
