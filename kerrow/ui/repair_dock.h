#pragma once
// The repair list's panel: a dock beside the picture listing the report's
// items (line, text, what each found on the board, side, done), titled with
// how many are done. It only shows the session and reports clicks and keys;
// the window's handlers do the rest (repair_commands.cpp).
#include <QAbstractTableModel>
#include <QDockWidget>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "board_data.h"
#include "repair_list.h"
#include "repair_resolver.h"

class QTableView;

namespace kerrow::ui {

// The repair list of the window: the open board's index (built when a list
// first needs it, again for each board), the list and the item on show.
struct RepairSession {
  repair::BoardIndex Index;
  bool IndexBuilt = false;
  repair::RepairList List;
  int Shown = -1;
  QString ReportPath;  // empty for pasted text
};

// The nets an item marks, as rows of the index's net list, in the order of
// the Find Net entries whose colours they take: the first three it names.
std::vector<std::int32_t> RepairItemNets(const repair::RepairItem& item);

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
  RepairListModel(const RepairSession& session, const BoardData& board, QObject* parent = nullptr);

  void SetLanguage(int language);
  // The list was loaded or resolved again.
  void Reload();
  // Item i's done mark changed.
  void DoneChanged(int i);

  // "pin U1.10, net GND" or "not on this board", in the current language.
  QString FoundText(int i) const;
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
  const RepairSession& session_;
  const BoardData& board_;
  int language_ = 0;
};

class RepairDock : public QDockWidget {
  Q_OBJECT

 public:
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
