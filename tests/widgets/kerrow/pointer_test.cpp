// Click identify, marks, double click, the timed right-press pair
// and the right-button drag.
#include <QAction>
#include <QCursor>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "image_widget.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

class PointerTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    OpenDemo();
  }
  void Click(QPoint p) { QTest::mouseClick(form->Image, Qt::LeftButton, {}, p); }
};

TEST_F(PointerTest, ClickIdentifiesAPinAndMarksItThenUnmarksIt) {
  const QPoint pin = PinPoint(*form, 0);
  Click(pin);
  EXPECT_EQ(Panel(2), "U1.1 , GND , (N)12");
  EXPECT_TRUE(S().Board.Pins[0].Selected);
  // The mark is drawn at once: a filled disc in the pin colour.
  EXPECT_EQ(PixelAt(*form, pin.x(), pin.y()), S().Colors.DevicePinColorTop);
  Click(pin);
  EXPECT_FALSE(S().Board.Pins[0].Selected);
  EXPECT_EQ(PixelAt(*form, pin.x(), pin.y()), platform::colors::Black);
}

TEST_F(PointerTest, TheReachIsTwoPixelsAtRateOne) {
  const QPoint pin = PinPoint(*form, 3);  // R1.1 is on the bottom: C1.1 instead
  const QPoint c1 = PinPoint(*form, 5);
  (void)pin;
  Click(c1 + QPoint(2, -2));
  EXPECT_EQ(Panel(2), "C1.1 , GND , (N)9");
  Click(c1 + QPoint(3, 0));
  EXPECT_EQ(Panel(2), "NULL");
  Click(c1 + QPoint(-3, 0));
  EXPECT_EQ(Panel(2), "NULL");
}

TEST_F(PointerTest, PinsOfTheSideNotShownAreNeverHit) {
  const QPoint r1 = PinPoint(*form, 3);  // its stored position from the first layout
  Click(r1);
  EXPECT_EQ(Panel(2), "NULL");
  EXPECT_FALSE(S().Board.Pins[3].Selected);
}

TEST_F(PointerTest, NailMapAndPinNailMapTexts) {
  form->ShowNailMapItem->trigger();
  Click(NailPoint(*form, 0));
  EXPECT_EQ(Panel(2), "12 , GND");
  EXPECT_TRUE(S().Board.Nails[0].Selected);
  form->ShowPinNailMapItem->trigger();
  Click(PinPoint(*form, 1));
  EXPECT_EQ(Panel(2), "(P) U1.2 , VCC , (N)7");
  Click(NailPoint(*form, 4));  // nail 3 probes no pin
  EXPECT_EQ(Panel(2), "(N) 3 , TP");
  Click(QPoint(5, 5));
  EXPECT_EQ(Panel(2), "NULL");
}

TEST_F(PointerTest, LeftDoubleClickZoomsInAboutThePointAndCentresIt) {
  const QPoint pin = PinPoint(*form, 5);
  // A real double click: press, release (a click), then the second press.
  QTest::mouseClick(form->Image, Qt::LeftButton, {}, pin);
  QTest::mouseDClick(form->Image, Qt::LeftButton, {}, pin);
  QTest::mouseRelease(form->Image, Qt::LeftButton, {}, pin);
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.5f);
  const QPoint centre(S().ImageWidth / 2, S().ImageHeight / 2);
  EXPECT_LE((PinPoint(*form, 5) - centre).manhattanLength(), 4);
  EXPECT_EQ(QCursor::pos(), form->Image->mapToGlobal(centre));
  EXPECT_EQ(form->DragBaseX, S().View.MoveOffsetX_i);
  EXPECT_FALSE(S().AutoSideSuppressed);
  EXPECT_TRUE(S().Board.Pins[5].Selected);  // the first click identified it
  EXPECT_EQ(Panel(2), "C1.1 , GND , (N)9");
}

TEST_F(PointerTest, TwoRightPressesWithinOneTimerPeriodZoomOut) {
  S().View.Rate_f = 0.3f;
  const QPoint p(600, 400);
  QTest::mousePress(form->Image, Qt::RightButton, {}, p);
  QTest::mouseRelease(form->Image, Qt::RightButton, {}, p);
  QTest::mousePress(form->Image, Qt::RightButton, {}, p);
  QTest::mouseRelease(form->Image, Qt::RightButton, {}, p);
  EXPECT_FLOAT_EQ(S().View.Rate_f, 0.1f);
  EXPECT_FALSE(form->RightPressPending);
}

TEST_F(PointerTest, ATimerTickBetweenTheRightPressesPreventsTheZoom) {
  const QPoint p(600, 400);
  QTest::mousePress(form->Image, Qt::RightButton, {}, p);
  QTest::mouseRelease(form->Image, Qt::RightButton, {}, p);
  form->MouseTimerTimer();
  QTest::mousePress(form->Image, Qt::RightButton, {}, p);
  QTest::mouseRelease(form->Image, Qt::RightButton, {}, p);
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.0f);
  EXPECT_TRUE(form->RightPressPending);
}

TEST_F(PointerTest, RightDragMovesThePictureBeyondTheDeadZone) {
  const int x = S().View.MoveOffsetX_i, y = S().View.MoveOffsetY_i;
  const QPoint p(600, 400);
  QTest::mousePress(form->Image, Qt::RightButton, {}, p);
  QTest::mouseMove(form->Image, p + QPoint(2, 2));
  EXPECT_EQ(S().View.MoveOffsetX_i, x);
  EXPECT_EQ(form->Image->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(form->Image, p + QPoint(3, 0));
  EXPECT_EQ(S().View.MoveOffsetX_i, x + 3);
  EXPECT_EQ(form->Image->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(form->Image, p + QPoint(50, -10));
  EXPECT_EQ(S().View.MoveOffsetX_i, x + 50);
  EXPECT_EQ(S().View.MoveOffsetY_i, y - 10);
  QTest::mouseRelease(form->Image, Qt::RightButton, {}, p + QPoint(50, -10));
  EXPECT_FALSE(form->DragActive);
  EXPECT_EQ(form->Image->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(form->DragBaseX, x + 50);
  form->MoveLeftTBClick();
  EXPECT_EQ(S().View.MoveOffsetX_i, x + 30);
}

TEST_F(PointerTest, MiddlePressOnlyRecordsThePosition) {
  QTest::mousePress(form->Image, Qt::MiddleButton, {}, QPoint(123, 45));
  QTest::mouseRelease(form->Image, Qt::MiddleButton, {}, QPoint(123, 45));
  EXPECT_EQ(form->PressX, 123);
  EXPECT_EQ(form->PressY, 45);
  EXPECT_FALSE(form->DragActive);
  EXPECT_FALSE(form->RightPressPending);
}

}  // namespace

TEST(PointerWithoutBoardTest, NothingHappensBeforeABoardIsShown) {
  TGraphicForm form;
  form.MouseTimer->stop();
  form.show();
  QTest::mousePress(form.Image, Qt::RightButton, {}, QPoint(10, 10));
  QTest::mouseRelease(form.Image, Qt::RightButton, {}, QPoint(10, 10));
  QTest::mouseClick(form.Image, Qt::LeftButton, {}, QPoint(10, 20));
  EXPECT_EQ(form.PressY, 20);
  EXPECT_FALSE(form.RightPressPending);
  EXPECT_EQ(form.StatusText(2), "");
}

}  // namespace kerrow::ui::test
