#pragma once
// The three-entry search dialogs of the older viewer (TFormSignal,
// TFormDevice): three coloured labels with edits, "OK" and "Cancel", and a
// confirmation flag. Enter moves from edit to edit and confirms on the third;
// Esc closes without confirming. Only a confirmed showing lets a search run.
#include <QDialog>
#include <QString>

#include "brd_view_state.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace r4ui {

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

  // Clears the three edits and the confirmation, shows the dialog modally
  // and returns the confirmation.
  bool Execute();
  bool Confirmed() const { return confirmed_; }

  // Entry k = 1..3.
  QLineEdit* EditOf(int k) const;
  QString Entry(int k) const;
  // The labels in the entries' mark colours of the set, and each with its
  // entry's shape while shapes are on (mark_set_commands.cpp).
  void ShowMarkOptions(kerrowr4::BrdMarkSet set, bool shapes);

 protected:
  SearchEntryForm(QWidget* parent, int clientWidth, int clientHeight);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Confirm();
  bool confirmed_ = false;
  QString labelTexts_[3];  // as designed, without a shape
};

// "Search Signal": the open, short, component-pin and net-name searches set
// the caption to their word before showing it.
class TFormSignal : public SearchEntryForm {
  Q_OBJECT
 public:
  explicit TFormSignal(QWidget* parent = nullptr);
};

// "Search Device".
class TFormDevice : public SearchEntryForm {
  Q_OBJECT
 public:
  explicit TFormDevice(QWidget* parent = nullptr);
};

}  // namespace r4ui
