#pragma once
// The help window: "ACTION", "KEYBOARD" and "MOUSE" in a three-column table.
#include <QDialog>

class QPushButton;

namespace kerrowr4::ui {

struct HelpRow {
  const char* Action;
  const char* Keyboard;
  const char* Mouse;
};

// The table exactly as the help window lists it: the thirteen rows the old
// window listed, then every other key the window answers.
constexpr int kHelpRowCount = 33;
extern const HelpRow kHelpRows[kHelpRowCount];

class TFormHelp : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHelp(QWidget* parent = nullptr);
  QPushButton* OKButton = nullptr;
};

}  // namespace kerrowr4::ui
