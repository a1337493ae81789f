#include "form_set_default_size.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "window_border.h"

namespace r4ui {

TFormSetDefaultSize::TFormSetDefaultSize(QWidget* parent) : QDialog(parent) {
  setObjectName("FormSetDefaultSize");
  setWindowTitle("Set Default Size");
  platform::SetBorder(*this, platform::Border::Dialog);
  setFixedSize(232, 112);

  Label1 = new QLabel("Default Size", this);
  Label1->setGeometry(16, 20, 80, 22);
  EditDefaultSize = new QLineEdit(this);
  EditDefaultSize->setObjectName("EditDefaultSize");
  EditDefaultSize->setGeometry(104, 20, 112, 22);
  Button1 = new QPushButton("OK", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(78, 68, 75, 25);
  // Enter in the edit presses OK; Esc closes (QDialog's own handling).
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormSetDefaultSize::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditDefaultSize->setFocus(Qt::OtherFocusReason);
  EditDefaultSize->selectAll();
}

}  // namespace r4ui
