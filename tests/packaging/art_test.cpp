// The resource paths listed in resources/README.md exist, decode, and have the
// sizes the windows are designed around (18 × 18 tool pictures, a 318 × 169
// JPEG logo).
#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QString>

#include "kerrow_art.h"

namespace {

const char* const kToolIcons[] = {
    "open",     "exit",    "rotate-left", "rotate-right", "mirror",
    "flip",     "top",     "bottom",      "fit",          "zoom-in",
    "zoom-out", "move-up", "move-down",   "move-left",    "move-right"};

class ArtTest : public ::testing::Test {
 protected:
  void SetUp() override { InitKerrowArt(); }
};

// An image has something drawn on it: not fully transparent, not one colour.
bool HasDrawing(const QImage& image) {
  const QRgb first = image.pixel(0, 0);
  bool varied = false, opaque = false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (p != first) varied = true;
      if (qAlpha(p) > 0) opaque = true;
    }
  return varied && opaque;
}

TEST_F(ArtTest, EveryToolPictureExistsAtOneAndTwoTimesScale) {
  for (const char* name : kToolIcons) {
    SCOPED_TRACE(name);
    const QString base = QString(":/kerrow/icons/") + name;
    EXPECT_TRUE(QFile::exists(base + ".svg"));
    const QImage png(base + ".png");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(18, 18));
    EXPECT_TRUE(HasDrawing(png));
    const QImage png2(base + "@2x.png");
    ASSERT_FALSE(png2.isNull());
    EXPECT_EQ(png2.size(), QSize(36, 36));
  }
}

TEST_F(ArtTest, ArtIconGivesSharpPixmapsAtBothScales) {
  for (const char* name : kToolIcons) {
    SCOPED_TRACE(name);
    const QIcon icon = ArtIcon(QString(":/kerrow/icons/") + name);
    ASSERT_FALSE(icon.isNull());
    const QPixmap one = icon.pixmap(QSize(18, 18), 1.0);
    const QPixmap two = icon.pixmap(QSize(18, 18), 2.0);
    EXPECT_EQ(one.size(), QSize(18, 18));
    EXPECT_EQ(two.size(), QSize(36, 36));
    EXPECT_TRUE(HasDrawing(two.toImage()));
  }
}

TEST_F(ArtTest, SvgSourcesDecodeWhenThePluginIsPresent) {
  if (!QImageReader::supportedImageFormats().contains("svg")) GTEST_SKIP() << "no SVG plugin";
  for (const char* name : kToolIcons) {
    SCOPED_TRACE(name);
    QImageReader reader(QString(":/kerrow/icons/") + name + ".svg");
    reader.setScaledSize(QSize(64, 64));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_TRUE(HasDrawing(image));
  }
}

TEST_F(ArtTest, LogoIsAJpegFillingTheLoadingWindowPicture) {
  QImageReader reader(":/kerrow/logo.jpg");
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  const QImage logo = reader.read();
  ASSERT_FALSE(logo.isNull());
  EXPECT_EQ(logo.size(), QSize(318, 169));
  // Navy at the corners, as the window around it.
  const QColor corner = logo.pixelColor(2, 2);
  EXPECT_LT(corner.red(), 24);
  EXPECT_LT(corner.green(), 24);
  EXPECT_GT(corner.blue(), 100);
}

TEST_F(ArtTest, WindowAndAboutPictures) {
  EXPECT_FALSE(KerrowWindowIcon().isNull());
  EXPECT_FALSE(KerrowR4WindowIcon().isNull());
  for (int size : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    for (const char* base : {":/kerrow/kerrow-", ":/kerrowr4/kerrowr4-", ":/kerrow/krw-file-",
                             ":/kerrowr4/brd-file-"}) {
      const QImage image(QString(base) + QString::number(size) + ".png");
      ASSERT_FALSE(image.isNull()) << base;
      EXPECT_EQ(image.size(), QSize(size, size));
    }
  }
  EXPECT_EQ(QImage(":/kerrowr4/about1.png").size(), QSize(120, 80));
  EXPECT_EQ(QImage(":/kerrowr4/about1@2x.png").size(), QSize(240, 160));
  EXPECT_EQ(QImage(":/kerrowr4/about2.png").size(), QSize(32, 32));
  EXPECT_EQ(QImage(":/kerrowr4/about2@2x.png").size(), QSize(64, 64));
}

}  // namespace
