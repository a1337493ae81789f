#pragma once
// The old platform's modal dialogs: InputBox, ShowMessage and the
// application's error display. Each runs its own event loop and returns
// when the user closes it.
//
// Object names, for tests that find the open dialog through
// QApplication::activeModalWidget():
//   InputBox: dialog "InputBox", prompt label "InputBoxPrompt", edit
//             "InputBoxEdit", buttons "InputBoxButtons" (OK and Cancel, in a
//             column beside the prompt and edit, where a completion list
//             dropping below the edit never covers them).
//   ShowMessage: QMessageBox "MessageBox"; ShowError: QMessageBox "ErrorBox".
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {

// The captions of the standard buttons, in the language the program speaks.
struct ButtonTexts {
  QString Ok = QStringLiteral("OK");
  QString Cancel = QStringLiteral("Cancel");
};

// Every dialog here has a dialog border (no minimise or maximise) and is
// at least as wide as its title needs.

// Asks for one line of text, starting with text selected. The edit offers
// the given names as completions (OfferCompletions). The result is exactly
// what stood in the edit when OK was pressed (typed or picked, not trimmed),
// nothing when cancelled. Enter presses OK also while the list shows, taking
// the entry moved to.
std::optional<QString> InputBox(QWidget* parent, const QString& title, const QString& prompt,
                                const QString& text, const QStringList& completions = {},
                                const ButtonTexts& buttons = {});

// Offers names in a popup below the edit while the user types: the names
// that contain the typed text anywhere, letter case ignored, in the order
// given. Enter while the popup shows closes it and calls enter, the edit
// holding the typed text or the entry moved to (Qt's completer would only
// close the popup and swallow the key). Called again, it replaces the names
// and keeps the first enter.
void OfferCompletions(QLineEdit& edit, const QStringList& names, std::function<void()> enter);

// A message with an OK button, titled with the application's name.
void ShowMessage(QWidget* parent, const QString& text, const ButtonTexts& buttons = {});

// The application's error display: a critical message box with OK.
void ShowError(QWidget* parent, const QString& text, const ButtonTexts& buttons = {});

// The old platform's fixed-size dialogs' closing row: a default "OK" button
// (object name "OKButton") centred under the content, accepting the dialog.
QPushButton* AddCentredOkButton(QDialog& dialog, QBoxLayout& layout);

}  // namespace platform
