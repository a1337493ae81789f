// KerrowR4 moved to a screen of another device pixel ratio (run as
// kerrowr4_ui_tests_two_ratios, with an offscreen screen of ratio 1 and one of
// ratio 2; skipped elsewhere): the picture is drawn again at the new ratio
// and the marks stay, as they did before the move.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "brd_view.h"
#include "ui_fixture.h"

using namespace kerrowr4_ui_test;

namespace {

TEST_F(R4UiTest, BetweenScreensOfAnotherRatioTheMarksStay) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
    GTEST_SKIP() << "no two screens of different ratios";
  form->windowHandle()->setScreen(screens[0]);
  OpenSmallBoard("10");
  const auto& n = Board().Nails[0];
  const canvas::Point at = kerrowr4::TransformPoint(
      kerrowr4::NailTransform(View()), n.X, n.Y, kerrowr4::TrigFor(View().Angle), Board(), View());
  QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, QPoint(at.X, at.Y));
  ASSERT_TRUE(Board().Nails[0].Selected);
  ASSERT_EQ(Panel(3), " $1 , Net #1  GND ");

  form->windowHandle()->setScreen(screens[1]);
  QTest::qWait(20);
  form->PaintBox1->repaint();
  const double ratio = screens[1]->devicePixelRatio();
  ASSERT_EQ(form->PaintBox1->devicePixelRatioF(), ratio);
  EXPECT_TRUE(Board().Nails[0].Selected);
  EXPECT_EQ(Panel(3), " $1 , Net #1  GND ");
  const QImage& image = form->PaintBox1->Image();
  EXPECT_EQ(image.size(), form->PaintBox1->size() * ratio);
  // The marked nail (white) at its device position.
  EXPECT_EQ(image.pixel(int(at.X * ratio), int(at.Y * ratio)), 0xFFFFFFFFu);
}

}  // namespace
