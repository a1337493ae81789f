#include "dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringListModel>
#include <QVBoxLayout>
#include <utility>

#include "window_border.h"

namespace platform {
namespace {

QString ApplicationTitle() {
  QString name = QApplication::applicationDisplayName();
  return name.isEmpty() ? QApplication::applicationName() : name;
}

// A row of the grid no narrower than the title bar needs.
void ReserveTitleRoom(QGridLayout& grid, const QString& title) {
  const int columns = grid.columnCount() > 0 ? grid.columnCount() : 1;
  grid.addItem(new QSpacerItem(TitleBarWidth(title), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
               grid.rowCount(), 0, 1, columns);
}

void RunMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& objectName,
                   const QString& text, const ButtonTexts& buttons) {
  const QString title = ApplicationTitle();
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  box.setObjectName(objectName);
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Ok)->setText(buttons.Ok);
  SetBorder(box, Border::Dialog);
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) ReserveTitleRoom(*grid, title);
  box.exec();
}

// Qt's completer closes its list on Enter and keeps the key from the edit's
// owner, so the owner's Enter needed a second key. While the list shows,
// Enter here hides it and runs the owner's Enter at once (the completer has
// put the entry moved to into the edit).
class EnterFromCompletionList : public QObject {
 public:
  EnterFromCompletionList(QCompleter& completer, std::function<void()> enter)
      : QObject(&completer), completer_(completer), enter_(std::move(enter)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        completer_.popup()->hide();
        if (enter_) enter_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QCompleter& completer_;
  std::function<void()> enter_;
};

}  // namespace

std::optional<QString> InputBox(QWidget* parent, const QString& title, const QString& prompt,
                                const QString& text, const QStringList& completions,
                                const ButtonTexts& buttonTexts) {
  QDialog dialog(parent);
  dialog.setObjectName("InputBox");
  dialog.setWindowTitle(title);
  dialog.setModal(true);
  SetBorder(dialog, Border::Dialog);

  auto* label = new QLabel(prompt, &dialog);
  label->setObjectName("InputBoxPrompt");
  label->setTextFormat(Qt::PlainText);
  auto* edit = new QLineEdit(text, &dialog);
  edit->setObjectName("InputBoxEdit");
  edit->setMinimumWidth(240);
  edit->selectAll();
  label->setBuddy(edit);
  if (!completions.isEmpty()) OfferCompletions(*edit, completions, [&dialog] { dialog.accept(); });
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, &dialog);
  buttons->setObjectName("InputBoxButtons");
  buttons->button(QDialogButtonBox::Ok)->setText(buttonTexts.Ok);
  buttons->button(QDialogButtonBox::Cancel)->setText(buttonTexts.Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  auto* grid = new QGridLayout(&dialog);
  grid->addWidget(label, 0, 0);
  grid->addWidget(edit, 1, 0);
  grid->addWidget(buttons, 0, 1, 2, 1, Qt::AlignTop);
  ReserveTitleRoom(*grid, title);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  edit->setFocus();

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return edit->text();
}

void OfferCompletions(QLineEdit& edit, const QStringList& names, std::function<void()> enter) {
  if (QCompleter* offered = edit.completer()) {
    if (auto* model = qobject_cast<QStringListModel*>(offered->model())) {
      model->setStringList(names);
      return;
    }
  }
  auto* completer = new QCompleter(names, &edit);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  completer->setFilterMode(Qt::MatchContains);
  completer->setModelSorting(QCompleter::UnsortedModel);
  edit.setCompleter(completer);
  // Installed after the completer's own filter, so it sees the keys first.
  completer->popup()->installEventFilter(new EnterFromCompletionList(*completer, std::move(enter)));
}

void ShowMessage(QWidget* parent, const QString& text, const ButtonTexts& buttons) {
  RunMessageBox(parent, QMessageBox::NoIcon, "MessageBox", text, buttons);
}

void ShowError(QWidget* parent, const QString& text, const ButtonTexts& buttons) {
  RunMessageBox(parent, QMessageBox::Critical, "ErrorBox", text, buttons);
}

QPushButton* AddCentredOkButton(QDialog& dialog, QBoxLayout& layout) {
  auto* ok = new QPushButton("OK", &dialog);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addStretch();
  layout.addLayout(row);
  return ok;
}

}  // namespace platform
