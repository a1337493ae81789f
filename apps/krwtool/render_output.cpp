#include "render_output.h"

#include <QBuffer>
#include <QLocale>
#include <cmath>

#include "commands.h"
#include "canvas/export_service.h"
#include "canvas/vector_output.h"
#include "platform/conversions.h"
#include "platform/safe_save.h"

namespace krwtool {

bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const auto w = platform::StrToInt(text.substr(0, x));
  const auto h = platform::StrToInt(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return false;
  width = *w;
  height = *h;
  return true;
}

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

int WriteRenderOutput(const std::string& output, const canvas::PictureRecorder& picture,
                      double scale, const RenderExtras& extras) {
  const canvas::ExportPicture recorded = canvas::RecordedPicture(picture, scale);
  // Unlike the viewers' exports, a render has its caption only when asked
  // for, on every format.
  canvas::ExportOptions options;
  options.Paper = extras.Paper;
  options.CaptionOnPng = options.CaptionOnVector = extras.Caption.has_value();
  const canvas::PictureCaption caption = extras.Caption.value_or(canvas::PictureCaption{});
  const bool plain = !extras.Paper && !extras.Caption;
  const bool overlay =
      extras.Overlay && plain && canvas::PictureFormatOf(output) == canvas::PictureFormat::Png;
  if (IsJpegPath(output) || overlay) {
    QImage image = canvas::PictureImage(canvas::PictureForFile(output, recorded, caption, options));
    if (extras.Overlay && plain) extras.Overlay(image);
    return SaveRaster(output, image);
  }
  const platform::SaveResult saved = canvas::ExportPictureFile(output, recorded, caption, options);
  return saved.Ok ? 0 : Fail(saved.Error);
}

}  // namespace krwtool
