// Printing through QPrinter into a PDF file, and the preview dialog.
#include "print_picture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string>

#include "recording_canvas.h"

namespace platform {
namespace {

canvas::ExportPicture Picture(int w, int h) {
  canvas::RecordingCanvas rec(w, h);
  rec.brush = {colors::Black, canvas::BrushStyle::Solid};
  rec.FillRect(0, 0, w, h);
  rec.pen.Color = colors::White;
  rec.brush = {colors::Black, canvas::BrushStyle::Solid};
  rec.Rectangle(10, 10, 60, 40);
  rec.font.Color = colors::Yellow;
  rec.TextOut(12, 42, "U17");
  canvas::ExportPicture p;
  p.Calls = rec.Calls();
  p.Width = w;
  p.Height = h;
  p.Paper = true;
  p.Caption = canvas::PictureCaption{QStringLiteral("demo.krw"),
                                     QStringLiteral("2026-01-02 03:04"),
                                     {QStringLiteral("Top View (Pin Map)")},
                                     {{colors::Red, QStringLiteral("Net 1: GND")}}};
  return p;
}

std::string PdfText(const QString& path) {
  std::string text;
  const std::string command = "pdftotext '" + path.toStdString() + "' - 2>/dev/null";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

TEST(PrintPicture, OnePageTurnedToThePicturesShapeWithItsTextsAndCaption) {
  QTemporaryDir dir;
  const struct {
    int w, h;
    QPageLayout::Orientation orientation;
  } cases[] = {{800, 300, QPageLayout::Landscape}, {300, 800, QPageLayout::Portrait}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    const QString path = dir.filePath(QStringLiteral("print-%1.pdf").arg(c.w));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_TRUE(PrintPicture(printer, Picture(c.w, c.h)));
    EXPECT_EQ(printer.pageLayout().orientation(), c.orientation);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
    const std::string text = PdfText(path);
    for (const char* t : {"U17", "demo.krw", "Top View (Pin Map)", "Net 1: GND"})
      EXPECT_NE(text.find(t), std::string::npos) << t << " in: " << text;
  }
}

// The preview's page setup chose the paper and its turn; each repaint of
// the preview turned the page back by the picture's shape. The page is now
// the chosen one, and the picture fills its printable width or height.
TEST(PrintPicture, ThePageIsThePaperAndTurnChosen) {
  QTemporaryDir dir;
  const struct {
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
    const char* mediaBox;  // in points
  } cases[] = {{QPageSize::A4, QPageLayout::Portrait, "0 0 595.000000 842.000000"},
               {QPageSize::Letter, QPageLayout::Landscape, "0 0 792.000000 612.000000"},
               {QPageSize::A5, QPageLayout::Portrait, "0 0 420.000000 595.000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mediaBox);
    const QString path = dir.filePath(QStringLiteral("page-%1.pdf").arg(int(c.size)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(c.size));
    printer.setPageOrientation(c.orientation);
    ASSERT_TRUE(PrintOnChosenPage(printer, Picture(800, 300)));
    EXPECT_EQ(printer.pageLayout().orientation(), c.orientation);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.contains(QByteArray("/MediaBox [") + c.mediaBox)) << path.toStdString();
  }
}

TEST(PrintPicture, AFileThatCannotBeMadeIsAFailure) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString path = dir.filePath(QStringLiteral("missing/print.pdf"));
  printer.setOutputFileName(path);
  QString error;
  EXPECT_FALSE(PrintPicture(printer, Picture(200, 100), &error));
  EXPECT_TRUE(error.contains(path)) << error.toStdString();
  EXPECT_FALSE(QFile::exists(path));
}

TEST(PrintPreview, OpensWithThePageAndCloses) {
  bool seen = false;
  QTimer::singleShot(0, [&seen] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    seen = preview && preview->windowTitle() == QStringLiteral("Print Preview");
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  // A fallback so that a dialog that did not close cannot hang the test.
  QTimer::singleShot(5000, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  ShowPrintPreview(nullptr, QStringLiteral("Print Preview"), Picture(400, 200));
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace platform
