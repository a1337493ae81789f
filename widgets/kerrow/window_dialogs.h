#pragma once
// The real modal dialogs behind TGraphicForm's seams. Their standard buttons
// speak the language given (0 English, 1 Chinese).
#include <QString>
#include <QStringList>
#include <optional>

#include "canvas/canvas.h"

class QWidget;

namespace kerrow::ui {

// The open dialog (OpenDialog1): the chosen path, empty on Cancel. It starts
// in the folder of the last board chosen, else in the user's home folder.
QString RunOpenDialog(QWidget* parent, const QString& title, const QString& filter,
                      const QString& lastPath, int language = 0);
// The folder the open dialog starts in after lastPath was chosen.
QString OpenDialogStartFolder(const QString& lastPath);
void RunMessageBox(QWidget* parent, const QString& text, int language = 0);
// A question with OK (the default button: Enter) and Cancel; true for OK.
bool RunConfirmBox(QWidget* parent, const QString& text, int language = 0);
std::optional<QString> RunInputBox(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& start, const QStringList& completions,
                                   int language = 0);
// The colour dialog (ColorDialog1) starting at a colour; nullopt on Cancel.
std::optional<platform::WinColor> RunColorDialog(QWidget* parent, platform::WinColor start,
                                                 int language = 0);

}  // namespace kerrow::ui
