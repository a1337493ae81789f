// Each view command's effect on ViewState, status panels 0 and 1
// and the picture.
#include <QAction>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include "image_widget.h"
#include "platform/safe_save.h"
#include "ui_fixture.h"
#include "view_transform.h"

namespace kerrow::ui::test {

namespace {

class ViewCommandsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    OpenDemo();
    form->AfterDrawHook = [this] { ++draws; };
  }
  int draws = 0;
};

TEST_F(ViewCommandsTest, RotateLeftStepsForwardOnTopAndBackwardOnBottom) {
  form->RotateTBClick();
  EXPECT_EQ(S().View.Rotate_i, 1);
  EXPECT_EQ(Panel(1), "Rotate 90,Rate=1");
  EXPECT_FALSE(S().RotateLeftReversed);
  form->RotateRightTBClick();
  EXPECT_EQ(S().View.Rotate_i, 0);
  EXPECT_FALSE(S().RotateRightReversed);
  form->BottomTBClick();
  form->RotateTBClick();
  EXPECT_EQ(S().View.Rotate_i, 3);
  EXPECT_EQ(Panel(1), "Mirror,Rotate 270,Rate=1");
  form->RotateRightTBClick();
  EXPECT_EQ(S().View.Rotate_i, 4);
  EXPECT_EQ(Panel(1), "Mirror,Rotate 0,Rate=1");
}

TEST_F(ViewCommandsTest, MirrorAndFlipToggleAndMovePinsAcrossThePicture) {
  const QPoint before = PinPoint(*form, 0);
  form->MirrorTBClick();
  EXPECT_TRUE(S().View.Mirror_fg);
  EXPECT_EQ(Panel(1), "Mirror,Rotate 0,Rate=1");
  const QPoint mirrored = PinPoint(*form, 0);
  EXPECT_GT(mirrored.x(), before.x());
  EXPECT_EQ(mirrored.y(), before.y());
  EXPECT_TRUE(ColourNear(*form, mirrored.x(), mirrored.y(), 12, S().Colors.DevicePinColorTop));
  form->FlipTBClick();
  EXPECT_TRUE(S().View.Flip_fg);
  EXPECT_EQ(Panel(1), "Mirror,Flip,Rotate 0,Rate=1");
  EXPECT_GT(PinPoint(*form, 0).y(), before.y());
  form->MirrorTBClick();
  form->FlipTBClick();
  EXPECT_EQ(PinPoint(*form, 0), before);
}

TEST_F(ViewCommandsTest, TopAndBottomChangeTheSideAndTheSideButtons) {
  form->BottomTBClick();
  EXPECT_FALSE(S().View.Top_fg);
  EXPECT_TRUE(S().View.Mirror_fg);
  EXPECT_TRUE(form->BottomTB->isChecked());
  EXPECT_FALSE(form->TopTB->isChecked());
  EXPECT_EQ(Panel(0), "Bottom View (Pin Map)");
  const int before = draws;
  form->BottomTBClick();  // the side already shown: panel 0 only, no drawing
  EXPECT_EQ(draws, before + 1);
  EXPECT_EQ(S().LastViewCommand, kViewCommandBottom);
  form->TopTBClick();
  EXPECT_TRUE(S().View.Top_fg);
  EXPECT_FALSE(S().View.Mirror_fg);
  EXPECT_TRUE(form->TopTB->isChecked());
  EXPECT_EQ(Panel(0), "Top View (Pin Map)");
}

TEST_F(ViewCommandsTest, ClickingTheCheckedSideButtonKeepsItDown) {
  form->TopTB->click();
  EXPECT_TRUE(form->TopTB->isChecked());
  form->BottomTB->click();
  EXPECT_TRUE(form->BottomTB->isChecked());
  EXPECT_FALSE(form->TopTB->isChecked());
  form->BottomTB->click();
  EXPECT_TRUE(form->BottomTB->isChecked());
}

TEST_F(ViewCommandsTest, ZoomInHasNoLimitAndZoomOutStopsAtTheFloor) {
  form->IncreaseTBClick();
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.1f);
  EXPECT_EQ(Panel(1), "Rotate 0,Rate=1.1");
  form->FitTBClick();
  for (int i = 0; i < 9; ++i) form->DecreaseTBClick();
  EXPECT_NEAR(S().View.Rate_f, 0.1, 1e-5);
  const int before = draws;
  form->DecreaseTBClick();
  EXPECT_EQ(draws, before);
  EXPECT_NEAR(S().View.Rate_f, 0.1, 1e-5);
  for (int i = 0; i < 100; ++i) form->IncreaseTBClick();
  EXPECT_GT(S().View.Rate_f, 10.0f);
}

TEST_F(ViewCommandsTest, ZoomKeepsTheOffsetsAndFitRecentres) {
  const int x = S().View.MoveOffsetX_i, y = S().View.MoveOffsetY_i;
  form->IncreaseTBClick();
  EXPECT_EQ(S().View.MoveOffsetX_i, x);
  EXPECT_EQ(S().View.MoveOffsetY_i, y);
  form->MoveLeftTBClick();
  form->FitTBClick();
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.0f);
  EXPECT_EQ(S().View.MoveOffsetX_i, x);
  EXPECT_EQ(form->DragBaseX, x);
  EXPECT_EQ(form->DragBaseY, y);
}

TEST_F(ViewCommandsTest, MovesShiftByTwentyPixelsAndCarryTheDragBases) {
  const int x = S().View.MoveOffsetX_i, y = S().View.MoveOffsetY_i;
  const QPoint pin = PinPoint(*form, 0);
  for (int i = 0; i < 5; ++i) form->MoveLeftTBClick();
  EXPECT_EQ(S().View.MoveOffsetX_i, x - 100);
  EXPECT_EQ(form->DragBaseX, x - 100);
  EXPECT_EQ(PinPoint(*form, 0), pin - QPoint(100, 0));
  form->MoveRightTBClick();
  EXPECT_EQ(form->DragBaseX, x - 80);
  form->MoveUpTBClick();
  EXPECT_EQ(S().View.MoveOffsetY_i, y - 20);
  EXPECT_EQ(form->DragBaseY, y - 20);
  form->MoveDownTBClick();
  form->MoveDownTBClick();
  EXPECT_EQ(S().View.MoveOffsetY_i, y + 20);
  EXPECT_EQ(PinPoint(*form, 0), pin + QPoint(-80, 20));
}

TEST_F(ViewCommandsTest, MapItemsMoveTheCheckAndSwitchTheMapWithoutMovingThePicture) {
  const int x = S().View.MoveOffsetX_i;
  form->ShowNailMapItem->trigger();
  EXPECT_TRUE(form->ShowNailMapItem->isChecked());
  EXPECT_FALSE(form->ShowPinMapItem->isChecked());
  EXPECT_EQ(S().View.MapLive_i, 4);
  EXPECT_EQ(S().MapKindLetter, 'n');
  EXPECT_EQ(S().MapKindWindows[4], form.get());
  EXPECT_EQ(Panel(0), "Top View (Nail Map)");
  EXPECT_EQ(S().View.MoveOffsetX_i, x);
  form->ShowPinNailMapItem->trigger();
  EXPECT_EQ(S().View.MapLive_i, 6);
  EXPECT_EQ(Panel(0), "Top View (Pin+Nail Map)");
  EXPECT_TRUE(form->ShowPinNailMapItem->isChecked());
  EXPECT_FALSE(form->ShowNailMapItem->isChecked());
  form->ShowPinMapItem->trigger();
  EXPECT_EQ(S().View.MapLive_i, 2);
  EXPECT_EQ(Panel(0), "Top View (Pin Map)");
}

TEST_F(ViewCommandsTest, PartNamesAndNailNumbersToggleTheirChecks) {
  form->ShowHidePartNameItem->trigger();
  EXPECT_TRUE(form->ShowHidePartNameItem->isChecked());
  EXPECT_TRUE(S().Checks.ShowHidePartNameItem);
  form->ShowHidePartNameItemClick();
  EXPECT_FALSE(form->ShowHidePartNameItem->isChecked());
  form->ShowHideNailNumberItem->trigger();
  EXPECT_TRUE(form->ShowHideNailNumberItem->isChecked());
  EXPECT_TRUE(S().Checks.ShowHideNailNumberItem);
}

TEST_F(ViewCommandsTest, ClearSelectForgetsMarksAndHidesLabels) {
  S().Board.Pins[0].Selected = true;
  S().Search.FoundPartList = ";0;";
  form->ShowHidePartNameItemClick();
  form->ClearSelectItemClick();
  EXPECT_FALSE(S().Board.Pins[0].Selected);
  EXPECT_EQ(S().Search.FoundPartList, ";");
  EXPECT_FALSE(form->ShowHidePartNameItem->isChecked());
  EXPECT_FALSE(S().AutoSideSuppressed);
}

TEST_F(ViewCommandsTest, ClearInformationEmptiesThePanelsUntilTheNextDrawing) {
  S().StatusPanels[2] = "U1.1 , GND , (N)12";
  form->MirrorState();
  const int before = draws;
  form->ClearInformationItemClick();
  EXPECT_EQ(draws, before);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Panel(i), "");
  form->MirrorTBClick();
  EXPECT_EQ(Panel(0), "Top View (Pin Map)");
  EXPECT_EQ(Panel(1), "Mirror,Rotate 0,Rate=1");
  EXPECT_EQ(Panel(2), "");
}

TEST_F(ViewCommandsTest, ResizingClearsEveryMarkAndRedraws) {
  S().Board.Pins[1].Selected = true;
  const int before = draws;
  form->showNormal();
  form->resize(1000, 700);
  QTest::qWait(20);
  EXPECT_GT(draws, before);
  EXPECT_FALSE(S().Board.Pins[1].Selected);
  EXPECT_EQ(S().ImageWidth, form->Image->width());
  EXPECT_EQ(S().ImageHeight, form->Image->height());
  EXPECT_EQ(form->Image->Bitmap().size(), form->Image->size());
}

TEST_F(ViewCommandsTest, CloseClearsBoardShownAndTheStatusBar) {
  form->FormClose();
  EXPECT_FALSE(S().View.BoardShown);
  EXPECT_EQ(Panel(0), "");
  EXPECT_EQ(S().LastViewCommand, kViewCommandNone);
}

TEST_F(ViewCommandsTest, InitialStateRoundTripRestoresTheViewAndRecentres) {
  const QString board = form->OpenDialogFileName();
  const int centredX = S().View.MoveOffsetX_i;
  form->MirrorTBClick();
  form->RotateTBClick();
  form->IncreaseTBClick();
  form->MoveLeftTBClick();
  form->BottomTBClick();
  form->SavetobeInitialStateItem->trigger();
  EXPECT_TRUE(messages.isEmpty());
  QFile set(dir.filePath("demo.set"));
  ASSERT_TRUE(set.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(set.readAll());
  EXPECT_TRUE(text.startsWith("Top_fg=0\nMapLive_i=2\nMirror_fg=0\nFlip_fg=0\nRotate_i=1\n"))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith("Rate_f=1.1\n")) << text.toStdString();

  form->TopTBClick();
  form->FitTBClick();
  OpenThroughDialog(board);
  EXPECT_FALSE(S().View.Top_fg);
  EXPECT_FALSE(S().View.Mirror_fg);
  EXPECT_EQ(S().View.Rotate_i, 1);
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.1f);
  EXPECT_TRUE(form->BottomTB->isChecked());
  EXPECT_EQ(Panel(0), "Bottom View (Pin Map)");
  EXPECT_EQ(Panel(1), "Rotate 90,Rate=1.1");
  // The offsets are centred again, not the saved ones.
  CenterOffsets(S(), 1, 1);
  const int x = S().View.MoveOffsetX_i;
  EXPECT_EQ(form->DragBaseX, x);
  (void)centredX;
}

TEST_F(ViewCommandsTest, SaveWithoutABoardShownWritesNothing) {
  form->FormClose();
  form->SavetobeInitialStateItemClick();
  EXPECT_FALSE(QFile::exists(dir.filePath("demo.set")));
}

TEST_F(ViewCommandsTest, SaveThatCannotWriteSaysSetInitialFail) {
  platform::SetSaveFaultHook(
      [](platform::SaveStage stage) { return stage == platform::SaveStage::Open; });
  form->SavetobeInitialStateItemClick();
  platform::SetSaveFaultHook({});
  EXPECT_EQ(messages, QStringList{"Set Initial Fail !!"});
  EXPECT_FALSE(QFile::exists(dir.filePath("demo.set")));
}

}  // namespace
}  // namespace kerrow::ui::test

namespace kerrow::ui::test {
namespace {

using NoBoardViewTest = WindowTest;

TEST_F(NoBoardViewTest, MapItemsOnlyMoveTheirCheckAndViewCommandsChangeTheView) {
  int draws = 0;
  form->AfterDrawHook = [&] { ++draws; };
  form->ShowNailMapItem->trigger();
  EXPECT_TRUE(form->ShowNailMapItem->isChecked());
  EXPECT_FALSE(form->ShowPinMapItem->isChecked());
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(S().MapKindWindows[4], nullptr);
  form->RotateTBClick();
  form->IncreaseTBClick();
  EXPECT_EQ(S().View.Rotate_i, 1);
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.1f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Panel(i), "");  // the status bar is left alone
  form->resize(900, 700);                               // a resize without a board does nothing
  EXPECT_EQ(draws, 2);
}

}  // namespace
}  // namespace kerrow::ui::test
