#include "vector_output.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <algorithm>

#include "painter_canvas.h"

namespace canvas {
namespace {

platform::SaveResult Save(const std::string& path, const QByteArray& bytes, const char* what) {
  if (bytes.isEmpty())
    return {false, "cannot write '" + path + "': " + what + " could not be made"};
  return platform::SaveFileAtomically(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// QSvgGenerator gives the size in millimetres and font sizes without a
// unit, which other viewers read at their own scale (texts came out too
// small); the picture is in pixels, so both say so.
QByteArray PixelUnits(const QByteArray& svg, int width, int height) {
  // Bytes, not a QString: a full board's SVG runs to tens of megabytes.
  const int svgAt = svg.indexOf("<svg");
  const int svgEnd = svgAt < 0 ? -1 : svg.indexOf('>', svgAt);
  QByteArray out;
  out.reserve(svg.size() + svg.size() / 50);
  qsizetype from = 0;
  if (svgEnd > 0) {
    QString head = QString::fromUtf8(svg.mid(svgAt, svgEnd - svgAt));
    head.replace(QRegularExpression(QStringLiteral(" width=\"[^\"]*\"")),
                 QStringLiteral(" width=\"%1px\"").arg(width));
    head.replace(QRegularExpression(QStringLiteral(" height=\"[^\"]*\"")),
                 QStringLiteral(" height=\"%1px\"").arg(height));
    head.replace(QRegularExpression(QStringLiteral(" viewBox=\"[^\"]*\"")),
                 QStringLiteral(" viewBox=\"0 0 %1 %2\"").arg(width).arg(height));
    out.append(svg.constData(), svgAt);
    out.append(head.toUtf8());
    from = svgEnd;
  }
  static const QByteArray kFontSize = QByteArrayLiteral("font-size=\"");
  for (;;) {
    const qsizetype at = svg.indexOf(kFontSize, from);
    if (at < 0) break;
    qsizetype end = at + kFontSize.size();
    while (end < svg.size() && ((svg[end] >= '0' && svg[end] <= '9') || svg[end] == '.')) ++end;
    out.append(svg.constData() + from, end - from);
    // Only a bare number gets its unit.
    if (end < svg.size() && svg[end] == '"' && end > at + kFontSize.size()) out.append("px");
    from = end;
  }
  out.append(svg.constData() + from, svg.size() - from);
  return out;
}

}  // namespace

PictureFormat PictureFormatOf(const std::string& path) {
  const QString suffix =
      QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).suffix();
  if (suffix.compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) return PictureFormat::Svg;
  if (suffix.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) return PictureFormat::Pdf;
  return PictureFormat::Png;
}

QByteArray SvgDocument(int width, int height, const PaintPage& paint) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(96);
    QPainter painter(&svg);
    paint(painter);
  }
  return PixelUnits(buffer.data(), width, height);
}

QByteArray PdfDocument(int width, int height, const PaintPage& paint) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("Kerrow"));
    // One point per pixel: the page is the picture, without margins and
    // without rounding to the nearest named paper size.
    pdf.setResolution(72);
    pdf.setPageLayout(QPageLayout(
        QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&pdf);
    paint(painter);
  }
  return buffer.data();
}

QByteArray SvgBytes(int width, int height, const DrawPicture& draw) {
  return SvgDocument(width, height, [&](QPainter& p) {
    PainterCanvas canvas(p, width, height);
    draw(canvas);
  });
}

QByteArray PdfBytes(int width, int height, const DrawPicture& draw) {
  return PdfDocument(width, height, [&](QPainter& p) {
    PainterCanvas canvas(p, width, height);
    draw(canvas);
  });
}

QByteArray PngBytes(const QImage& image) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) return {};
  return buffer.data();
}

platform::SaveResult WriteSvg(const std::string& path, int width, int height,
                              const DrawPicture& draw) {
  return Save(path, SvgBytes(width, height, draw), "the SVG picture");
}

platform::SaveResult WritePdf(const std::string& path, int width, int height,
                              const DrawPicture& draw) {
  return Save(path, PdfBytes(width, height, draw), "the PDF picture");
}

platform::SaveResult WritePng(const std::string& path, const QImage& image) {
  return Save(path, PngBytes(image), "the PNG picture");
}

}  // namespace canvas
