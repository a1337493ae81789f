// Bad files opened in the real Kerrow window: the window stays usable, shows
// either the earlier board untouched or the new file's (possibly empty)
// board, never a mix, and tells the user what it can. The core readers'
// tables of cases are in tests/kerrow/board/*bad_input_test.cpp; these are the
// few that the window adds.
#include <QDir>
#include <QFile>
#include <QTest>
#include <climits>
#include <random>

#include "image_widget.h"
#include "initial_state.h"
#include "section_readers.h"
#include "ui_fixture.h"
#include "view_transform.h"

namespace kerrow::ui::test {

namespace {

using OpenBadInputTest = WindowTest;

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray RandomBytes(int n, unsigned seed) {
  std::mt19937 engine(seed);
  QByteArray bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(engine() & 0xFF);
  return bytes;
}

// Pixels of the picture that are not black.
int LitPixels(const QImage& image) {
  int lit = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
  return lit;
}

TEST_F(OpenBadInputTest, AMissingFileKeepsTheEarlierBoardDrawn) {
  OpenDemo();
  const QImage before = form->Image->Bitmap().copy();
  ASSERT_GT(LitPixels(before), 100);
  EXPECT_FALSE(form->OpenBoardFile(dir.filePath("gone.krw")));
  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(S().Board.PinCount, 7);
  form->Image->repaint();
  EXPECT_TRUE(form->Image->Bitmap() == before);
  // Still usable: a view command redraws the same board.
  form->MirrorTBClick();
  EXPECT_TRUE(S().View.Mirror_fg);
  EXPECT_EQ(S().Board.PinCount, 7);
  EXPECT_GT(LitPixels(form->Image->Bitmap()), 100);
}

TEST_F(OpenBadInputTest, FilesThatAreNoBoardsAreRefusedAndChangeNothing) {
  // Such files opened as empty boards and kept the earlier board's section
  // flags, so N asked for a nail number on an empty board. Now they are
  // refused as a cancelled dialog would leave the window.
  struct NoBoard {
    const char* what;
    QByteArray bytes;
  };
  const NoBoard files[] = {
      {"empty", QByteArray()},
      {"random bytes", RandomBytes(32768, 11)},
      {"text without headers",
       "1043\nBRDOUT: 4 1000 800\n0 0\n1000 0\n1000 800\n0 800\nNETS: 1\n1 GND\n"},
      {"board text not scrambled", QByteArray(kDemoBoardPlain)},
  };
  const QString demo = OpenDemo();
  form->MirrorTBClick();
  inputAnswers.push_back(QString("12"));
  form->FindNailByNailNumberItemClick();
  const QString caption = form->windowTitle();
  const QImage picture = form->Image->Bitmap().copy();
  const QStringList panels = {S().StatusPanels[0], S().StatusPanels[1], S().StatusPanels[2]};
  const std::string foundParts = S().Search.FoundPartList;
  const int nailSearch = S().Search.NailSearchNumber;
  const QStringList before = QDir(dir.path()).entryList(QDir::Files);
  messages.clear();
  for (const NoBoard& file : files) {
    SCOPED_TRACE(file.what);
    const QString path = dir.filePath(QString("not-a-board-%1.krw").arg(&file - files));
    WriteBytes(path, file.bytes);
    const QStringList beside = QDir(dir.path()).entryList(QDir::Files);
    OpenThroughDialog(path);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(path)) << messages[0].toStdString();
    messages.clear();
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(S().Board.PinCount, 7);
    EXPECT_TRUE(S().Board.PinsSectionFound);
    EXPECT_TRUE(S().Board.NailsSectionFound);
    EXPECT_TRUE(S().View.Mirror_fg);
    EXPECT_EQ(S().Search.FoundPartList, foundParts);
    EXPECT_EQ(S().Search.NailSearchNumber, nailSearch);
    EXPECT_EQ(QStringList({S().StatusPanels[0], S().StatusPanels[1], S().StatusPanels[2]}), panels);
    form->Image->repaint();
    EXPECT_TRUE(form->Image->Bitmap() == picture);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), beside);  // nothing written beside it
    // Save to be Initial State still writes the board that is shown.
    EXPECT_EQ(form->OpenDialogFileName(), demo);
  }
  EXPECT_EQ(before.size() + static_cast<int>(std::size(files)),
            QDir(dir.path()).entryList(QDir::Files).size());
}

TEST_F(OpenBadInputTest, ABoardOverEveryCapacityIsToldAndShown) {
  std::string plain = "over\n<<format.asc>>\nX Y Radius\n";
  for (int i = 0; i <= kOutlineCapacity; ++i) plain += std::to_string(i % 900) + " 0 0\n";
  plain += "<<nails.asc>>\nN X Y a b S c Net\n";
  for (int i = 1; i <= kNailCapacity + 1; ++i)
    plain += "$" + std::to_string(i) + " 5 5 0 0 (T) #1 N\n";
  plain += "end\n<<pins.asc>>\n";
  for (int part = 0; part <= kPartCapacity; ++part) {
    plain += "Part P" + std::to_string(part) + " (T)\n";
    for (int k = 1; k <= 5; ++k)
      plain += std::to_string(k) + " x " + std::to_string(part % 900) + " " +
               std::to_string(k * 3) + " 0 N 0\n";
  }
  OpenThroughDialog(WriteBoard(dir.filePath("over.krw"), plain));
  EXPECT_EQ(S().Board.PinCount, kPinCapacity);
  EXPECT_EQ(S().Board.NailCount, kNailCapacity);
  EXPECT_EQ(S().Board.OutlineCount, kOutlineCapacity);
  EXPECT_EQ(S().Board.PartLast, kPartCapacity - 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("left out")) << messages[0].toStdString();
  EXPECT_TRUE(S().View.BoardShown);
}

TEST_F(OpenBadInputTest, RotateFromTheLargestRotateInAnInitialStateFile) {
  // Regression: an initial-state file may hold any Rotate_i; Rotate Right
  // from 2147483647 overflowed a signed 32-bit sum in NextRotateStep (an
  // UndefinedBehaviorSanitizer abort, found by fuzz_krw_open). The step now
  // wraps in 32 bits as the older program's did.
  EXPECT_EQ(NextRotateStep(INT32_MAX, false), INT32_MIN);
  EXPECT_EQ(NextRotateStep(INT32_MIN, true), 1);  // wraps to INT32_MAX, above 4
  EXPECT_EQ(NextRotateStep(0, true), 3);
  EXPECT_EQ(NextRotateStep(4, false), 1);

  const QString board = WriteBoard(dir.filePath("turn.krw"), kDemoBoardPlain);
  WriteBytes(dir.filePath("turn.set"), "Rotate_i=2147483647\n");
  OpenThroughDialog(board);
  EXPECT_EQ(S().View.Rotate_i, INT32_MAX);
  form->RotateRightTBClick();
  form->RotateTBClick();
  form->RotateRightTBClick();
  EXPECT_TRUE(S().View.BoardShown);
  WriteBytes(dir.filePath("turn.set"), "Top_fg=0\nRotate_i=-2147483648\n");
  OpenThroughDialog(board);
  EXPECT_EQ(S().View.Rotate_i, INT32_MIN);
  form->RotateTBClick();  // on the bottom side Rotate Left steps backward
  form->RotateRightTBClick();
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(OpenBadInputTest, ExtremeInitialStatesStillDrawAndSave) {
  // Regression: with a zoom of 2147483647 or more from the initial-state
  // file, the part frames' margin (the zoom truncated, plus 2) overflowed a
  // signed 32-bit sum in DrawPartBodies, an UndefinedBehaviorSanitizer abort
  // found by fuzz_krw_open (Rate_f=1e30); fixed by the view's bounded margin.
  // The sanitizer build of this suite sees the sum.
  const QString board = WriteBoard(dir.filePath("ext.krw"), kDemoBoardPlain);
  const char* states[] = {
      "Rate_f=1e30\n",
      "Rate_f=3.4e38\nMoveOffsetX_i=2147483647\nMoveOffsetY_i=-2147483648\n",
      "Rate_f=1e-38\nRotate_i=-7\n",
      "Rate_f=0\nMapLive_i=6\n",
      "Rate_f=-5\nRotate_i=3\nMirror_fg=1\nFlip_fg=1\n",
  };
  for (const char* state : states) {
    SCOPED_TRACE(state);
    WriteBytes(dir.filePath("ext.set"), state);
    OpenThroughDialog(board);
    EXPECT_TRUE(S().View.BoardShown);
    form->ShowHidePartNameItemClick();
    form->ShowHideNailNumberItemClick();
    form->IncreaseTBClick();
    form->DecreaseTBClick();
    form->MoveLeftTBClick();
    form->MoveUpTBClick();
    form->RotateRightTBClick();
    form->FitTBClick();
    EXPECT_EQ(S().View.Rate_f, 1.0f);
    form->SavetobeInitialStateItemClick();
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

}  // namespace
}  // namespace kerrow::ui::test
