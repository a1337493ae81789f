#pragma once
// Title bars as the older platform's border styles gave them, on window
// managers that honour the usual hints and on those that only go by a
// window's type.
#include <QString>

class QWidget;

namespace platform {

enum class Border {
  // A caption and no title-bar buttons at all (a single fixed border with no
  // border icons).
  CaptionOnly,
  // A dialog border: the caption with the system-menu icon and close; never
  // minimise or maximise, so a modal dialog cannot take the program out of
  // sight with it.
  Dialog,
  // The same for a dialog the user may resize (the open dialog).
  SizeableDialog,
};

// Sets the title-bar hints of a top-level window, keeping its window type and
// stays-on-top hint. Call before the window is first shown.
void SetBorder(QWidget& window, Border border);

// Width a window needs for its title bar to show title whole: the title in a
// bold caption font plus room for the icon and the buttons.
int TitleBarWidth(const QString& title);

}  // namespace platform
