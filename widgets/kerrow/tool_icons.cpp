#include "tool_icons.h"

#include <QPainter>

#include "kerrow_art.h"

namespace kerrow::ui {

QIcon ToolIcon(const QString& name) {
  return ArtIcon(":/kerrow/icons/" + name);
}

QIcon MainWindowIcon() {
  return KerrowWindowIcon();
}

QPixmap LogoPixmap() {
  InitKerrowArt();
  QPixmap logo(":/kerrow/logo.jpg");
  if (!logo.isNull()) return logo;
  // Without the JPEG plugin: a navy picture with the program's name.
  logo = QPixmap(318, 169);
  logo.fill(QColor(0, 0, 128));
  QPainter p(&logo);
  p.setPen(Qt::white);
  QFont f("Arial");
  f.setPixelSize(40);
  f.setBold(true);
  p.setFont(f);
  p.drawText(logo.rect(), Qt::AlignCenter, "Kerrow");
  return logo;
}

}  // namespace kerrow::ui
