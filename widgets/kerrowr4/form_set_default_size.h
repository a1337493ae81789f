#pragma once
// "Set Default Size": label, the edit EditDefaultSize and an OK button. The
// command reads the edit only when the dialog was accepted (OK or Enter);
// the loader also writes the opened board's size into the edit.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kerrowr4::ui {

class TFormSetDefaultSize : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSetDefaultSize(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QLineEdit* EditDefaultSize = nullptr;
  QLabel* LabelRange = nullptr;  // the sizes the command accepts
  QPushButton* Button1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace kerrowr4::ui
