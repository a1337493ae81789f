#include "render_output.h"

#include <QFile>
#include <QLocale>
#include <cmath>

#include "commands.h"
#include "canvas/qimage_canvas.h"
#include "canvas/vector_output.h"

namespace krwtool {

bool ParseScale(const std::string& text, double& scale) {
  bool ok = false;
  const double v = QLocale::c().toDouble(QString::fromStdString(text), &ok);
  if (!ok || !std::isfinite(v) || v < 1.0 || v > 4.0) return false;
  scale = v;
  return true;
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
      if (!png.save(QString::fromStdString(output), "PNG"))
        return Fail("cannot write '" + output + "'");
      return 0;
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
