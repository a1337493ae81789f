#include "menu_bar.h"

#include <QMenuBar>
#include <QProxyStyle>

namespace platform {
namespace {

// The bar asks its style whether it may take the keyboard; this one says no
// and leaves everything else to the application's style.
class NoKeyboardModeStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

void GiveKeysBackAfterMenus(QMenuBar& bar) {
  auto* style = new NoKeyboardModeStyle;
  style->setParent(&bar);
  bar.setStyle(style);
  bar.setFocusPolicy(Qt::NoFocus);
}

}  // namespace platform
