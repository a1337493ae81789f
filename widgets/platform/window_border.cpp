#include "window_border.h"

#include <QApplication>
#include <QFontMetrics>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// Some X11 window managers (openbox among them) ignore the Motif hints for
// the minimise and maximise buttons and go by the window type alone; a
// toolbar window is the type they never minimise or maximise. Qt's X11
// plugin takes extra types from this property of the native window each
// time it applies the window's flags; the dialog type it sets itself
// follows, for managers that know no toolbars.
constexpr char kX11WindowTypeProperty[] = "_q_xcb_wm_window_type";
constexpr int kX11ToolbarType = 0x8;

void UseToolbarTypeOnX11(QWidget& window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  window.winId();  // the native window, not yet mapped
  QWindow* handle = window.windowHandle();
  if (!handle) return;
  handle->setProperty(kX11WindowTypeProperty, kX11ToolbarType);
  // The plugin reads the property when flags are applied: apply them again
  // (the toggled hint means nothing on X11).
  const Qt::WindowFlags flags = handle->flags();
  handle->setFlags(flags ^ Qt::MSWindowsFixedSizeDialogHint);
  handle->setFlags(flags);
}

}  // namespace

void SetBorder(QWidget& window, Border border) {
  const Qt::WindowFlags current = window.windowFlags();
  Qt::WindowFlags flags = (current & (Qt::WindowType_Mask | Qt::WindowStaysOnTopHint)) |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (border != Border::SizeableDialog) flags |= Qt::MSWindowsFixedSizeDialogHint;
  if (border != Border::CaptionOnly) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  window.setWindowFlags(flags);
  UseToolbarTypeOnX11(window);
}

int TitleBarWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  // The icon, up to three buttons and the frame take about six text heights.
  return metrics.horizontalAdvance(title) + 6 * metrics.height();
}

}  // namespace platform
