// art_render IN.svg OUT.(png|jpg) WIDTHxHEIGHT [BACKGROUND]
// Renders an SVG into a picture of exactly the given size. A JPEG has no
// alpha channel, so it is drawn over BACKGROUND (default black).
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: art_render IN.svg OUT.png|OUT.jpg WxH [BACKGROUND]\n", stderr);
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // fonts for <text> need the GUI application
  int w = 0, h = 0;
  if (std::sscanf(argv[3], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
    std::fprintf(stderr, "art_render: bad size '%s'\n", argv[3]);
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "art_render: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString out = QString::fromLocal8Bit(argv[2]);
  const bool jpeg = out.endsWith(".jpg") || out.endsWith(".jpeg");
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(jpeg ? QColor(argc > 4 ? argv[4] : "#000000") : QColor(Qt::transparent));
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    svg.render(&p, QRectF(0, 0, w, h));
  }
  if (jpeg) image = image.convertToFormat(QImage::Format_RGB32);
  if (!image.save(out, nullptr, jpeg ? 92 : -1)) {
    std::fprintf(stderr, "art_render: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
