/*
 * Registers the built-in art resource once and builds QIcons from resource paths. ArtIcon
 * registers the resource itself before looking up any file, and it adds only the SVG and PNG
 * renderings that exist.
 */
#include "kerrow_art.h"

#include <QFile>
#include <QImageReader>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterArtResource() { Q_INIT_RESOURCE(kerrow_art); }

void InitKerrowArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterArtResource();
}

namespace {

bool SvgSupported() {
  static const bool supported = QImageReader::supportedImageFormats().contains("svg");
  return supported;
}

}  // namespace

QIcon ArtIcon(const QString& base) {
  InitKerrowArt();
  QIcon icon;
  // The SVG is added without a size, so Qt may scale it to any size asked for.
  if (SvgSupported() && QFile::exists(base + ".svg")) icon.addFile(base + ".svg");
  if (QFile::exists(base + ".png")) icon.addFile(base + ".png", QSize(18, 18));
  if (QFile::exists(base + "@2x.png")) icon.addFile(base + "@2x.png", QSize(36, 36));
  // For example, ":/kerrow/kerrow" looks for kerrow-16.png up to kerrow-256.png.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const QString png = base + "-" + QString::number(size) + ".png";
    if (QFile::exists(png)) icon.addFile(png, QSize(size, size));
  }
  return icon;
}

QIcon KerrowWindowIcon() { return ArtIcon(":/kerrow/kerrow"); }

QIcon KerrowR4WindowIcon() { return ArtIcon(":/kerrowr4/kerrowr4"); }
