#pragma once
// Pictures of the main viewer from the art resources (kerrow_art, see
// resources/README.md): tool buttons and menu items, the window icon and the
// loading window's logo.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kerrow::ui {

// name: the picture's base name under ":/kerrow/icons/", e.g. "open",
// "rotate-left", "zoom-in", "move-up".
QIcon ToolIcon(const QString& name);
QIcon MainWindowIcon();
// The 318 × 169 logo of the loading window.
QPixmap LogoPixmap();

}  // namespace kerrow::ui
