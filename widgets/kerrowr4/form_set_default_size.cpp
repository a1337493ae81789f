/*
 * Builds the fixed-size "Set Default Size" dialog. It has a labelled line edit, a label that shows
 * the accepted range from the core's two constants, and an OK button that accepts the dialog. The
 * caller writes the current size into the edit and reads it back after exec. Each time the dialog
 * is shown, focus moves to the edit with its text selected.
 */
#include "form_set_default_size.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "brd_viewer_core.h"
#include "window_border.h"

namespace kerrowr4::ui {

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
  Label1->setBuddy(EditDefaultSize);
  // The range a board opens with again; the command refuses any other value.
  LabelRange = new QLabel(QString("from %1 to %2")
                              .arg(kerrowr4::kDefaultSizeLowest)
                              .arg(kerrowr4::kDefaultSizeHighest),
                          this);
  LabelRange->setObjectName("LabelRange");
  LabelRange->setGeometry(104, 43, 112, 18);
  Button1 = new QPushButton("OK", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(78, 68, 75, 25);
  // Enter in the edit presses OK; Esc closes (QDialog's own handling).
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

// The base class handles the show first. Focusing and selecting afterwards means the first key the
// user types replaces the size the caller wrote into the edit.
void TFormSetDefaultSize::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditDefaultSize->setFocus(Qt::OtherFocusReason);
  EditDefaultSize->selectAll();
}

}  // namespace kerrowr4::ui
