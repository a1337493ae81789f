#pragma once
// Main menus that give the keyboard back as soon as a menu closes.
class QMenuBar;

namespace platform {

// The older platform handed every key to the window once a menu had closed.
// Qt's menu bar instead keeps the keyboard after Esc closes a menu (or after
// a lone Alt): arrows then walk the menu titles, Esc is swallowed, and the
// focus can stay on the bar for good. The bar keeps its mouse use and the
// menu shortcuts; only that keyboard mode is switched off.
void GiveKeysBackAfterMenus(QMenuBar& bar);

}  // namespace platform
