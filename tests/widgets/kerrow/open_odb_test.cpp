// ODB++ jobs opened in the real window: an archive from the dialog with its
// initial-state file beside it, an unpacked folder by a drop, and a damaged
// job that leaves the board on show untouched.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <deque>
#include <optional>

#include "odb_pack.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

using OpenOdbTest = WindowTest;
using odb::PackedMember;

std::vector<PackedMember> Job() {
  return {
      {"job/matrix/matrix",
       "STEP {\nCOL=1\nNAME=PCB\n}\nLAYER {\nROW=1\nCONTEXT=BOARD\nTYPE=COMPONENT\n"
       "NAME=COMP_+_TOP\n}\n"},
      {"job/misc/info", "UNITS=MM\n"},
      {"job/steps/pcb/eda/data",
       "NET $NONE$\nNET GND\nNET VCC\nPKG R 1 -1 -1 1 1;\nPIN 1 S 0 0 0 E U\nPIN 2 S 1 0 0 E U\n"},
      {"job/steps/pcb/layers/comp_+_top/components",
       "UNITS=MM\nCMP 0 10 -20 0 N R1 r\nTOP 0 9 -20 0 N 1 0 1\nTOP 1 11 -20 0 N 2 0 2\n"
       "CMP 0 30 -25 0 N TP1 tp\nTOP 0 30 -25 0 N 1 0 1\n"},
      {"job/steps/pcb/profile", "UNITS=MM\nOB 0 0 I\nOS 40 0\nOS 40 -40\nOS 0 -40\nOS 0 0\nOE\n"},
  };
}

void WriteBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

TEST_F(OpenOdbTest, AnArchiveOpensFromTheDialogWithItsInitialState) {
  const QString path = dir.filePath("job.tgz");
  WriteBytes(path, odb::PackArchive(Job(), odb::PackFormat::TarGz));
  QString filter;
  form->Seams().OpenDialog = [&](const QString&, const QString& f) {
    filter = f;
    return path;
  };
  form->OpenTBClick();
  EXPECT_TRUE(filter.contains("*.tgz"));
  EXPECT_TRUE(S().View.BoardShown);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_EQ(S().Board.PartLast, 1);
  EXPECT_EQ(S().Board.PinCount, 3);
  EXPECT_EQ(S().Board.NailCount, 1);  // the test-point part
  form->MirrorTBClick();
  form->SavetobeInitialStateItemClick();
  EXPECT_TRUE(QFile::exists(dir.filePath("job.set")));
}

TEST_F(OpenOdbTest, AnUnpackedFolderOpensByADrop) {
  for (const PackedMember& m : Job()) {
    const QString to = dir.filePath("unpacked/" + QString::fromStdString(m.Path));
    QDir().mkpath(QFileInfo(to).path());
    WriteBytes(to, m.Bytes);
  }
  const QString folder = dir.filePath("unpacked/job");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(folder)});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &drop);
  QTest::qWait(20);
  EXPECT_TRUE(S().View.BoardShown) << messages.join("|").toStdString();
  EXPECT_EQ(S().Board.PinCount, 3);
  // The initial state sits beside the folder, not inside it.
  form->SavetobeInitialStateItemClick();
  EXPECT_TRUE(QFile::exists(dir.filePath("unpacked/job.set")));
}

TEST_F(OpenOdbTest, ADamagedJobLeavesTheBoardOnShow) {
  OpenDemo();
  const QString title = form->windowTitle();
  std::vector<PackedMember> job = Job();
  job[3].Bytes = "UNITS=FURLONG\n";
  const QString path = dir.filePath("bad.tgz");
  WriteBytes(path, odb::PackArchive(job, odb::PackFormat::TarGz));
  EXPECT_FALSE(form->OpenBoardFile(path));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("job/steps/pcb/layers/comp_+_top/components line 1"))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("unknown units 'FURLONG'")) << messages[0].toStdString();
  EXPECT_EQ(S().Board.PinCount, 7);
  EXPECT_EQ(form->windowTitle(), title);
}

TEST_F(OpenOdbTest, AJobOfSeveralStepsAsksWhichOne) {
  std::vector<PackedMember> job = Job();
  job[0].Bytes = "STEP {\nCOL=1\nNAME=PANEL\n}\n" + job[0].Bytes;
  job.push_back({"job/steps/panel/eda/data", "NET $NONE$\nNET GND\n"});
  job.push_back({"job/steps/panel/layers/comp_+_top/components",
                 "UNITS=MM\nCMP 0 1 -1 0 N X1 x\nTOP 0 1 -1 0 N 1 0 1\n"});
  const QString path = dir.filePath("panel.tgz");
  WriteBytes(path, odb::PackArchive(job, odb::PackFormat::TarGz));
  QStringList offeredSteps;
  int offered = -1;
  std::deque<std::optional<QString>> answers{std::nullopt, QString("PANEL")};
  form->Seams().ChooseStep = [&](const QStringList& steps, int first) {
    offeredSteps = steps;
    offered = first;
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
  };
  // Cancel leaves the window as it was.
  EXPECT_FALSE(form->OpenBoardFile(path));
  EXPECT_FALSE(S().View.BoardShown);
  EXPECT_EQ(offeredSteps, (QStringList{"PANEL", "PCB"}));
  EXPECT_EQ(offered, 1);  // pcb
  ASSERT_TRUE(form->OpenBoardFile(path));
  EXPECT_EQ(S().Board.PinCount, 1);
  ASSERT_EQ(messages.size(), 1);  // the panel step has no profile
  EXPECT_TRUE(messages[0].contains("no profile")) << messages[0].toStdString();
  // Proposing probes reads the same step again without asking.
  form->ProposeProbesItem->trigger();
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(S().Board.PinCount, 1);
  EXPECT_EQ(S().Board.NailCount, 0);  // its one net has a single pin: no probe there
}

}  // namespace
}  // namespace kerrow::ui::test
