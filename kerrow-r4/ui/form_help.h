#pragma once
// The help window: "ACTION", "KEYBOARD" and "MOUSE" in a three-column table.
#include <QDialog>

class QPushButton;

namespace r4ui {

struct HelpRow {
  const char* Action;
  const char* Keyboard;
  const char* Mouse;
};

// The table exactly as the help window lists it.
extern const HelpRow kHelpRows[13];

class TFormHelp : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHelp(QWidget* parent = nullptr);
  QPushButton* OKButton = nullptr;
};

}  // namespace r4ui
