/*
 * Thin wrappers that run the window's modal dialogs: file open, message, input box and colour
 * picker. The input and colour dialogs give std::nullopt when cancelled, and the file dialog gives
 * an empty string.
 */
#include "window_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

#include "color_panel.h"
#include "platform/ui/dialogs.h"

namespace kerrow::ui {

QString RunOpenDialog(QWidget* parent, const QString& title, const QString& filter,
                      const QString& lastPath) {
  // The dialog opens in the folder of the last path; with none, Qt picks its default folder.
  const QString dir = lastPath.isEmpty() ? QString() : QFileInfo(lastPath).absolutePath();
  return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

void RunMessageBox(QWidget* parent, const QString& text) {
  platform::ShowMessage(parent, text);
}

std::optional<QString> RunInputBox(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& start, const QStringList& completions) {
  return platform::InputBox(parent, title, prompt, start, completions);
}

std::optional<platform::WinColor> RunColorDialog(QWidget* parent, platform::WinColor start) {
  QColorDialog dialog(ToQColor(start), parent);
  dialog.setObjectName("ColorDialog1");
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQColor(dialog.selectedColor());
}

}  // namespace kerrow::ui
