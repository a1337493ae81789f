#include "about_box.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs.h"
#include "window_border.h"

namespace kerrowr4::ui {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  platform::SetBorder(*this, platform::Border::Dialog);

  auto* outer = new QVBoxLayout(this);
  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(2);
  auto* panel = new QVBoxLayout(Panel1);

  auto* top = new QHBoxLayout;
  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setPixmap(QPixmap(":/kerrowr4/about2.png"));
  top->addWidget(ProgramIcon, 0, Qt::AlignTop);
  Version = new QLabel("Version 3.0", Panel1);
  QFont f = Version->font();
  f.setBold(true);
  Version->setFont(f);
  top->addWidget(Version, 1, Qt::AlignVCenter);
  panel->addLayout(top);

  ProductPicture = new QLabel(Panel1);
  ProductPicture->setPixmap(QPixmap(":/kerrowr4/about1.png"));
  ProductPicture->setAlignment(Qt::AlignCenter);
  panel->addWidget(ProductPicture);
  outer->addWidget(Panel1);

  OKButton = platform::AddCentredOkButton(*this, *outer);
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace kerrowr4::ui
