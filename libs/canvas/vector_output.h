#pragma once
// Pictures as files: the PNG of an image canvas, and SVG and PDF drawn
// through a PainterCanvas on a vector device with the same calls, so the
// vector file lines up with the PNG of the same picture pixel for pixel.
//
// The SVG's width, height and view box are the picture's size in pixels;
// the PDF is one page of exactly width x height points (no margins, no named
// page size), its texts real text. Every write is atomic (platform's safe
// save): a failure names the file and the reason, and leaves nothing behind
// nor harms an earlier file.
#include <QByteArray>
#include <QImage>
#include <functional>
#include <string>

#include "canvas.h"

class QPainter;
#include "platform/safe_save.h"

namespace canvas {

// Draws the picture on the canvas it is given (width x height logical pixels).
using DrawPicture = std::function<void(Canvas&)>;

enum class PictureFormat { Png, Svg, Pdf };

// By the file name's suffix, case-insensitive: ".svg", ".pdf", anything
// else PNG.
PictureFormat PictureFormatOf(const std::string& path);

QByteArray SvgBytes(int width, int height, const DrawPicture& draw);
QByteArray PdfBytes(int width, int height, const DrawPicture& draw);

// The documents themselves, for pages that hold more than the picture (a
// caption below it): paint gets an active painter whose unit is one pixel
// (one point in the PDF) on a page of width x height, and may draw the
// picture through PainterCanvas(painter, w, h) after translating it.
using PaintPage = std::function<void(QPainter&)>;
QByteArray SvgDocument(int width, int height, const PaintPage& paint);
QByteArray PdfDocument(int width, int height, const PaintPage& paint);
QByteArray PngBytes(const QImage& image);

platform::SaveResult WriteSvg(const std::string& path, int width, int height,
                              const DrawPicture& draw);
platform::SaveResult WritePdf(const std::string& path, int width, int height,
                              const DrawPicture& draw);
platform::SaveResult WritePng(const std::string& path, const QImage& image);

}  // namespace canvas
