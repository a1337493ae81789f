// The vector outputs' own rules; how they line up with the PNG is tested
// through krwtool render on real scenes (tests/apps/krwtool).
#include "vector_output.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QString>

#include "painter_canvas.h"

namespace canvas {
namespace {

TEST(PictureFormat, BySuffix) {
  const struct {
    const char* path;
    PictureFormat format;
  } cases[] = {{"a.svg", PictureFormat::Svg},         {"A.SVG", PictureFormat::Svg},
               {"dir.svg/a.pdf", PictureFormat::Pdf}, {"a.png", PictureFormat::Png},
               {"svg", PictureFormat::Png},           {"a.svgz", PictureFormat::Png}};
  for (const auto& c : cases) EXPECT_EQ(PictureFormatOf(c.path), c.format) << c.path;
}

TEST(SvgOutput, SizesInPixelsAndTextsAsText) {
  const QString svg = QString::fromUtf8(SvgBytes(120, 80, [](Canvas& c) {
    c.font.Size = 8;
    c.TextOut(10, 10, "U17");
  }));
  EXPECT_TRUE(svg.contains("width=\"120px\"")) << svg.left(300).toStdString();
  EXPECT_TRUE(svg.contains("height=\"80px\""));
  EXPECT_TRUE(svg.contains("viewBox=\"0 0 120 80\""));
  EXPECT_TRUE(svg.contains(">U17</text>"));
  // A unitless size is read in other viewers' own units.
  EXPECT_TRUE(svg.contains("font-size=\"11px\""));
  EXPECT_FALSE(svg.contains(QRegularExpression("font-size=\"[0-9.]+\"")));
}

// NotXor marks are drawn twice to vanish; a vector file cannot undo them,
// so they are left out. Texts and fills always copy.
TEST(SvgOutput, NotXorShapesAreLeftOut) {
  auto shapes = [](PenMode mode) {
    const QString svg = QString::fromUtf8(SvgBytes(60, 40, [mode](Canvas& c) {
      c.pen.Mode = mode;
      c.pen.Color = colors::Red;
      c.Rectangle(5, 5, 20, 20);
      c.Ellipse(25, 5, 40, 20);
      c.MoveTo(1, 30);
      c.LineTo(50, 30);
    }));
    return svg.count("<rect") + svg.count("<ellipse") + svg.count("<path") + svg.count("<polyline");
  };
  EXPECT_GT(shapes(PenMode::Copy), 3);
  EXPECT_EQ(shapes(PenMode::NotXor), 0);
}

TEST(PdfOutput, OnePageOfThePicturesSizeInPoints) {
  const QByteArray pdf = PdfBytes(333, 77, [](Canvas& c) { c.FillRect(0, 0, 10, 10); });
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_TRUE(QString::fromLatin1(pdf).contains(
      QRegularExpression("/MediaBox \\[0 0 333(\\.0*)? 77(\\.0*)?\\]")));
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
}

// Pages that hold more than the picture place it with the painter's
// transform; the picture stays clipped to its own size there, and the
// painter comes back as it was given.
TEST(PainterCanvasOnACallersPainter, PlacedClippedAndRestored) {
  QImage page(100, 100, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  p.translate(10, 20);
  {
    PainterCanvas canvas(p, 30, 30);
    canvas.brush.Color = colors::Red;
    canvas.FillRect(-5, -5, 50, 50);
  }
  EXPECT_EQ(p.transform(), QTransform::fromTranslate(10, 20));
  EXPECT_FALSE(p.hasClipping());
  p.end();
  const struct {
    int x, y;
    QRgb colour;
  } cases[] = {{10, 20, 0xFFFF0000u},
               {39, 49, 0xFFFF0000u},
               {9, 20, 0xFFFFFFFFu},
               {40, 30, 0xFFFFFFFFu},
               {20, 50, 0xFFFFFFFFu}};
  for (const auto& c : cases) EXPECT_EQ(page.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

}  // namespace
}  // namespace canvas
