// GenCAD and IPC-D-356 files opened in the real window: from the dialog
// and by a drop, with their initial-state file and repair lists as for
// .krw boards; bad or oversized files leave the board on show untouched;
// View > Propose a Probe on Every Net and its status note.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <map>

#include "repair_session.h"
#include "test_paths.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

using OpenCadTest = WindowTest;

// A copy of a fixture of tests/data/cad in the test's folder, under name.
QString CopyFixture(const QTemporaryDir& dir, const char* fixture, const QString& name) {
  const QString to = dir.filePath(name);
  QFile::copy(QString::fromStdString(TestDataDir() + "/cad/" + fixture), to);
  return to;
}

void WriteText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

TEST_F(OpenCadTest, AGenCadFileOpensFromTheDialogWithItsInitialState) {
  QString filter;
  form->Seams().OpenDialog = [&](const QString&, const QString& f) {
    filter = f;
    return CopyFixture(dir, "ecc83-pp.cad", "ecc83.cad");
  };
  form->OpenTBClick();
  EXPECT_EQ(filter,
            "Boards (*.krw *.cad *.gcd *.ipc *.356 *.d356 *.tgz *.tar.gz *.tar *.zip);;All files (*)");
  const QString path = dir.filePath("ecc83.cad");
  EXPECT_TRUE(S().View.BoardShown);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_EQ(form->windowTitle(), "Tavira Kerrow    " + path);
  EXPECT_EQ(S().Board.PartLast, 14);
  EXPECT_EQ(S().Board.PinCount, 33);
  EXPECT_EQ(S().Board.NailCount, 0);
  // The pin map of a board without nails.
  EXPECT_EQ(S().View.MapLive_i, 2);

  form->MirrorTBClick();
  form->SavetobeInitialStateItemClick();
  EXPECT_TRUE(QFile::exists(dir.filePath("ecc83.set")));
  form->MirrorTBClick();
  EXPECT_TRUE(form->OpenBoardFile(path));
  EXPECT_TRUE(S().View.Mirror_fg);

  // A repair list resolves against it as against a .krw board.
  EXPECT_TRUE(form->Repair().LoadText("C1.2\n"));
  EXPECT_EQ(form->Repair().List().Size(), 1);
}

TEST_F(OpenCadTest, AnIpcFileOpensWhateverItsNameAndByADrop) {
  const QString path = CopyFixture(dir, "eagle-dmx.ipc", "netlist.txt");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &drop);
  QTest::qWait(20);
  EXPECT_TRUE(S().View.BoardShown) << messages.join("|").toStdString();
  EXPECT_EQ(form->OpenDialogFileName(), path);
  EXPECT_EQ(S().Board.PinCount, 91);
}

TEST_F(OpenCadTest, BadOrOversizedFilesLeaveTheBoardOnShow) {
  OpenDemo();
  const QString title = form->windowTitle();
  const QString cut = dir.filePath("cut.cad");
  WriteText(cut, "$HEADER\nUNITS MM\n$ENDHEADER\n$COMPONENTS\nCOMPONENT U1\n");
  QByteArray big = "P  UNITS CUST 0\n";
  for (int i = 0; i < 4097; ++i)
    for (const char* pin : {"1", "2"})  // a net of one pin gets no probe
      big += QString("317N%1   TP%2  -%3    D0300PA00X%4Y+000000\n")
                 .arg(i, -13)
                 .arg(i % 99999, -4)
                 .arg(pin)
                 .arg(i, 7, 10, QChar('0'))
                 .toLatin1();
  big += "999\n";
  const QString oversized = dir.filePath("big.ipc");
  WriteText(oversized, big);
  form->ProposeProbesItem->setChecked(true);  // 4097 nets: one nail each

  // Wrong before: a CAD file of neither format was "not a Kerrow board
  // file: it holds no board section".
  const QString neither = dir.filePath("notes.ipc");
  WriteText(neither, "just some notes\n");
  const struct {
    QString Path;
    const char* Says;
  } cases[] = {
      {cut, "line 5: the file ends inside $COMPONENTS"},
      {neither, "cannot be opened as a board: the file is neither GenCAD"},
      // The refusal tells the proposals apart and that the board opens
      // without them.
      {oversized, "0 nails in the file and 4097 proposed probes; Kerrow's nails table holds "
                  "4096. Open it without proposed probes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Says);
    messages.clear();
    EXPECT_FALSE(form->OpenBoardFile(c.Path));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(c.Says)) << messages[0].toStdString();
    EXPECT_EQ(S().Board.PinCount, 7);
    EXPECT_EQ(form->windowTitle(), title);
  }
}

TEST_F(OpenCadTest, ProposedProbesAreChosenInTheViewMenuAndNamedInTheStatusBar) {
  const QString path = CopyFixture(dir, "ecc83-pp.d356", "ecc83.d356");
  ASSERT_TRUE(form->OpenBoardFile(path));
  EXPECT_EQ(S().Board.NailCount, 0);
  EXPECT_FALSE(Panel(2).contains("Proposed probes"));

  form->ProposeProbesItem->trigger();  // the board on show is read again
  EXPECT_TRUE(form->ProposeProbesItem->isChecked());
  // 13 nets, four of them of one pin, which no bed of nails can test.
  EXPECT_EQ(S().Board.NailCount, 9);
  EXPECT_EQ(form->ProposedProbeCount, 9);
  EXPECT_TRUE(Panel(2).contains("Proposed probes")) << Panel(2).toStdString();
  // Every pin on a net of two pins or more shows its net's nail.
  std::map<std::string, int> pinsOnNet;
  for (int i = 0; i < S().Board.PinCount; ++i) ++pinsOnNet[S().Board.Pins[i].NetName];
  for (int i = 0; i < S().Board.PinCount; ++i)
    EXPECT_EQ(S().Board.Pins[i].NailNumber > 0, pinsOnNet[S().Board.Pins[i].NetName] > 1) << i;
  form->FindNailByNailNumberItemClick();  // a find keeps the note beside its result
  EXPECT_TRUE(Panel(2).contains("Proposed probes"));

  form->ProposeProbesItem->trigger();
  EXPECT_EQ(S().Board.NailCount, 0);
  EXPECT_FALSE(Panel(2).contains("Proposed probes"));

  // A .krw board never carries the note.
  form->ProposeProbesItem->trigger();
  OpenDemo();
  EXPECT_EQ(form->ProposedProbeCount, 0);
  EXPECT_FALSE(Panel(2).contains("Proposed probes"));
}

}  // namespace
}  // namespace kerrow::ui::test
