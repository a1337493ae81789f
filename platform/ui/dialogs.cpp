/*
 * Builds the program's modal dialogs on Qt widgets: a one-line text prompt with optional
 * completion, plain-text message and error boxes, and a centred OK row for other dialogs. Each
 * dialog lives on the stack and blocks in exec() until closed. Children are parented to the
 * dialog, so they are freed when it goes out of scope.
 */
#include "dialogs.h"

#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {
namespace {

// Falls back to the application name when no display name has been set.
QString ApplicationTitle() {
  QString name = QApplication::applicationDisplayName();
  return name.isEmpty() ? QApplication::applicationName() : name;
}

void RunMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& objectName,
                   const QString& text) {
  QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, parent);
  box.setObjectName(objectName);
  // Plain text keeps characters such as "<" in file names from being read as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

std::optional<QString> InputBox(QWidget* parent, const QString& title, const QString& prompt,
                                const QString& text, const QStringList& completions) {
  QDialog dialog(parent);
  dialog.setObjectName("InputBox");
  dialog.setWindowTitle(title);
  dialog.setModal(true);

  auto* label = new QLabel(prompt, &dialog);
  label->setObjectName("InputBoxPrompt");
  label->setTextFormat(Qt::PlainText);
  auto* edit = new QLineEdit(text, &dialog);
  edit->setObjectName("InputBoxEdit");
  edit->setMinimumWidth(240);
  edit->selectAll();
  // A mnemonic in the prompt then moves focus to the edit.
  label->setBuddy(edit);
  if (!completions.isEmpty()) {
    auto* completer = new QCompleter(completions, &dialog);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchStartsWith);
    // Completions stay in the order given rather than being sorted.
    completer->setModelSorting(QCompleter::UnsortedModel);
    edit->setCompleter(completer);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->setObjectName("InputBoxButtons");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  edit->setFocus();

  // Cancel, Escape or closing the window all end in reject, so each of them yields nullopt.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The dialog still exists here, so the edit can be read before both are destroyed.
  return edit->text();
}

void ShowMessage(QWidget* parent, const QString& text) {
  RunMessageBox(parent, QMessageBox::NoIcon, "MessageBox", text);
}

void ShowError(QWidget* parent, const QString& text) {
  RunMessageBox(parent, QMessageBox::Critical, "ErrorBox", text);
}

QPushButton* AddCentredOkButton(QDialog& dialog, QBoxLayout& layout) {
  auto* ok = new QPushButton("OK", &dialog);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  // The stretches on both sides of the button centre it. The row has no parent until addLayout
  // gives it to the caller's layout.
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addStretch();
  layout.addLayout(row);
  return ok;
}

}  // namespace platform
