#pragma once
// The old platform's modal dialogs: InputBox, ShowMessage and the
// application's error display. Each runs its own event loop and returns
// when the user closes it.
//
// Object names, for tests that find the open dialog through
// QApplication::activeModalWidget():
//   InputBox: dialog "InputBox", prompt label "InputBoxPrompt", edit
//             "InputBoxEdit", buttons "InputBoxButtons" (OK and Cancel).
//   ShowMessage: QMessageBox "MessageBox"; ShowError: QMessageBox "ErrorBox".
#include <QString>
#include <QStringList>
#include <optional>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace platform {

// Asks for one line of text, starting with text selected. The edit offers
// the given names as completions (a popup, case-insensitive, matching from
// the start). The result is exactly what stood in the edit when OK was
// pressed (typed or picked, not trimmed), nothing when cancelled.
std::optional<QString> InputBox(QWidget* parent, const QString& title, const QString& prompt,
                                const QString& text, const QStringList& completions = {});

// A message with an OK button, titled with the application's name.
void ShowMessage(QWidget* parent, const QString& text);

// The application's error display: a critical message box with OK.
void ShowError(QWidget* parent, const QString& text);

// The old platform's fixed-size dialogs' closing row: a default "OK" button
// (object name "OKButton") centred under the content, accepting the dialog.
QPushButton* AddCentredOkButton(QDialog& dialog, QBoxLayout& layout);

}  // namespace platform
