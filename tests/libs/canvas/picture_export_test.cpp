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
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "export_service.h"
#include "picture_recorder.h"
#include "qimage_canvas.h"
#include "vector_output.h"

namespace canvas {
namespace {

// A picture as the viewers draw one: a black clear, a white frame, a red
// disc and a label in yellow on black.
std::vector<canvas::CanvasCall> SmallPicture(int w, int h) {
  canvas::RecordingCanvas rec(w, h);
  rec.brush = {colors::Black, canvas::BrushStyle::Solid};
  rec.FillRect(0, 0, w, h);
  rec.pen.Color = colors::White;
  rec.brush.Style = canvas::BrushStyle::Clear;
  rec.Rectangle(10, 10, w - 10, h - 10);
  rec.pen.Color = colors::Red;
  rec.brush = {colors::Red, canvas::BrushStyle::Solid};
  rec.Ellipse(20, 20, 40, 40);
  rec.brush = {colors::Black, canvas::BrushStyle::Solid};
  rec.font.Color = colors::Yellow;
  rec.TextOut(50, 20, "U1");
  return rec.Calls();
}

canvas::PictureCaption SmallCaption() {
  canvas::PictureCaption c;
  c.FileName = QStringLiteral("board.krw");
  c.DateTime = QStringLiteral("2026-01-02 03:04");
  c.Lines = {QStringLiteral("Top View (Pin Map)"), QStringLiteral("Rotate 0,Rate=1")};
  c.Keys = {{colors::Red, QStringLiteral("Net 1: GND")}};
  return c;
}

TEST(PaperColors, EveryColourReadsOnWhiteAndTheBackgroundIsWhite) {
  EXPECT_NEAR(canvas::ContrastAgainstWhite(colors::Black), 21.0, 0.01);
  EXPECT_NEAR(canvas::ContrastAgainstWhite(colors::White), 1.0, 0.01);
  // Every colour of a 4-step grid of each channel, the named ones, and the
  // light ones the viewers mark with (white, aqua, yellow, lime).
  for (int r = 0; r <= 255; r += 17)
    for (int g = 0; g <= 255; g += 17)
      for (int b = 0; b <= 255; b += 17) {
        const WinColor c = static_cast<WinColor>(r | (g << 8) | (b << 16));
        const WinColor paper = canvas::PaperColor(c, colors::Black);
        if (c == colors::Black) continue;
        ASSERT_GE(canvas::ContrastAgainstWhite(paper), 3.0) << std::hex << c << " -> " << paper;
      }
  EXPECT_EQ(canvas::PaperColor(colors::Black, colors::Black), colors::White);
  EXPECT_EQ(canvas::PaperColor(0x123456, 0x123456), colors::White);
  // Against another background black stays black.
  EXPECT_EQ(canvas::PaperColor(colors::Black, colors::White), colors::Black);
}

TEST(PaperColors, MarksStayDistinctAndKeepTheirOrder) {
  // The older viewer's marks and the Find Net colours, and the greys and
  // teal the unmarked items are drawn in.
  const WinColor marks[] = {colors::White, colors::Red,    colors::Aqua, colors::Lime,
                            4227327,       colors::Yellow, colors::Teal, 0x808080,
                            colors::Blue,  colors::Fuchsia};
  std::set<WinColor> seen;
  for (WinColor m : marks)
    EXPECT_TRUE(seen.insert(canvas::PaperColor(m, colors::Black)).second) << m;
  // Lighter stays lighter, except white, which turns black: the older
  // viewer's white marks must not fade into its grey labels.
  EXPECT_LT(canvas::ContrastAgainstWhite(canvas::PaperColor(0xC0C0C0, 0)),
            canvas::ContrastAgainstWhite(canvas::PaperColor(0x808080, 0)));
  EXPECT_EQ(canvas::PaperColor(colors::White, colors::Black), colors::Black);
}

constexpr double kPi = 3.14159265358979323846;

// CIE L*a*b* (D65) of a Windows RGB colour, for distances as the eye sees them.
std::array<double, 3> Lab(WinColor c) {
  const auto lin = [c](int shift) {
    const double s = static_cast<double>((c >> shift) & 0xFFu) / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double r = lin(0), g = lin(8), b = lin(16);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.9505;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.089;
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// Paper colours once scaled every ink to 0.28 of its light: Find Net's
// orange became a brown 26 apart from the red's dark red, a second dark red
// on the page. The three nets stay as far apart as on a bright ink and keep
// their hue.
TEST(PaperColors, TheThreeFindNetColoursStayApartAndKeepTheirHue) {
  const WinColor nets[3] = {0x0000FF, 0x00FF00, 4227327};  // red, lime, orange
  std::array<double, 3> paper[3];
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const WinColor ink = canvas::PaperColor(nets[i], colors::Black);
    EXPECT_GE(canvas::ContrastAgainstWhite(ink), 3.0);
    paper[i] = Lab(ink);
    const std::array<double, 3> screen = Lab(nets[i]);
    const double hueShift = std::remainder(
        std::atan2(paper[i][2], paper[i][1]) - std::atan2(screen[2], screen[1]), 2 * kPi);
    EXPECT_LT(std::abs(hueShift) * 180 / kPi, 5.0);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      const double distance = std::hypot(paper[i][0] - paper[j][0], paper[i][1] - paper[j][1],
                                         paper[i][2] - paper[j][2]);
      EXPECT_GE(distance, 40.0) << i << " and " << j;
    }
}

TEST(PaperColors, CallsTakeTheirBackgroundFromTheClear) {
  const std::vector<canvas::CanvasCall> paper = canvas::PaperCalls(SmallPicture(100, 60), 100, 60);
  EXPECT_EQ(paper[0].brush.Color, colors::White);  // the clear
  EXPECT_EQ(paper[3].brush.Color, colors::White);  // the label's box
  EXPECT_NE(paper[3].font.Color, colors::White);   // yellow text, now dark
  EXPECT_GE(canvas::ContrastAgainstWhite(paper[2].pen.Color), 3.0);
  // A picture that starts with no clear keeps black as its background.
  const std::vector<canvas::CanvasCall> all = SmallPicture(100, 60);
  const std::vector<canvas::CanvasCall> noClear(all.begin() + 1, all.end());
  EXPECT_EQ(canvas::PaperCalls(noClear, 100, 60).back().brush.Color, colors::White);
}

TEST(PictureImage, WithoutCaptionItIsThePictureAndACaptionGrowsThePage) {
  canvas::ExportPicture picture;
  picture.Calls = SmallPicture(120, 80);
  picture.Width = 120;
  picture.Height = 80;
  canvas::QImageCanvas direct(120, 80);
  canvas::ReplayCalls(picture.Calls, direct);
  EXPECT_EQ(canvas::PictureImage(picture), direct.Image());

  picture.Caption = SmallCaption();
  const QImage page = canvas::PictureImage(picture);
  ASSERT_EQ(page.height(), 80 + canvas::CaptionHeight(SmallCaption()));
  EXPECT_EQ(page.copy(0, 0, 120, 80), direct.Image().convertToFormat(page.format()));
  EXPECT_EQ(page.pixel(2, 80 + canvas::CaptionHeight(SmallCaption()) - 2), qRgb(255, 255, 255));

  // At device ratio 2 every part is twice as large.
  picture.Ratio = 2.0;
  const QImage sharp = canvas::PictureImage(picture);
  EXPECT_EQ(sharp.width(), 240);
  EXPECT_EQ(sharp.height(), 2 * (80 + canvas::CaptionHeight(SmallCaption())));

  picture.Ratio = 1.0;
  picture.Paper = true;
  picture.Caption.reset();
  const QImage paper = canvas::PictureImage(picture);
  EXPECT_EQ(paper.pixel(2, 2), qRgb(255, 255, 255));
  EXPECT_EQ(paper.pixel(30, 30), canvas::ToQRgb(canvas::PaperColor(colors::Red, colors::Black)));
}

// A key's sign (the shape its marks draw) stands between the swatch and the
// text, which moves right to make room; a key without one is as before.
TEST(DrawCaption, ASignStandsBetweenSwatchAndText) {
  // The last column with ink right of the swatch (8 + 12 pixels) on the
  // key's line, the caption's last (18 pixels above the 8 of padding); -1
  // when there is none.
  const auto lastInk = [](const QString& text, const QString& sign) {
    canvas::PictureCaption c;
    c.Keys = {{colors::Red, text, sign}};
    QImage image(300, canvas::CaptionHeight(c), QImage::Format_RGB32);
    QPainter painter(&image);
    canvas::DrawCaption(painter, QRectF(0, 0, 300, image.height()), c);
    painter.end();
    int last = -1;
    for (int x = 24; x < 300; ++x)
      for (int y = image.height() - 26; y < image.height() - 8; ++y)
        if (qGray(image.pixel(x, y)) < 160) last = x;
    return last;
  };
  const QString ring = QString::fromUtf8(u8"\u25CB");
  EXPECT_EQ(lastInk(QString(), QString()), -1);
  EXPECT_GT(lastInk(QString(), ring), 24);
  const int plain = lastInk(QStringLiteral("Net 1"), QString());
  ASSERT_GT(plain, 24);
  EXPECT_GT(lastInk(QStringLiteral("Net 1"), ring), plain + 6);
}

TEST(WritePicture, SvgAndPdfCarryTheCaptionBelowThePicture) {
  QTemporaryDir dir;
  canvas::ExportPicture picture;
  picture.Calls = SmallPicture(200, 100);
  picture.Width = 200;
  picture.Height = 100;
  picture.Caption = SmallCaption();
  const int pageHeight = 100 + canvas::CaptionHeight(SmallCaption());

  const std::string svgPath = dir.filePath("p.svg").toStdString();
  ASSERT_TRUE(canvas::WritePicture(svgPath, picture).Ok);
  QFile svgFile(QString::fromStdString(svgPath));
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(svgFile.readAll());
  EXPECT_TRUE(svg.contains(QStringLiteral("height=\"%1px\"").arg(pageHeight)));
  EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 200 %1\"").arg(pageHeight)));
  for (const char* text : {"board.krw", "2026-01-02 03:04", "Top View (Pin Map)", "Net 1: GND"})
    EXPECT_TRUE(svg.contains(QString::fromLatin1(text))) << text;
  EXPECT_FALSE(svg.contains("<image"));

  const std::string pdfPath = dir.filePath("p.pdf").toStdString();
  ASSERT_TRUE(canvas::WritePicture(pdfPath, picture).Ok);
  QFile pdfFile(QString::fromStdString(pdfPath));
  ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
  EXPECT_TRUE(
      QString::fromLatin1(pdfFile.readAll())
          .contains(QRegularExpression(
              QStringLiteral("/MediaBox \\[0 0 200(\\.0*)? %1(\\.0*)?\\]").arg(pageHeight))));
}

TEST(WritePicture, AFailureNamesTheFileAndLeavesNothing) {
  QTemporaryDir dir;
  canvas::ExportPicture picture;
  picture.Calls = SmallPicture(50, 40);
  picture.Width = 50;
  picture.Height = 40;
  for (const char* name : {"missing/p.png", "missing/p.svg", "missing/p.pdf"}) {
    const std::string path = dir.filePath(name).toStdString();
    const platform::SaveResult r = canvas::WritePicture(path, picture);
    EXPECT_FALSE(r.Ok) << name;
    EXPECT_NE(r.Error.find(path), std::string::npos) << r.Error;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  }
}

// The page of a print: uniformly scaled to the area and centred in it.
TEST(PaintPage, ScalesUniformlyAndCentres) {
  canvas::RecordingCanvas rec(200, 100);
  rec.brush = {colors::Red, canvas::BrushStyle::Solid};
  rec.FillRect(0, 0, 200, 100);
  canvas::ExportPicture picture;
  picture.Calls = rec.Calls();
  picture.Width = 200;
  picture.Height = 100;
  EXPECT_TRUE(canvas::PageIsLandscape(picture));

  QPicture page;
  ASSERT_TRUE(canvas::PaintPictureOnPage(page, QRectF(0, 0, 400, 400), picture));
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
  EXPECT_FALSE(canvas::PageIsLandscape(picture));
}

// The page showed the whole window: a small board sat in the middle of a
// page of empty sides. A print shows the part drawn on, with a margin.
TEST(PaintPage, APrintShowsTheBoardsAreaNotTheEmptySides) {
  canvas::RecordingCanvas rec(400, 300);
  rec.brush = {colors::Black, canvas::BrushStyle::Solid};
  rec.FillRect(0, 0, 400, 300);
  rec.brush = {colors::Red, canvas::BrushStyle::Solid};
  rec.FillRect(150, 100, 250, 180);  // the board: 100 x 80
  canvas::ExportPicture recorded;
  recorded.Calls = rec.Calls();
  recorded.Width = 400;
  recorded.Height = 300;
  const canvas::ExportPicture printed = PictureForPrint(recorded, SmallCaption());
  EXPECT_EQ(printed.Area, QRect(142, 92, 116, 96));
  EXPECT_TRUE(printed.Paper);
  ASSERT_TRUE(printed.Caption);

  QPicture page;
  ASSERT_TRUE(canvas::PaintPictureOnPage(page, QRectF(0, 0, 1000, 2000), printed));
  QImage image(1000, 2000, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.drawPicture(0, 0, page);
  }
  // The board and its margin span the page's width (the caption below it).
  const QRgb board = canvas::ToQRgb(canvas::PaperColor(colors::Red, colors::Black));
  int left = 1000, right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == board) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  const double scale = 1000.0 / 116;
  EXPECT_NEAR(left, 8 * scale, 2);
  EXPECT_NEAR(right, 1000 - 8 * scale, 2);

  // Nothing drawn: the whole picture.
  canvas::RecordingCanvas empty(400, 300);
  empty.brush = {colors::Black, canvas::BrushStyle::Solid};
  empty.FillRect(0, 0, 400, 300);
  recorded.Calls = empty.Calls();
  EXPECT_EQ(canvas::DrawnArea(recorded), QRect(0, 0, 400, 300));
}

// A preview shows the page far smaller than it is printed: frames drawn as
// one-pixel fills (KerrowR4's part frames) lost edges at the preview's
// fitted zoom. Every edge of every frame shows.
TEST(PaintPage, EveryFrameEdgeShowsOnAReducedPage) {
  canvas::RecordingCanvas rec(1600, 1000);
  rec.brush = {colors::Black, canvas::BrushStyle::Solid};
  rec.FillRect(0, 0, 1600, 1000);
  rec.brush.Color = colors::Lime;
  struct Frame {
    int x1, y1, x2, y2;
  };
  std::vector<Frame> frames;
  for (int i = 0; i < 12; ++i) {
    const Frame f{40 + 127 * i, 30 + 71 * i, 40 + 127 * i + 57 + i, 30 + 71 * i + 43 + i};
    rec.FillRect(f.x1, f.y1, f.x2, f.y1 + 1);
    rec.FillRect(f.x1, f.y2 - 1, f.x2, f.y2);
    rec.FillRect(f.x1, f.y1, f.x1 + 1, f.y2);
    rec.FillRect(f.x2 - 1, f.y1, f.x2, f.y2);
    frames.push_back(f);
  }
  canvas::ExportPicture picture;
  picture.Calls = rec.Calls();
  picture.Width = 1600;
  picture.Height = 1000;
  QPicture page;
  ASSERT_TRUE(canvas::PaintPictureOnPage(page, QRectF(0, 0, 1600, 1000), picture));
  const double zoom = 0.23;  // a fitted preview of a page this size
  QImage image(static_cast<int>(1600 * zoom) + 1, static_cast<int>(1000 * zoom) + 1,
               QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter p(&image);
    p.scale(zoom, zoom);
    p.drawPicture(0, 0, page);
  }
  const auto lit = [&image](double x, double y) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.valid(px + dx, py + dy) && qGreen(image.pixel(px + dx, py + dy)) > 20)
          return true;
    return false;
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.x1);
    const double mx = (f.x1 + f.x2) / 2.0 * zoom, my = (f.y1 + f.y2) / 2.0 * zoom;
    EXPECT_TRUE(lit(mx, f.y1 * zoom)) << "top";
    EXPECT_TRUE(lit(mx, (f.y2 - 1) * zoom)) << "bottom";
    EXPECT_TRUE(lit(f.x1 * zoom, my)) << "left";
    EXPECT_TRUE(lit((f.x2 - 1) * zoom, my)) << "right";
  }
}

}  // namespace
}  // namespace canvas
