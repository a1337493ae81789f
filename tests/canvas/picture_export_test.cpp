// Pictures leaving a viewer: paper colours, the caption block, the PNG,
// SVG and PDF of recorded calls, and the scaled page of a print.
#include "picture_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "picture_recorder.h"
#include "qimage_canvas.h"
#include "vector_output.h"

namespace platform {
namespace {

// A picture as the viewers draw one: a black clear, a white frame, a red
// disc and a label in yellow on black.
std::vector<CanvasCall> SmallPicture(int w, int h) {
  RecordingCanvas rec(w, h);
  rec.brush = {colors::Black, BrushStyle::Solid};
  rec.FillRect(0, 0, w, h);
  rec.pen.Color = colors::White;
  rec.brush.Style = BrushStyle::Clear;
  rec.Rectangle(10, 10, w - 10, h - 10);
  rec.pen.Color = colors::Red;
  rec.brush = {colors::Red, BrushStyle::Solid};
  rec.Ellipse(20, 20, 40, 40);
  rec.brush = {colors::Black, BrushStyle::Solid};
  rec.font.Color = colors::Yellow;
  rec.TextOut(50, 20, "U1");
  return rec.Calls();
}

PictureCaption SmallCaption() {
  PictureCaption c;
  c.FileName = QStringLiteral("board.krw");
  c.DateTime = QStringLiteral("2026-01-02 03:04");
  c.Lines = {QStringLiteral("Top View (Pin Map)"), QStringLiteral("Rotate 0,Rate=1")};
  c.Keys = {{colors::Red, QStringLiteral("Net 1: GND")}};
  return c;
}

TEST(PaperColors, EveryColourReadsOnWhiteAndTheBackgroundIsWhite) {
  EXPECT_NEAR(ContrastAgainstWhite(colors::Black), 21.0, 0.01);
  EXPECT_NEAR(ContrastAgainstWhite(colors::White), 1.0, 0.01);
  // Every colour of a 4-step grid of each channel, the named ones, and the
  // light ones the viewers mark with (white, aqua, yellow, lime).
  for (int r = 0; r <= 255; r += 17)
    for (int g = 0; g <= 255; g += 17)
      for (int b = 0; b <= 255; b += 17) {
        const WinColor c = static_cast<WinColor>(r | (g << 8) | (b << 16));
        const WinColor paper = PaperColor(c, colors::Black);
        if (c == colors::Black) continue;
        ASSERT_GE(ContrastAgainstWhite(paper), 3.0) << std::hex << c << " -> " << paper;
      }
  EXPECT_EQ(PaperColor(colors::Black, colors::Black), colors::White);
  EXPECT_EQ(PaperColor(0x123456, 0x123456), colors::White);
  // Against another background black stays black.
  EXPECT_EQ(PaperColor(colors::Black, colors::White), colors::Black);
}

TEST(PaperColors, MarksStayDistinctAndKeepTheirOrder) {
  // The older viewer's marks and the Find Net colours, and the greys and
  // teal the unmarked items are drawn in.
  const WinColor marks[] = {colors::White, colors::Red,    colors::Aqua, colors::Lime,
                            4227327,       colors::Yellow, colors::Teal, 0x808080,
                            colors::Blue,  colors::Fuchsia};
  std::set<WinColor> seen;
  for (WinColor m : marks) EXPECT_TRUE(seen.insert(PaperColor(m, colors::Black)).second) << m;
  // Lighter stays lighter, except white, which turns black: the older
  // viewer's white marks must not fade into its grey labels.
  EXPECT_LT(ContrastAgainstWhite(PaperColor(0xC0C0C0, 0)),
            ContrastAgainstWhite(PaperColor(0x808080, 0)));
  EXPECT_EQ(PaperColor(colors::White, colors::Black), colors::Black);
}

TEST(PaperColors, CallsTakeTheirBackgroundFromTheClear) {
  const std::vector<CanvasCall> paper = PaperCalls(SmallPicture(100, 60), 100, 60);
  EXPECT_EQ(paper[0].brush.Color, colors::White);  // the clear
  EXPECT_EQ(paper[3].brush.Color, colors::White);  // the label's box
  EXPECT_NE(paper[3].font.Color, colors::White);   // yellow text, now dark
  EXPECT_GE(ContrastAgainstWhite(paper[2].pen.Color), 3.0);
  // A picture that starts with no clear keeps black as its background.
  const std::vector<CanvasCall> all = SmallPicture(100, 60);
  const std::vector<CanvasCall> noClear(all.begin() + 1, all.end());
  EXPECT_EQ(PaperCalls(noClear, 100, 60).back().brush.Color, colors::White);
}

TEST(PictureImage, WithoutCaptionItIsThePictureAndACaptionGrowsThePage) {
  ExportPicture picture;
  picture.Calls = SmallPicture(120, 80);
  picture.Width = 120;
  picture.Height = 80;
  QImageCanvas direct(120, 80);
  ReplayCalls(picture.Calls, direct);
  EXPECT_EQ(PictureImage(picture), direct.Image());

  picture.Caption = SmallCaption();
  const QImage page = PictureImage(picture);
  ASSERT_EQ(page.height(), 80 + CaptionHeight(SmallCaption()));
  EXPECT_EQ(page.copy(0, 0, 120, 80), direct.Image().convertToFormat(page.format()));
  EXPECT_EQ(page.pixel(2, 80 + CaptionHeight(SmallCaption()) - 2), qRgb(255, 255, 255));

  // At device ratio 2 every part is twice as large.
  picture.Ratio = 2.0;
  const QImage sharp = PictureImage(picture);
  EXPECT_EQ(sharp.width(), 240);
  EXPECT_EQ(sharp.height(), 2 * (80 + CaptionHeight(SmallCaption())));

  picture.Ratio = 1.0;
  picture.Paper = true;
  picture.Caption.reset();
  const QImage paper = PictureImage(picture);
  EXPECT_EQ(paper.pixel(2, 2), qRgb(255, 255, 255));
  EXPECT_EQ(paper.pixel(30, 30), ToQRgb(PaperColor(colors::Red, colors::Black)));
}

TEST(WritePicture, SvgAndPdfCarryTheCaptionBelowThePicture) {
  QTemporaryDir dir;
  ExportPicture picture;
  picture.Calls = SmallPicture(200, 100);
  picture.Width = 200;
  picture.Height = 100;
  picture.Caption = SmallCaption();
  const int pageHeight = 100 + CaptionHeight(SmallCaption());

  const std::string svgPath = dir.filePath("p.svg").toStdString();
  ASSERT_TRUE(WritePicture(svgPath, picture).Ok);
  QFile svgFile(QString::fromStdString(svgPath));
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(svgFile.readAll());
  EXPECT_TRUE(svg.contains(QStringLiteral("height=\"%1px\"").arg(pageHeight)));
  EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 200 %1\"").arg(pageHeight)));
  for (const char* text : {"board.krw", "2026-01-02 03:04", "Top View (Pin Map)", "Net 1: GND"})
    EXPECT_TRUE(svg.contains(QString::fromLatin1(text))) << text;
  EXPECT_FALSE(svg.contains("<image"));

  const std::string pdfPath = dir.filePath("p.pdf").toStdString();
  ASSERT_TRUE(WritePicture(pdfPath, picture).Ok);
  QFile pdfFile(QString::fromStdString(pdfPath));
  ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
  EXPECT_TRUE(
      QString::fromLatin1(pdfFile.readAll())
          .contains(QRegularExpression(
              QStringLiteral("/MediaBox \\[0 0 200(\\.0*)? %1(\\.0*)?\\]").arg(pageHeight))));
}

TEST(WritePicture, AFailureNamesTheFileAndLeavesNothing) {
  QTemporaryDir dir;
  ExportPicture picture;
  picture.Calls = SmallPicture(50, 40);
  picture.Width = 50;
  picture.Height = 40;
  for (const char* name : {"missing/p.png", "missing/p.svg", "missing/p.pdf"}) {
    const std::string path = dir.filePath(name).toStdString();
    const SaveResult r = WritePicture(path, picture);
    EXPECT_FALSE(r.Ok) << name;
    EXPECT_NE(r.Error.find(path), std::string::npos) << r.Error;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  }
}

// The page of a print: uniformly scaled to the area and centred in it.
TEST(PaintPage, ScalesUniformlyAndCentres) {
  RecordingCanvas rec(200, 100);
  rec.brush = {colors::Red, BrushStyle::Solid};
  rec.FillRect(0, 0, 200, 100);
  ExportPicture picture;
  picture.Calls = rec.Calls();
  picture.Width = 200;
  picture.Height = 100;
  EXPECT_TRUE(PageIsLandscape(picture));

  QPicture page;
  ASSERT_TRUE(PaintPictureOnPage(page, QRectF(0, 0, 400, 400), picture));
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.drawPicture(0, 0, page);
  }
  // Twice as large, 200 pixels high, 100 pixels from the top and bottom.
  EXPECT_EQ(image.pixel(200, 95), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(200, 105), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(5, 295), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(200, 305), qRgb(255, 255, 255));

  picture.Height = 300;
  EXPECT_FALSE(PageIsLandscape(picture));
}

}  // namespace
}  // namespace platform
