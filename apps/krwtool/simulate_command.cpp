// krwtool simulate: a picture as a person with a dichromacy sees it, to look
// at screenshots and exports with other eyes.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <unordered_map>

#include "colour/colour_vision.h"
#include "commands.h"
#include "platform/safe_save.h"

namespace krwtool {

namespace {

bool VisionNamed(const std::string& name, colour::Vision& vision) {
  for (colour::Vision v : colour::kVisions)
    if (name == colour::VisionName(v)) {
      vision = v;
      return true;
    }
  return false;
}

}  // namespace

int Simulate(const Args& args) {
  if (args.size() != 3)
    return Fail("usage: krwtool simulate IN.png deuteranopia|protanopia|tritanopia OUT.png", 2);
  colour::Vision vision = colour::Vision::Normal;
  if (!VisionNamed(args[1], vision))
    return Fail("simulate: unknown vision '" + args[1] +
                    "' (deuteranopia, protanopia, tritanopia or normal)",
                2);
  QImage image;
  if (!image.load(QString::fromStdString(args[0])))
    return Fail("simulate: cannot read the picture " + args[0]);
  image = image.convertToFormat(QImage::Format_RGB32);
  // Screens and board pictures hold few colours: each is simulated once.
  std::unordered_map<QRgb, QRgb> seen;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb in = line[x] | 0xFF000000u;
      auto found = seen.find(in);
      if (found == seen.end()) {
        const colour::Srgb s = colour::Simulate(
            {static_cast<std::uint8_t>(qRed(in)), static_cast<std::uint8_t>(qGreen(in)),
             static_cast<std::uint8_t>(qBlue(in))},
            vision);
        found = seen.emplace(in, qRgb(s.R, s.G, s.B)).first;
      }
      line[x] = found->second;
    }
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return Fail("simulate: the picture could not be encoded");
  const platform::SaveResult saved = platform::SaveFileAtomically(
      args[2], std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
  if (!saved.Ok) return Fail("simulate: " + saved.Error);
  return 0;
}

}  // namespace krwtool
