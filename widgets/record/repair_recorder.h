#pragma once
// The repair record in either viewer's window: the board's serial typed or
// scanned into the repair panel, Done with an action code (Ctrl+1 to
// Ctrl+6; a plain Done records OTHER), un-ticking recorded as a correction,
// the serial's history listed under the items, the number of records
// waiting for the line server, and View > Failure Map with its Pareto list.
// The board is reached only through RepairBoard (its rows, its file, the
// map it draws). Every record goes through libs/record; nothing here speaks
// SQL.
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "board_rows.h"
#include "record_queue.h"
#include "record_reader.h"

class QAction;
class QCheckBox;
class QDate;
class QDateEdit;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QTableWidget;

namespace kerrow::ui {

class RepairBoard;
class RepairHost;
class RepairSession;

// Where the Failures by Part list shows: by default a tab beside the
// repair panel, in front; else a side of its own (Qt's dock area numbers)
// with its width, its height at the bottom.
struct FailuresListPlace {
  bool Known = false;  // shown once, or read from the last run
  int Area = Qt::RightDockWidgetArea;
  int Size = 0;
  bool Tabbed = true;
  bool Front = true;
};

// The station's record file in the user's data folder, and the line server
// of the settings group RecordServer in Kerrow's settings file, if one is set.
record::QueueOptions StationRecordOptions();

class RepairRecorder : public QObject {
  Q_OBJECT

 public:
  // redraw draws the picture again (the failure map is drawn with it);
  // options say where the record is kept and sent.
  RepairRecorder(QMainWindow* window, RepairSession& session, RepairHost& host, RepairBoard& board,
                 std::function<void()> redraw, record::QueueOptions options);
  ~RepairRecorder() override;

  // Opens the station's record and starts sending what waits for the line
  // server; the program does it at its start, anything else at the first
  // serial, record or failure map (a render never touches the record).
  // Trouble is told once; the window works either way.
  void Open();
  // Where the record is kept and sent, until it is opened (tests).
  void SetOptions(record::QueueOptions options) { options_ = std::move(options); }
  // The serial field and history go into the repair panel; the Done-as
  // items and Failure Map into the view menu.
  void CreatePanel(QMenu* view);
  void ApplyLanguage();
  // A new board: the failure map follows it.
  void BoardOpened();
  // View > Failure Map is on.
  bool MapShown() const { return mapOn_; }

  // The serial of the board in hand; false (after a message, the earlier
  // serial kept) when it cannot be one.
  bool SetSerial(const QString& serial);
  const QString& Serial() const { return serial_; }

  // Marks the item on show (else the panel's current one) done with code.
  void DoneAs(record::ActionCode code);
  // View > Failure Map: on, the picture carries the counts of this design's
  // records and the Pareto list shows beside it; off, neither.
  void FailureMapItemClick();
  // The days the map and the list count, as local dates, both ends
  // included; an end not given is open. Neither: every record (the start).
  void SetDateRange(const std::optional<QDate>& from, const std::optional<QDate>& to);
  const record::DateRange& DateRange() const { return range_; }
  // The line an exported or printed picture of the map carries: its
  // records, dates and source; empty while the map is off.
  QString MapCaption() const;
  // A row of the Pareto list: its part shown as a repair item is.
  void ParetoListClick(int row);
  // Who is recorded: the name typed in the panel, else the login name.
  QString OperatorName() const;
  // The records shown come from the line server (false: this station's).
  bool ReadFromServer() const { return fromServer_; }
  // Whether the window may close: while records are held in memory only,
  // they are written to the file if it takes them now, else saved to a file
  // of their own (which is said), else the user is asked.
  bool MayClose();

  record::RecordQueue* Queue() { return queue_.get(); }

  // The Failures by Part list's place: set before it is first shown (the
  // last run's), and read as it is shown now, else as it was last shown.
  void SetFailuresPlace(const FailuresListPlace& place) { place_ = place; }
  FailuresListPlace FailuresPlace() const;

  QLineEdit* SerialEdit = nullptr;
  QLineEdit* NoteEdit = nullptr;      // for the next Done, then cleared
  QLineEdit* OperatorEdit = nullptr;  // kept for the run
  QListWidget* HistoryList = nullptr;
  QLabel* WaitingLabel = nullptr;
  // A lasting line while records are held in memory only or the server
  // refused some.
  QLabel* TroubleLabel = nullptr;
  std::array<QAction*, record::kActionCodeCount> DoneAsItems{};
  QAction* FailureMapItem = nullptr;
  QDockWidget* ParetoPanel = nullptr;
  QTableWidget* ParetoList = nullptr;
  // The from/to choice above the list: a date counts once its box is ticked.
  QCheckBox* FromCheck = nullptr;
  QDateEdit* FromDate = nullptr;
  QCheckBox* ToCheck = nullptr;
  QDateEdit* ToDate = nullptr;
  // After the line server could not be reached, how long history and map
  // are read from this station before it is tried again.
  int ServerReadRetryMs = 30000;
  // How long a read of the server may take before the window says it is
  // away (the answer is still shown when it comes).
  int ServerReadDeadlineMs = 3000;
  // Where records held only in memory are saved at closing; empty: the
  // user's documents folder (else the temporary folder).
  QString RescueFolder;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Recorded(int item, bool done);
  void Tell(const QString& message);
  void RefreshHistory();
  void RefreshFailureMap();
  void ShowWaiting(qint64 waiting);
  // After a read: the history's title says where it came from, and the
  // status bar says once that the server was not reached.
  void ShowSource();
  void ShowHistory(const std::vector<record::HistoryRow>& rows);
  void ShowCounts();
  void ShowTrouble();
  void ServerAway(const QString& reason);
  // The list shown where its place says.
  void ShowParetoPanel();
  // The range the from/to choice says, counted again when it changed.
  void RangeChosen();
  QString RangeText() const;
  QString DesignHash();

  QMainWindow* window_;
  RepairSession& session_;
  RepairHost& host_;
  RepairBoard& board_;
  std::function<void()> redraw_;
  record::QueueOptions options_;
  QMenu* doneAsMenu_ = nullptr;
  std::unique_ptr<record::RecordQueue> queue_;
  std::unique_ptr<record::ServerReader> reader_;
  // The last read's source, so the status bar says a change once.
  bool toldLocal_ = false;
  bool fromServer_ = false;
  // The server's rows of the serial's history, from its last answer; this
  // station's records join them.
  std::vector<record::HistoryRow> serverRows_;
  QString serverRowsSerial_;
  QString awayReason_;
  std::int64_t refused_ = 0;
  QString refusedReason_;
  record::DesignFailureCounts counts_;
  QString serial_;
  record::ActionCode pending_ = record::ActionCode::Other;
  QString hashedBoard_, designHash_;
  repair::RowCounts map_;
  bool mapOn_ = false;
  FailuresListPlace place_;
  record::DateRange range_;
  // Whether the list's tab is the one in front (the toolkit says when a
  // tab is chosen).
  bool paretoFront_ = false;
  QLabel* serialLabel_ = nullptr;
  QLabel* historyLabel_ = nullptr;
  QLabel* noteLabel_ = nullptr;
  QLabel* operatorLabel_ = nullptr;
};

}  // namespace kerrow::ui
