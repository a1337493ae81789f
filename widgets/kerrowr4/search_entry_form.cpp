#include "search_entry_form.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <initializer_list>

#include "brd_search.h"
#include "brd_view_state.h"
#include "win_colors.h"
#include "window_border.h"

namespace kerrowr4::ui {

namespace {

QPalette TextPalette(const QColor& text) {
  QPalette p;
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::ButtonText, text);
  return p;
}

void UseLabelFont(std::initializer_list<QLabel*> labels, bool italic) {
  for (QLabel* l : labels) {
    QFont f = l->font();
    f.setBold(true);
    // Left unset, not false, when upright: the label keeps following its
    // parent's font there.
    if (italic) f.setItalic(true);
    f.setPointSize(10);
    l->setFont(f);
  }
}

}  // namespace

SearchEntryForm::SearchEntryForm(QWidget* parent, int clientWidth, int clientHeight)
    : QDialog(parent) {
  // Dialog border: fixed size, no size grip, no minimise or maximise.
  platform::SetBorder(*this, platform::Border::Dialog);
  setFixedSize(clientWidth, clientHeight);
  setAutoFillBackground(true);
  QPalette bg = palette();
  bg.setColor(QPalette::Window, vcl::clBlack);
  setPalette(bg);

  Bevel1 = new QFrame(this);
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(8, 8, clientWidth - 16, 161);

  const QColor colours[3] = {vcl::clWhite, vcl::clRed, vcl::clAqua};
  QLabel** labels[3] = {&Label1, &Label2, &Label3};
  QLineEdit** edits[3] = {&Edit1, &Edit2, &Edit3};
  for (int i = 0; i < 3; ++i) {
    const int y = 30 + i * 44;
    QLabel* label = new QLabel(this);
    label->setGeometry(24, y, 84, 22);
    label->setPalette(TextPalette(colours[i]));
    *labels[i] = label;
    QLineEdit* edit = new QLineEdit(this);
    edit->setGeometry(112, y, clientWidth - 112 - 24, 22);
    edit->installEventFilter(this);
    label->setBuddy(edit);
    // Typing ends the repeat: Enter moves from edit to edit again.
    connect(edit, &QLineEdit::textEdited, this, [this] { repeatOnEnter_ = false; });
    *edits[i] = edit;
  }

  Button1 = new QPushButton("OK", this);
  Button2 = new QPushButton("Cancel", this);
  Button1->setObjectName("Button1");
  Button2->setObjectName("Button2");
  Button1->setGeometry(clientWidth / 2 - 100, clientHeight - 42, 75, 25);
  Button2->setGeometry(clientWidth / 2 + 25, clientHeight - 42, 75, 25);
  for (QPushButton* b : {Button1, Button2}) {
    // No tab stop, and no default button: Enter belongs to the edits.
    b->setFocusPolicy(Qt::ClickFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  connect(Button1, &QPushButton::clicked, this, &SearchEntryForm::Confirm);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

bool SearchEntryForm::Execute(const std::array<QString, 3>& remembered) {
  repeatOnEnter_ = false;
  for (int k = 1; k <= 3; ++k) {
    const QString& entry = remembered[static_cast<std::size_t>(k - 1)];
    EditOf(k)->setText(entry);
    repeatOnEnter_ = repeatOnEnter_ || !entry.isEmpty();
  }
  confirmed_ = false;
  exec();
  return confirmed_;
}

QLineEdit* SearchEntryForm::EditOf(int k) const {
  switch (k) {
    case 1:
      return Edit1;
    case 2:
      return Edit2;
    case 3:
      return Edit3;
    default:
      return nullptr;
  }
}

QString SearchEntryForm::Entry(int k) const {
  QLineEdit* e = EditOf(k);
  return e ? e->text() : QString();
}

void SearchEntryForm::Confirm() {
  confirmed_ = true;
  accept();
}

bool SearchEntryForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (repeatOnEnter_) {
      Confirm();
    } else if (watched == Edit1) {
      Edit2->setFocus(Qt::OtherFocusReason);
      Edit2->selectAll();
    } else if (watched == Edit2) {
      Edit3->setFocus(Qt::OtherFocusReason);
      Edit3->selectAll();
    } else if (watched == Edit3) {
      Confirm();
    }
    return true;
  }
  if (key == Qt::Key_Escape) {
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void SearchEntryForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen, focus to the first edit.
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  Edit1->setFocus(Qt::OtherFocusReason);
  Edit1->selectAll();  // a remembered entry is replaced by typing
}

TFormSignal::TFormSignal(QWidget* parent) : SearchEntryForm(parent, 273, 226) {
  setObjectName("FormSignal");
  setWindowTitle("Search Signal");
  Label1->setText("Pin (1)");
  Label2->setText("Pin (2)");
  Label3->setText("Pin (3)");
  UseLabelFont({Label1, Label2, Label3}, true);
}

void TFormSignal::SetSearchKind(int kind) {
  setWindowTitle(kerrowr4::SearchCaption(kind));
  const char* word = "Pin";
  const char* takes = "part.pin, e.g. U1.10";
  if (kind == kerrowr4::kSearchOpen || kind == kerrowr4::kSearchShort) {
    word = "Nail";
    takes = "nail number";
  } else if (kind == kerrowr4::kSearchNetName) {
    word = "Net";
    takes = "net name";
  }
  QLabel* labels[3] = {Label1, Label2, Label3};
  for (int k = 1; k <= 3; ++k) {
    labels[k - 1]->setText(QString("%1 (%2)").arg(word).arg(k));
    EditOf(k)->setPlaceholderText(takes);
  }
}

TFormDevice::TFormDevice(QWidget* parent) : SearchEntryForm(parent, 275, 226) {
  setObjectName("FormDevice");
  setWindowTitle("Search Device");
  Label1->setText("Device(1)");
  Label2->setText("Device(2)");
  Label3->setText("Device(3)");
  UseLabelFont({Label1, Label2, Label3}, false);
  // The device dialog's edits take no tab stop either; focus still goes to
  // Edit1 on showing and moves with Enter.
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->setFocusPolicy(Qt::ClickFocus);
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->setPlaceholderText("part name");
  Button1->setPalette(TextPalette(vcl::clTeal));
  Button2->setPalette(TextPalette(vcl::clRed));
}

}  // namespace kerrowr4::ui
