#pragma once
// The three-entry search dialogs of the older viewer (TFormSignal,
// TFormDevice): three coloured labels with edits, "OK" and "Cancel", and a
// confirmation flag. Enter moves from edit to edit and confirms on the third;
// Esc closes without confirming. Only a confirmed showing lets a search run.
#include <QDialog>
#include <QString>
#include <array>

#include "brd_view_state.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kerrowr4::ui {

class SearchEntryForm : public QDialog {
  Q_OBJECT
 public:
  QFrame* Bevel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QPushButton* Button1 = nullptr;  // "OK"
  QPushButton* Button2 = nullptr;  // "Cancel"

  // Fills the three edits with the entries given (empty ones clear them),
  // clears the confirmation, shows the dialog modally and returns the
  // confirmation. While the remembered entries stand unchanged, Enter in any
  // edit confirms them: the last search runs again with one Enter.
  bool Execute(const std::array<QString, 3>& remembered = {});
  bool Confirmed() const { return confirmed_; }

  // Entry k = 1..3.
  QLineEdit* EditOf(int k) const;
  QString Entry(int k) const;
  // The labels in the entries' mark colours of the set, and each with its
  // entry's shape while shapes are on (mark_set_commands.cpp).
  void ShowMarkOptions(colour::MarkSet set, bool shapes);

 protected:
  SearchEntryForm(QWidget* parent, int clientWidth, int clientHeight);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Confirm();
  bool confirmed_ = false;
  bool repeatOnEnter_ = false;
};

// "Search Signal": the open, short, component-pin and net-name searches set
// the caption to their word before showing it.
class TFormSignal : public SearchEntryForm {
  Q_OBJECT
 public:
  explicit TFormSignal(QWidget* parent = nullptr);
  // The search's word as caption, and labels that say what the edits take:
  // "Nail (k)" for OPEN and SHORT, "Pin (k)" for COMPONENT PIN, "Net (k)"
  // for NET NAME.
  void SetSearchKind(int kind);
};

// "Search Device".
class TFormDevice : public SearchEntryForm {
  Q_OBJECT
 public:
  explicit TFormDevice(QWidget* parent = nullptr);
};

}  // namespace kerrowr4::ui
