#pragma once
// The real modal dialogs behind TGraphicForm's seams.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/canvas.h"

class QWidget;

namespace kerrow::ui {

// The open dialog (OpenDialog1): the chosen path, empty on Cancel. It starts
// in the folder of the last board chosen.
QString RunOpenDialog(QWidget* parent, const QString& title, const QString& filter,
                      const QString& lastPath);
void RunMessageBox(QWidget* parent, const QString& text);
std::optional<QString> RunInputBox(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& start, const QStringList& completions);
// The colour dialog (ColorDialog1) starting at a colour; nullopt on Cancel.
std::optional<platform::WinColor> RunColorDialog(QWidget* parent, platform::WinColor start);

}  // namespace kerrow::ui
