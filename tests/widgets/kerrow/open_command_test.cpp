// Open and Save to be Initial State through the window: the open command's paths, messages, map
// choice and the initial-state file; dropped files; the command line.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "image_widget.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

using OpenCommandTest = WindowTest;

void WriteText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

TEST_F(OpenCommandTest, APathWithSpacesAndChineseCharactersOpensAndSaves) {
  const QString folder = dir.filePath(QString::fromUtf8("測試 板子"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString board = WriteBoard(folder + "/My Board.krw", kDemoBoardPlain);
  OpenThroughDialog(board);
  EXPECT_TRUE(S().View.BoardShown);
  EXPECT_EQ(S().Board.PinCount, 7);
  EXPECT_EQ(form->windowTitle(), "Tavira Kerrow    " + board);
  form->MirrorTBClick();
  form->SavetobeInitialStateItemClick();
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_TRUE(QFile::exists(folder + "/My Board.set"));
  form->MirrorTBClick();
  OpenThroughDialog(board);
  EXPECT_TRUE(S().View.Mirror_fg);
}

TEST_F(OpenCommandTest, TheChosenLetterCaseIsKept) {
  const QString board = WriteBoard(dir.filePath("MixedCase.krw"), kDemoBoardPlain);
  OpenThroughDialog(board);
  EXPECT_TRUE(S().View.BoardShown);
  form->SavetobeInitialStateItemClick();
  EXPECT_TRUE(QFile::exists(dir.filePath("MixedCase.set")));
  EXPECT_FALSE(QFile::exists(dir.filePath("MIXEDCASE.SET")));
}

TEST_F(OpenCommandTest, ACancelledDialogChangesNothing) {
  form->OpenTBClick();  // no answer queued: Cancel
  EXPECT_EQ(openDialogCalls, 1);
  EXPECT_FALSE(S().View.BoardShown);
  EXPECT_EQ(form->windowTitle(), "Tavira Kerrow");
  EXPECT_EQ(form->LoadingWindowCount, 0);
}

TEST_F(OpenCommandTest, AMissingFileIsToldAndLeavesTheWindowAsItWas) {
  const QString shown = OpenDemo();
  const QString title = form->windowTitle();
  EXPECT_FALSE(form->OpenBoardFile(dir.filePath("nowhere.krw")));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("nowhere.krw")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("does not exist"));
  EXPECT_EQ(form->windowTitle(), title);
  EXPECT_EQ(form->OpenDialogFileName(), shown);
  EXPECT_EQ(S().Board.PinCount, 7);
  EXPECT_FALSE(form->OpenBoardFile(dir.path()));
  EXPECT_EQ(messages.size(), 2);
}

TEST_F(OpenCommandTest, AZoomThatIsNotANumberStillShowsTheBoardAndTellsTheUser) {
  const QString board = WriteBoard(dir.filePath("bad.krw"), kDemoBoardPlain);
  WriteText(dir.filePath("bad.set"), "Top_fg=0\nMapLive_i=2\nRotate_i=2\nRate_f=abc\n");
  OpenThroughDialog(board);
  EXPECT_TRUE(S().View.BoardShown);
  EXPECT_FALSE(S().View.Top_fg);
  EXPECT_EQ(S().View.Rotate_i, 2);
  EXPECT_TRUE(form->BottomTB->isChecked());
  EXPECT_EQ(Panel(0), "Bottom View (Pin Map)");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("Rate_f") || messages[0].contains("abc"))
      << messages[0].toStdString();
}

TEST_F(OpenCommandTest, MapLiveSixShowsThePinAndNailMap) {
  const QString board = WriteBoard(dir.filePath("six.krw"), kDemoBoardPlain);
  WriteText(dir.filePath("six.set"), "MapLive_i=6\n");
  OpenThroughDialog(board);
  EXPECT_TRUE(form->ShowPinNailMapItem->isChecked());
  EXPECT_EQ(S().View.MapLive_i, 6);
  EXPECT_EQ(Panel(0), "Top View (Pin+Nail Map)");
}

// A board named on the command line can open before the window system first
// activates the window; that late first activation must not switch the map
// the board opened on (the pin and nail map here) back to the pin map.
TEST(OpenBeforeFirstActivation, KeepsTheMapTheBoardOpenedOn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString board = WriteBoard(dir.filePath("six.krw"), kDemoBoardPlain);
  WriteText(dir.filePath("six.set"), "MapLive_i=6\n");
  TGraphicForm form;
  form.Seams().Message = [](const QString&) {};
  form.MouseTimer->stop();
  ASSERT_TRUE(form.OpenBoardFile(board));  // as if opened before the window system caught up
  ASSERT_EQ(form.State().View.MapLive_i, 6);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::qWait(5);
  EXPECT_EQ(form.State().View.MapLive_i, 6);
  EXPECT_EQ(form.StatusText(0), "Top View (Pin+Nail Map)");
}

TEST_F(OpenCommandTest, MapLiveFourShowsTheNailMapWhenThereAreNails) {
  const QString board = WriteBoard(dir.filePath("four.krw"), kDemoBoardPlain);
  WriteText(dir.filePath("four.set"), "MapLive_i=4\n");
  OpenThroughDialog(board);
  EXPECT_TRUE(form->ShowNailMapItem->isChecked());
  EXPECT_FALSE(form->ShowPinMapItem->isChecked());
  EXPECT_EQ(Panel(0), "Top View (Nail Map)");
}

TEST_F(OpenCommandTest, ABoardWithNailsButNoPinsShowsTheNailMap) {
  const std::string plain =
      "<<nails.asc>>\n"
      "$12 100 100 0 0 (T) #1 GND\n"
      "$7 200 150 0 0 (T) #2 VCC\n"
      "last line is never a nail\n";
  OpenThroughDialog(WriteBoard(dir.filePath("nails.krw"), plain));
  EXPECT_EQ(S().Board.PinCount, 0);
  EXPECT_EQ(S().Board.NailCount, 2);
  EXPECT_TRUE(form->ShowNailMapItem->isChecked());
  EXPECT_EQ(Panel(0), "Top View (Nail Map)");
  EXPECT_EQ(form->LoadingWindowCount, 1);
}

TEST_F(OpenCommandTest, RowsBeyondCapacityAreToldOnceAfterTheBoardShows) {
  std::string plain = "<<format.asc>>\nX Y Radius\n0 0 0\n<<nails.asc>>\n";
  for (int i = 1; i <= kNailCapacity + 5; ++i)
    plain += "$" + std::to_string(i) + " " + std::to_string(i % 300) + " " +
             std::to_string(i / 300) + " 0 0 (T) #1 N" + std::to_string(i) + "\n";
  plain += "end\n<<pins.asc>>\nPart U1 (T)\n1 A 10 10 0 GND 1,\n2 B 20 20 0 VCC 2,\n";
  bool shownWhenTold = false;
  form->Seams().Message = [&](const QString& text) {
    messages << text;
    shownWhenTold = S().View.BoardShown;
  };
  OpenThroughDialog(WriteBoard(dir.filePath("big.krw"), plain));
  EXPECT_EQ(S().Board.NailCount, kNailCapacity);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("5 nails")) << messages[0].toStdString();
  EXPECT_TRUE(shownWhenTold);
}

TEST_F(OpenCommandTest, ADroppedBoardFileOpensAsIfChosen) {
  const QString board = WriteBoard(dir.filePath("dropped.krw"), kDemoBoardPlain);
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(board)});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &drop);
  QTest::qWait(20);
  EXPECT_TRUE(S().View.BoardShown);
  EXPECT_EQ(form->OpenDialogFileName(), board);
  EXPECT_EQ(openDialogCalls, 0);
}

TEST_F(OpenCommandTest, EachReaderShowsItsLoadingWindowWithItsCaption) {
  QStringList captions;
  form->OnLoadingWindowShown = [&](TLogoForm* logo) {
    captions << reinterpret_cast<QWidget*>(logo)->windowTitle();
  };
  OpenDemo();
  EXPECT_EQ(captions, (QStringList{"Read For Data", "Read Nal Data", "Read Pin Data"}));
}

}  // namespace
}  // namespace kerrow::ui::test
