#include "window_dialogs.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "color_panel.h"
#include "language_texts.h"
#include "widgets/platform/dialogs.h"
#include "widgets/platform/window_border.h"

namespace kerrow::ui {

namespace {

platform::ButtonTexts ButtonTextsIn(int language) {
  platform::ButtonTexts texts;
  texts.Ok = OkButtonText(language);
  texts.Cancel = CancelButtonText(language);
  return texts;
}

}  // namespace

QString OpenDialogStartFolder(const QString& lastPath) {
  if (!lastPath.isEmpty()) {
    const QDir folder = QFileInfo(lastPath).absoluteDir();
    if (folder.exists()) return folder.absolutePath();
  }
  // Never the working folder: it is wherever the program happened to start.
  return QDir::homePath();
}

QString RunOpenDialog(QWidget* parent, const QString& title, const QString& filter,
                      const QString& lastPath, int language) {
  QFileDialog dialog(parent, title, OpenDialogStartFolder(lastPath), filter);
  dialog.setObjectName("OpenDialog1");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Qt's own dialog: its buttons can speak the chosen language.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  platform::SetBorder(dialog, platform::Border::SizeableDialog);
  dialog.setLabelText(QFileDialog::Accept, LanguageText(language, kTextOpen));
  dialog.setLabelText(QFileDialog::Reject, CancelButtonText(language));
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void RunMessageBox(QWidget* parent, const QString& text, int language) {
  platform::ShowMessage(parent, text, ButtonTextsIn(language));
}

bool RunConfirmBox(QWidget* parent, const QString& text, int language) {
  QMessageBox box(QMessageBox::Question, "Kerrow", text, QMessageBox::Ok | QMessageBox::Cancel,
                  parent);
  box.setObjectName("ConfirmBox");
  box.setDefaultButton(QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setText(OkButtonText(language));
  box.button(QMessageBox::Cancel)->setText(CancelButtonText(language));
  return box.exec() == QMessageBox::Ok;
}

std::optional<QString> RunInputBox(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& start, const QStringList& completions,
                                   int language) {
  return platform::InputBox(parent, title, prompt, start, completions, ButtonTextsIn(language));
}

std::optional<platform::WinColor> RunColorDialog(QWidget* parent, platform::WinColor start,
                                                 int language) {
  QColorDialog dialog(ToQColor(start), parent);
  dialog.setObjectName("ColorDialog1");
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  platform::SetBorder(dialog, platform::Border::Dialog);
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
      ok->setText(OkButtonText(language));
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
      cancel->setText(CancelButtonText(language));
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQColor(dialog.selectedColor());
}

}  // namespace kerrow::ui
