#include "picture_export.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "painter_canvas.h"
#include "picture_recorder.h"
#include "qimage_canvas.h"
#include "vector_output.h"

namespace canvas {
namespace {

double ToLinear(int v) {
  const double s = v / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

int ToSrgb(double l) {
  const double s = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
  return std::clamp(static_cast<int>(std::lround(s * 255.0)), 0, 255);
}

double Luminance(WinColor c) {
  return 0.2126 * ToLinear(static_cast<int>(c & 0xFFu)) +
         0.7152 * ToLinear(static_cast<int>((c >> 8) & 0xFFu)) +
         0.0722 * ToLinear(static_cast<int>((c >> 16) & 0xFFu));
}

// The paper colours' light (relative luminance). An ink at or below the
// knee already reads on white (4.2:1) and stays as it is; above it the light
// is pressed linearly into the knee..top band, so the brightest ink ends at
// 0.28, 1.05 / 0.33 = 3.18 times less light than the paper (room for the
// rounding to 8 bits). Pressing only what is too light keeps bright inks
// near the top of the band, where they still show their hue: scaling every
// ink by 0.28 turned Find Net's orange into a brown beside a dark red.
constexpr double kPaperKnee = 0.2;
constexpr double kPaperTop = 0.28;

// Caption layout, in pixels: the font's pixel size, the distance between
// lines and the margin around the block.
constexpr int kCaptionFontPixels = 13;
constexpr int kCaptionLine = 18;
constexpr int kCaptionPad = 8;
constexpr WinColor kCaptionInk = 0x202020;

QColor ToQColor(WinColor c) {
  return QColor::fromRgb(ToQRgb(c));
}

int PageHeight(const ExportPicture& picture) {
  return picture.Height + (picture.Caption ? CaptionHeight(*picture.Caption) : 0);
}

// The part of the picture a page shows.
QRect ShownArea(const ExportPicture& picture) {
  const QRect all(0, 0, picture.Width, picture.Height);
  return picture.Area.isEmpty() ? all : picture.Area & all;
}

// Margin in pixels kept around the drawn part of a picture on a page.
constexpr int kDrawnMargin = 8;

std::vector<CanvasCall> CallsInColours(const ExportPicture& picture) {
  return picture.Paper ? PaperCalls(picture.Calls, picture.Width, picture.Height) : picture.Calls;
}

// The caption's swatches in the colours the picture is drawn in.
PictureCaption CaptionInColours(const ExportPicture& picture) {
  PictureCaption caption = *picture.Caption;
  if (picture.Paper) {
    const WinColor background = PictureBackground(picture.Calls, picture.Width, picture.Height);
    for (PictureCaption::Key& key : caption.Keys) key.Color = PaperColor(key.Color, background);
  }
  return caption;
}

// Replays the picture on a painter canvas and draws the caption below the
// area with the canvas's own painter.
void DrawPage(Canvas& canvas, const std::vector<CanvasCall>& calls, const ExportPicture& picture,
              const QRect& area) {
  ReplayCalls(calls, canvas);
  if (!picture.Caption) return;
  auto* painterCanvas = dynamic_cast<PainterCanvas*>(&canvas);
  if (!painterCanvas) return;
  QPainter& p = painterCanvas->ActivePainter();
  p.save();
  DrawCaption(p,
              QRectF(area.left(), area.top() + area.height(), area.width(),
                     CaptionHeight(*picture.Caption)),
              CaptionInColours(picture));
  p.restore();
}

}  // namespace

double ContrastAgainstWhite(WinColor colour) {
  return 1.05 / (Luminance(colour) + 0.05);
}

WinColor PaperColor(WinColor colour, WinColor background) {
  colour &= 0xFFFFFFu;
  if (colour == (background & 0xFFFFFFu)) return colors::White;
  // White is the screen's brightest ink (the older viewer's first mark):
  // on paper the darkest, so it stands apart from the greys around it.
  if (colour == colors::White) return colors::Black;
  const double light = Luminance(colour);
  if (light <= kPaperKnee) return colour;
  // Every channel by the same factor: the hue and saturation stay, and the
  // band is strictly rising, so lighter stays lighter and no two inks meet.
  const double scale =
      (kPaperKnee + (kPaperTop - kPaperKnee) * (light - kPaperKnee) / (1.0 - kPaperKnee)) / light;
  const auto channel = [colour, scale](int shift) {
    return static_cast<WinColor>(
        ToSrgb(ToLinear(static_cast<int>((colour >> shift) & 0xFFu)) * scale));
  };
  return channel(0) | (channel(8) << 8) | (channel(16) << 16);
}

WinColor PictureBackground(const std::vector<CanvasCall>& calls, int width, int height) {
  WinColor background = colors::Black;
  if (!calls.empty()) {
    const CanvasCall& first = calls.front();
    const bool fills =
        first.kind == CanvasCall::Kind::FillRect || first.kind == CanvasCall::Kind::Rectangle;
    if (fills && first.brush.Style == BrushStyle::Solid && std::min(first.x1, first.x2) <= 0 &&
        std::min(first.y1, first.y2) <= 0 && std::max(first.x1, first.x2) >= width &&
        std::max(first.y1, first.y2) >= height)
      background = first.brush.Color;
  }
  return background;
}

std::vector<CanvasCall> PaperCalls(const std::vector<CanvasCall>& calls, int width, int height) {
  const WinColor background = PictureBackground(calls, width, height);
  std::vector<CanvasCall> paper = calls;
  for (CanvasCall& c : paper) {
    c.pen.Color = PaperColor(c.pen.Color, background);
    c.brush.Color = PaperColor(c.brush.Color, background);
    c.font.Color = PaperColor(c.font.Color, background);
  }
  return paper;
}

int CaptionHeight(const PictureCaption& caption) {
  const int lines = 2 + static_cast<int>(caption.Lines.size() + caption.Keys.size());
  return 2 * kCaptionPad + lines * kCaptionLine;
}

void DrawCaption(QPainter& painter, const QRectF& area, const PictureCaption& caption) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(area, Qt::white);
  painter.setPen(QPen(ToQColor(kCaptionInk), 1));
  painter.drawLine(QPointF(area.left(), area.top() + 0.5), QPointF(area.right(), area.top() + 0.5));

  QFont font;
  font.setPixelSize(kCaptionFontPixels);
  QFont bold = font;
  bold.setBold(true);
  const double left = area.left() + kCaptionPad;
  const double width = std::max(0.0, area.width() - 2 * kCaptionPad);
  double y = area.top() + kCaptionPad;
  const auto line = [&](const QFont& f, double x, const QString& text, Qt::Alignment align) {
    painter.setFont(f);
    const double w = std::max(0.0, left + width - x);
    const QString shown = QFontMetricsF(f, painter.device()).elidedText(text, Qt::ElideMiddle, w);
    painter.drawText(QRectF(x, y, w, kCaptionLine), align | Qt::AlignVCenter, shown);
  };

  painter.setPen(ToQColor(kCaptionInk));
  line(bold, left, caption.FileName, Qt::AlignLeft);
  y += kCaptionLine;
  line(font, left, caption.DateTime, Qt::AlignLeft);
  y += kCaptionLine;
  for (const QString& text : caption.Lines) {
    line(font, left, text, Qt::AlignLeft);
    y += kCaptionLine;
  }
  const double swatch = kCaptionLine - 6;
  for (const PictureCaption::Key& key : caption.Keys) {
    painter.setPen(QPen(ToQColor(kCaptionInk), 1));
    painter.setBrush(ToQColor(key.Color));
    painter.drawRect(QRectF(left + 0.5, y + 3.5, swatch, swatch));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ToQColor(kCaptionInk));
    double x = left + swatch + 8;
    if (!key.Sign.isEmpty()) {
      line(font, x, key.Sign, Qt::AlignLeft);
      x += QFontMetricsF(font, painter.device()).horizontalAdvance(key.Sign) + 6;
    }
    line(font, x, key.Text, Qt::AlignLeft);
    y += kCaptionLine;
  }
}

QImage PictureImage(const ExportPicture& picture) {
  const std::vector<CanvasCall> calls = CallsInColours(picture);
  QImageCanvas canvas(std::max(picture.Width, 1), std::max(picture.Height, 1), picture.Ratio);
  ReplayCalls(calls, canvas);
  QImage image = canvas.Image();
  if (!picture.Caption) return image;
  const int captionHeight = CaptionHeight(*picture.Caption);
  const auto device = [&canvas](int v) { return static_cast<int>(canvas.ToDevice(v)); };
  QImage page(device(picture.Width), device(picture.Height + captionHeight), QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    QImage plain = image;
    plain.setDevicePixelRatio(1.0);
    p.drawImage(0, 0, plain);
    p.scale(picture.Ratio, picture.Ratio);
    DrawCaption(p, QRectF(0, picture.Height, picture.Width, captionHeight),
                CaptionInColours(picture));
  }
  page.setDevicePixelRatio(picture.Ratio);
  return page;
}

platform::SaveResult WritePicture(const std::string& path, const ExportPicture& picture) {
  const PictureFormat format = PictureFormatOf(path);
  if (format == PictureFormat::Png) return WritePng(path, PictureImage(picture));
  const std::vector<CanvasCall> calls = CallsInColours(picture);
  const QRect all(0, 0, picture.Width, picture.Height);
  const auto draw = [&calls, &picture, &all](Canvas& c) { DrawPage(c, calls, picture, all); };
  const int height = PageHeight(picture);
  return format == PictureFormat::Svg ? WriteSvg(path, picture.Width, height, draw)
                                      : WritePdf(path, picture.Width, height, draw);
}

QRect DrawnArea(const ExportPicture& picture) {
  const QRect all(0, 0, picture.Width, picture.Height);
  if (picture.Width <= 0 || picture.Height <= 0) return all;
  QImageCanvas canvas(picture.Width, picture.Height);
  ReplayCalls(picture.Calls, canvas);
  const QImage image = canvas.Image().convertToFormat(QImage::Format_RGB32);
  const QRgb ground =
      ToQRgb(PictureBackground(picture.Calls, picture.Width, picture.Height)) | 0xFF000000u;
  int left = picture.Width, right = -1, top = picture.Height, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int first = 0;
    while (first < image.width() && (row[first] | 0xFF000000u) == ground) ++first;
    if (first == image.width()) continue;
    int last = image.width() - 1;
    while ((row[last] | 0xFF000000u) == ground) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (right < 0) return all;
  return QRect(QPoint(left, top), QPoint(right, bottom))
             .adjusted(-kDrawnMargin, -kDrawnMargin, kDrawnMargin, kDrawnMargin) &
         all;
}

bool PageIsLandscape(const ExportPicture& picture) {
  const QRect shown = ShownArea(picture);
  return shown.width() > PageHeight(picture) - picture.Height + shown.height();
}

bool PaintPictureOnPage(QPaintDevice& device, const QRectF& area, const ExportPicture& picture) {
  const QRect shown = ShownArea(picture);
  const int width = std::max(shown.width(), 1);
  const int height = std::max(PageHeight(picture) - picture.Height + shown.height(), 1);
  const double scale = std::min(area.width() / width, area.height() / height);
  if (!(scale > 0)) return false;
  const std::vector<CanvasCall> calls = CallsInColours(picture);
  PainterCanvas canvas(device, picture.Width, picture.Height);
  canvas.SetKeepHairlines(true);
  QPainter& p = canvas.ActivePainter();
  if (!p.isActive()) return false;
  // The canvas clips to its picture in device units; on a page the picture
  // is scaled and moved, so the clip is set again in the picture's own
  // pixels, around the area and its caption.
  p.setClipping(false);
  p.translate(area.left() + (area.width() - width * scale) / 2,
              area.top() + (area.height() - height * scale) / 2);
  p.scale(scale, scale);
  p.translate(-shown.left(), -shown.top());
  p.setClipRect(QRectF(shown.left(), shown.top(), width, height));
  DrawPage(canvas, calls, picture, shown);
  canvas.Flush();
  return true;
}

}  // namespace canvas
