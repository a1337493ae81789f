#pragma once
// The Find Net dialog TFindNetForm: up to three nets marked at
// once, named by net name or by nail number, in red, lime and orange. Made
// once at program start and shown modally by the two Find Net commands.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "mark_palette.h"

namespace kerrow::ui {

class TGraphicForm;

class TFindNetForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDesignWidth = 276;
  static constexpr int kDesignHeight = 198;

  explicit TFindNetForm(TGraphicForm* mainForm);

  // Opening: caption (slot 21 or 22), Find caption, panel
  // colour, empty fields offering the board's net names or nail numbers.
  void Prepare(int captionSlot);
  // The entries' colours (and, with shapes on marks, their shapes) as the
  // marks will show them (mark_set_commands.cpp).
  void ShowMarkOptions(const MarkOptions& options);
  // The three entries' texts (tests, the renderer).
  void SetEntries(const QString& e1, const QString& e2, const QString& e3);

  QWidget* FindNetPanel = nullptr;
  // The three entries of the last Find, as typed (trimmed): the caption of
  // an exported or printed picture names the nets by them.
  std::array<QString, 3> LastEntries;

  QLineEdit* FindNet_1LabEdit = nullptr;
  QLineEdit* FindNet_2LabEdit = nullptr;
  QLineEdit* FindNet_3LabEdit = nullptr;
  QLabel* FindNet_1Label = nullptr;
  QLabel* FindNet_2Label = nullptr;
  QLabel* FindNet_3Label = nullptr;
  QPushButton* FindButton = nullptr;
  // The dialog's own line under Find: the entries the last Find was given
  // that found nothing ("Not Find: 2 : N00007"), empty when every typed
  // entry found its net. The dialog closes after Find, so the line is read
  // when it next opens; the status bar keeps its own texts.
  QLabel* NotFoundLine = nullptr;

  // Items the last search could not add because the net-mark list was full.
  int OverflowCount = 0;

 public slots:
  void FindButtonClick();
  void FormKeyPress(QChar key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Return and Enter search (in any field and on the button), Escape
  // closes: true when the key was one of those.
  bool HandledKey(const QKeyEvent* event);
  // The design width, or wider when the caption needs it.
  void FitCaption();
  TGraphicForm* mainForm_;
  std::vector<std::pair<QWidget*, QPoint>> designPositions_;
};

}  // namespace kerrow::ui
