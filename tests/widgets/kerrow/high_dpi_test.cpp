// On a screen of device pixel ratio 2 (run as ui_tests_ratio2, with
// QT_SCALE_FACTOR=2) the picture is drawn at the screen's resolution while
// positions, hit tests and status texts stay in logical pixels, as at ratio 1.
// At ratio 1 (the ordinary run) these tests are skipped.
#include <QTest>

#include "image_widget.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {
namespace {

class HighDpiTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (form->Image->devicePixelRatioF() == 1.0) GTEST_SKIP() << "a screen of ratio 1";
    OpenDemo();
  }
};

TEST_F(HighDpiTest, PictureAtTheScreensRatioPositionsAndHitsLogical) {
  const double ratio = form->Image->devicePixelRatioF();
  const QImage& bitmap = form->Image->Bitmap();
  EXPECT_EQ(bitmap.devicePixelRatio(), ratio);
  EXPECT_EQ(bitmap.size(), form->Image->size() * ratio);
  // The canvas and every stored position are logical.
  EXPECT_EQ(form->Image->Canvas()->Width(), form->Image->width());
  const QPoint pin = PinPoint(*form, 0);
  ASSERT_TRUE(form->Image->rect().contains(pin));
  QTest::mouseClick(form->Image, Qt::LeftButton, {}, pin);
  EXPECT_EQ(Panel(2), "U1.1 , GND , (N)12");
  EXPECT_EQ(Panel(1), "Rotate 0,Rate=1");
  // The marked pin's disc, at its device position.
  const QRgb p = form->Image->Bitmap().pixel(int(pin.x() * ratio), int(pin.y() * ratio));
  EXPECT_EQ(p, canvas::ToQRgb(S().Colors.DevicePinColorTop));
  // What the window shows is the bitmap, pixel for pixel.
  const QImage shown = form->Image->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.size(), bitmap.size());
  EXPECT_EQ(shown.pixel(int(pin.x() * ratio), int(pin.y() * ratio)), p);
}

// A PNG export has the screen's device pixels: the bitmap, pixel for pixel.
TEST_F(HighDpiTest, ExportedPngIsTheBitmapInDevicePixels) {
  const QString path = dir.filePath("sharp.png");
  ASSERT_TRUE(form->ExportPictureTo(path).isEmpty());
  const QImage png = QImage(path).convertToFormat(QImage::Format_RGB32);
  const QImage bitmap = form->Image->Bitmap().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(png.size(), bitmap.size());
  EXPECT_TRUE(png == bitmap);
}

}  // namespace
}  // namespace kerrow::ui::test
