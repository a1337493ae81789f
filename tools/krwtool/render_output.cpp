#include "render_output.h"

#include <QLocale>
#include <cmath>

#include "commands.h"
#include "canvas/export_service.h"
#include "canvas/vector_output.h"

namespace krwtool {

bool ParseScale(const std::string& text, double& scale) {
  bool ok = false;
  const double v = QLocale::c().toDouble(QString::fromStdString(text), &ok);
  if (!ok || !std::isfinite(v) || v < 1.0 || v > 4.0) return false;
  scale = v;
  return true;
}

int WriteRenderOutput(const std::string& output, const platform::PictureRecorder& picture,
                      double scale, const RenderExtras& extras) {
  const platform::ExportPicture recorded = platform::RecordedPicture(picture, scale);
  if (extras.Overlay && !extras.Paper && !extras.Caption &&
      platform::PictureFormatOf(output) == platform::PictureFormat::Png) {
    QImage png = platform::PictureImage(recorded);
    extras.Overlay(png);
    const platform::SaveResult saved = platform::WritePng(output, png);
    return saved.Ok ? 0 : Fail(saved.Error);
  }
  // Unlike the viewers' exports, a render has its caption only when asked
  // for, on every format.
  platform::ExportOptions options;
  options.Paper = extras.Paper;
  options.CaptionOnPng = options.CaptionOnVector = extras.Caption.has_value();
  const platform::SaveResult saved = platform::ExportPictureFile(
      output, recorded, extras.Caption.value_or(platform::PictureCaption{}), options);
  return saved.Ok ? 0 : Fail(saved.Error);
}

}  // namespace krwtool
