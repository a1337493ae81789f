#include "render_output.h"

#include <QFile>

#include "commands.h"
#include "platform/vector_output.h"

namespace krwtool {

int WriteRenderOutput(const std::string& output, const QImage& image,
                      const platform::PictureRecorder& picture) {
  const int w = picture.Width(), h = picture.Height();
  const auto draw = [&picture](platform::Canvas& c) { picture.Replay(c); };
  platform::SaveResult saved;
  switch (platform::PictureFormatOf(output)) {
    case platform::PictureFormat::Png:
      if (!image.save(QFile::decodeName(output.c_str()), "PNG"))
        return Fail("cannot write '" + output + "'");
      return 0;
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
