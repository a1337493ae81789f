#include "render_output.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <cmath>

#include "commands.h"
#include "canvas/picture_export.h"
#include "canvas/qimage_canvas.h"
#include "canvas/vector_output.h"
#include "platform/safe_save.h"

namespace krwtool {

bool ParseScale(const std::string& text, double& scale) {
  bool ok = false;
  const double v = QLocale::c().toDouble(QString::fromStdString(text), &ok);
  if (!ok || !std::isfinite(v) || v < 1.0 || v > 4.0) return false;
  scale = v;
  return true;
}

namespace {

bool EndsWithNoCase(const std::string& text, const char* suffix) {
  return QString::fromStdString(text).endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

bool IsJpegPath(const std::string& path) {
  return EndsWithNoCase(path, ".jpg") || EndsWithNoCase(path, ".jpeg");
}

// The raster picture as a file of its type, written whole or not at all.
int SaveRaster(const std::string& output, const QImage& image) {
  const bool jpeg = IsJpegPath(output);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Thin lines and small labels: well above the encoder's default quality.
  if (!image.save(&buffer, jpeg ? "JPG" : "PNG", jpeg ? 95 : -1))
    return Fail("cannot encode '" + output + "' as " + (jpeg ? "JPEG" : "PNG"));
  const platform::SaveResult saved = platform::SaveFileAtomically(
      output, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return saved.Ok ? 0 : Fail(saved.Error);
}

}  // namespace

int CheckRenderOutput(const std::string& output) {
  if (output.empty()) return Fail("render needs -o OUT.png", 2);
  for (const char* suffix : {".png", ".jpg", ".jpeg", ".svg", ".pdf"})
    if (EndsWithNoCase(output, suffix)) return 0;
  return Fail("-o '" + output +
                  "': the picture's type comes from its name; use .png, .jpg, "
                  ".jpeg, .svg or .pdf",
              2);
}

int WriteRenderOutput(const std::string& output, const QImage& image,
                      const platform::PictureRecorder& picture, double scale,
                      const RenderExtras& extras) {
  const int w = picture.Width(), h = picture.Height();
  if (extras.Paper || extras.Caption) {
    platform::ExportPicture page;
    page.Calls = picture.Calls();
    page.Width = w;
    page.Height = h;
    page.Ratio = scale;
    page.Paper = extras.Paper;
    page.Caption = extras.Caption;
    if (IsJpegPath(output)) return SaveRaster(output, platform::PictureImage(page));
    const platform::SaveResult written = platform::WritePicture(output, page);
    return written.Ok ? 0 : Fail(written.Error);
  }
  const auto draw = [&picture](platform::Canvas& c) { picture.Replay(c); };
  platform::SaveResult saved;
  switch (platform::PictureFormatOf(output)) {
    case platform::PictureFormat::Png: {
      QImage png = image;
      if (scale != 1.0) {
        platform::QImageCanvas canvas(w, h, scale);
        picture.Replay(canvas);
        png = canvas.Image();
      }
      if (extras.Overlay) {
        png = png.copy();  // never over the window's own picture
        extras.Overlay(png);
      }
      return SaveRaster(output, png);
    }
    case platform::PictureFormat::Svg:
      saved = platform::WriteSvg(output, w, h, draw);
      break;
    case platform::PictureFormat::Pdf:
      saved = platform::WritePdf(output, w, h, draw);
      break;
  }
  return saved.Ok ? 0 : Fail(saved.Error);
}

}  // namespace krwtool
