// Moving the window to a screen of another device pixel ratio (run as
// ui_tests_two_ratios, with an offscreen screen of ratio 1 and one of ratio
// 2; skipped elsewhere). The ratio change ran the resize handler, which
// clears every mark: the found items vanished on the way.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "image_widget.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {
namespace {

class ScreenRatioTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
      GTEST_SKIP() << "no two screens of different ratios";
    OpenDemo();
  }
  void MoveTo(QScreen* screen) {
    form->windowHandle()->setScreen(screen);
    QTest::qWait(20);
    form->Image->repaint();
  }
};

TEST_F(ScreenRatioTest, AnotherRatioRedrawsAndKeepsTheMarks) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  MoveTo(screens[0]);
  ASSERT_EQ(form->Image->devicePixelRatioF(), screens[0]->devicePixelRatio());
  const QPoint pin = PinPoint(*form, 0);
  QTest::mouseClick(form->Image, Qt::LeftButton, {}, pin);
  ASSERT_EQ(Panel(2), "U1.1 , GND , (N)12");
  ASSERT_TRUE(S().Board.Pins[0].Selected);
  const QSize size = form->Image->size();

  MoveTo(screens[1]);
  const double ratio = screens[1]->devicePixelRatio();
  ASSERT_EQ(form->Image->devicePixelRatioF(), ratio);
  ASSERT_EQ(form->Image->size(), size);
  EXPECT_TRUE(S().Board.Pins[0].Selected);
  EXPECT_EQ(Panel(2), "U1.1 , GND , (N)12");
  // Drawn again at the new ratio, the marked pin in its colour.
  const QImage& bitmap = form->Image->Bitmap();
  EXPECT_EQ(bitmap.size(), size * ratio);
  EXPECT_EQ(PinPoint(*form, 0), pin);
  EXPECT_EQ(bitmap.pixel(int(pin.x() * ratio), int(pin.y() * ratio)),
            canvas::ToQRgb(S().Colors.DevicePinColorTop));

  // A real resize still forgets the marks.
  form->showNormal();
  form->resize(size.width() + 100, size.height() + 50);
  QTest::qWait(20);
  EXPECT_FALSE(S().Board.Pins[0].Selected);
}

}  // namespace
}  // namespace kerrow::ui::test
