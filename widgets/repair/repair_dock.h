#pragma once
// The repair list's panel: a dock beside the picture listing the report's
// items (line, text, what each found on the board, side, done), titled with
// how many are done. It only shows the list and reports clicks and keys;
// the session does the rest (repair_session.cpp).
#include <QAbstractTableModel>
#include <QDockWidget>
#include <QString>
#include <functional>

#include "repair_list.h"
#include "repair_resolver.h"

class QTableView;

namespace kerrow::ui {

class RepairBoard;

enum RepairColumn {
  kRepairLine,
  kRepairText,
  kRepairFound,
  kRepairSide,
  kRepairDone,
  kRepairColumns
};

class RepairListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  RepairListModel(const repair::RepairList& list, const RepairBoard& board,
                  QObject* parent = nullptr);

  void SetLanguage(int language);
  // The list was loaded or resolved again.
  void Reload();
  // Item i's done mark changed.
  void DoneChanged(int i);

  // "pin U1.10, net GND" (then "; missing: U9.2" when it names more) or
  // "not on this board", in the current language.
  QString FoundText(int i) const;
  // "missing: U9.2, R55", empty when nothing it names is missing.
  QString MissingText(int i) const;
  QString SideText(int i) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The user ticked or cleared a Done box.
  std::function<void(int item, bool done)> OnDoneEdited;

 private:
  const repair::RepairList& list_;
  const RepairBoard& board_;
  int language_ = 0;
};

class RepairDock : public QDockWidget {
  Q_OBJECT

 public:
  // Wide enough for a report line beside what it found, where the window
  // has room; never more than a third of the window (the columns elide and
  // the tool tip has the whole line), so the picture keeps at least half.
  static constexpr int kWantedWidth = 540;

  // Takes the model: it goes with the panel.
  RepairDock(RepairListModel* model, QWidget* parent = nullptr);

  QTableView* List() const { return list_; }
  RepairListModel* Model() const { return model_; }
  // Makes item i the current row and scrolls it into view.
  void SelectItem(int i);
  int CurrentItem() const;

  // A click on an item, or Enter on the current one.
  std::function<void(int item)> OnShowItem;
  // Space on the current item.
  std::function<void(int item)> OnToggleDone;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  RepairListModel* model_;
  QTableView* list_;
};

}  // namespace kerrow::ui
