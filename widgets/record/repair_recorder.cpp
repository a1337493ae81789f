#include "repair_recorder.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "failure_counts.h"
#include "platform/board_text.h"
#include "platform/language.h"
#include "repair_dock.h"
#include "repair_session.h"
#include "repair_texts.h"

namespace kerrow::ui {

namespace {

using platform::kLanguageChinese;
using record::ActionCode;

enum class RecorderText {
  Serial,
  History,
  FailureMap,
  FailureParts,
  DoneAs,
  Withdrawn,
  Part,
  Count,
  Share,
  Action,
  Waiting,
  Note,
  Operator,
  StationOnly,
  ServerAway,
  ParetoStatus,
  HeldInMemory,
  Refused,
  KeptInMemoryAtClose,
  SavedAtClose,
  CutAtLimit,
  From,
  To,
  MapCaption,
  AllDates,
  FromDate,
  UntilDate,
  DateSpan,
  Count_
};

// English and Chinese. The action codes themselves stay as they are in both.
const char* const kTexts[static_cast<int>(RecorderText::Count_)][2] = {
    {"Serial", "序號"},
    {"History", "紀錄"},
    {"Failure Map", "故障分佈圖"},
    {"Failures by Part", "零件故障排行"},
    {"Done as %1", "完成：%1"},
    {"withdrawn", "已撤銷"},
    {"Part", "零件"},
    {"Count", "次數"},
    {"Share", "比例"},
    {"Commonest action", "最常見處置"},
    {"%1 records waiting for the server", "%1 筆紀錄等待傳送至伺服器"},
    {"Note", "備註"},
    {"Operator", "作業員"},
    {"History (this station only)", "紀錄（僅本站）"},
    {"The line server is not reached: history and failure map show this station's records",
     "未連上產線伺服器：紀錄與故障分佈圖僅含本站資料"},
    {"%1: %2 records, %3 of all, mostly %4", "%1：%2 筆，佔全部 %3，最常見處置 %4"},
    {"%1 record(s) held in memory only: the record file does not take them (tried again every "
     "few seconds)",
     "%1 筆紀錄僅存於記憶體：紀錄檔無法寫入（每隔數秒重試）"},
    {"%1 record(s) refused by the server, kept here (krwtool record refused): %2",
     "%1 筆紀錄遭伺服器拒收，保留於本站（krwtool record refused）：%2"},
    {"%1 record(s) are held in memory only: the record file %2 does not take them, and they "
     "could not be saved elsewhere (%3). Close and lose them?",
     "%1 筆紀錄僅存於記憶體：紀錄檔 %2 無法寫入，也無法另存（%3）。仍要關閉並捨棄？"},
    {"%1 record(s) the record file %2 did not take are saved in %3; "
     "krwtool record export reads them.",
     "紀錄檔 %2 未能寫入的 %1 筆紀錄已另存於 %3；可用 krwtool record export 讀取。"},
    {"Cut at %1 characters: the rest is not recorded", "已截至 %1 字元：其餘不會記錄"},
    {"From", "起"},
    {"To", "迄"},
    {"Failure map: %1 in force, %2; source: %3", "故障分佈圖：有效紀錄 %1，%2；來源：%3"},
    {"all dates", "全部日期"},
    {"from %1 on", "%1 起"},
    {"until %1", "至 %1"},
    {"%1 to %2", "%1 至 %2"},
};

QString TextOf(int language, RecorderText t) {
  return QString::fromUtf8(kTexts[static_cast<int>(t)][language == kLanguageChinese ? 1 : 0]);
}

QString LocalTime(const QString& utc) {
  const QDateTime t = QDateTime::fromString(utc, Qt::ISODateWithMs);
  return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : utc;
}

}  // namespace

record::QueueOptions StationRecordOptions() {
  record::QueueOptions options;
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kerrow"),
                     QStringLiteral("Kerrow"));
  options.Server = record::ReadServerSettings(settings);
  options.Station = settings.value(QStringLiteral("RecordServer/Station")).toString().trimmed();
  return options;
}

RepairRecorder::RepairRecorder(QMainWindow* window, RepairSession& session, RepairHost& host,
                               RepairBoard& board, std::function<void()> redraw,
                               record::QueueOptions options)
    : QObject(window),
      window_(window),
      session_(session),
      host_(host),
      board_(board),
      redraw_(std::move(redraw)),
      options_(std::move(options)) {
  session_.AfterDone = [this](int item, bool done) { Recorded(item, done); };
  // Ctrl with a digit makes no character: no key handler of the window sees it.
  const Qt::Key keys[record::kActionCodeCount] = {Qt::Key_1, Qt::Key_2, Qt::Key_3,
                                                  Qt::Key_4, Qt::Key_5, Qt::Key_6};
  for (int i = 0; i < record::kActionCodeCount; ++i) {
    QAction* action = new QAction(window_);
    action->setObjectName(QStringLiteral("DoneAs%1Item").arg(i + 1));
    action->setShortcut(QKeySequence(Qt::CTRL | keys[i]));
    action->setShortcutContext(Qt::WindowShortcut);
    const auto code = static_cast<ActionCode>(i);
    connect(action, &QAction::triggered, this, [this, code] { DoneAs(code); });
    window_->addAction(action);
    DoneAsItems[static_cast<std::size_t>(i)] = action;
  }
  FailureMapItem = new QAction(window_);
  FailureMapItem->setObjectName("FailureMapItem");
  FailureMapItem->setCheckable(true);
  connect(FailureMapItem, &QAction::triggered, this, [this] { FailureMapItemClick(); });
}

RepairRecorder::~RepairRecorder() {
  session_.AfterDone = nullptr;
  if (mapOn_) board_.ShowFailureMap(nullptr);
}

void RepairRecorder::Open() {
  if (queue_) return;
  queue_ = std::make_unique<record::RecordQueue>(options_);
  // A server away only makes records wait: said in the status bar, so a
  // line's network trouble never stops a station's work with a box.
  connect(queue_.get(), &record::RecordQueue::Problem, this,
          [this](const QString& message, bool recordsWait) {
            if (recordsWait)
              host_.ShowStatus(message);
            else
              Tell(message);
          });
  connect(queue_.get(), &record::RecordQueue::WaitingChanged, this,
          [this](qint64 waiting) { ShowWaiting(waiting); });
  connect(queue_.get(), &record::RecordQueue::HeldChanged, this, [this] { ShowTrouble(); });
  connect(queue_.get(), &record::RecordQueue::RecordRefused, this,
          [this](const QString&, const QString& reason) {
            refusedReason_ = reason;
            ShowTrouble();
          });
  Tell(queue_->Open());
  ShowWaiting(queue_->Waiting());
  ShowTrouble();
  reader_ = std::make_unique<record::ServerReader>(options_.Server, ServerReadRetryMs,
                                                   ServerReadDeadlineMs);
  reader_->OnHistory = [this](const QString& serial, std::vector<record::HistoryRow> rows) {
    if (serial != serial_) return;
    serverRows_ = std::move(rows);
    serverRowsSerial_ = serial;
    fromServer_ = true;
    awayReason_.clear();
    toldLocal_ = false;
    record::DbResult r;
    ShowHistory(queue_->History(serial_, r));
  };
  reader_->OnCounts = [this](const QString& design, const record::DateRange& range,
                             record::DesignFailureCounts counts) {
    // An answer for another board or other dates than those chosen now.
    if (design != designHash_ || range != range_ || !mapOn_) return;
    fromServer_ = true;
    awayReason_.clear();
    toldLocal_ = false;
    counts_ = std::move(counts);
    ShowCounts();
    redraw_();
  };
  reader_->OnAway = [this](const QString& reason) { ServerAway(reason); };
}

void RepairRecorder::ServerAway(const QString& reason) {
  fromServer_ = false;
  awayReason_ = reason;
  serverRows_.clear();
  serverRowsSerial_.clear();
  if (HistoryList && !serial_.isEmpty()) {
    record::DbResult r;
    ShowHistory(queue_->History(serial_, r));
  }
  if (mapOn_ && !designHash_.isEmpty()) {
    record::DbResult r;
    counts_ = queue_->FailureCounts(designHash_, r, range_);
    ShowCounts();
    redraw_();
  }
  ShowSource();
}

void RepairRecorder::ShowTrouble() {
  if (!TroubleLabel || !queue_) return;
  const int language = host_.Language();
  QStringList lines;
  if (const std::int64_t held = queue_->HeldInMemory())
    lines << TextOf(language, RecorderText::HeldInMemory).arg(held);
  refused_ = static_cast<std::int64_t>(queue_->Refused().size());
  if (refused_ > 0)
    lines << TextOf(language, RecorderText::Refused).arg(QString::number(refused_), refusedReason_);
  TroubleLabel->setText(lines.join(QLatin1Char('\n')));
  TroubleLabel->setVisible(!lines.isEmpty());
}

bool RepairRecorder::MayClose() {
  if (!queue_ || queue_->RetryFile()) return true;
  const std::int64_t held = queue_->HeldInMemory();
  if (held == 0) return true;
  const int language = host_.Language();
  const QString file = QDir::toNativeSeparators(
      options_.LocalPath.isEmpty() ? record::DefaultLocalPath() : options_.LocalPath);
  QString folder = RescueFolder.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                       : RescueFolder;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::tempPath();
  const QString rescue =
      folder + QStringLiteral("/kerrow-records-") +
      QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
      QStringLiteral(".sqlite");
  const QString problem = queue_->SaveHeld(rescue);
  if (problem.isEmpty()) {
    host_.ShowMessage(TextOf(language, RecorderText::SavedAtClose)
                          .arg(QString::number(held), file, QDir::toNativeSeparators(rescue)));
    return true;
  }
  return host_.Confirm(TextOf(language, RecorderText::KeptInMemoryAtClose)
                           .arg(QString::number(held), file, problem));
}

bool RepairRecorder::eventFilter(QObject* watched, QEvent* event) {
  // A serial typed and left for the list counts as entered: the field
  // showed it while the Done ticks that followed made no record.
  if (event->type() == QEvent::FocusOut && watched == SerialEdit) {
    const QString typed = SerialEdit->text().trimmed();
    if (!typed.isEmpty() && typed != serial_ && !SetSerial(typed)) SerialEdit->selectAll();
    return QObject::eventFilter(watched, event);
  }
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return QObject::eventFilter(watched, event);
  // The fields' Enter is theirs: a line edit, a date or a box passes it on
  // to the window, whose keys would run a command (KerrowR4 repeats its
  // last search).
  if (watched == SerialEdit && !SetSerial(SerialEdit->text().trimmed())) SerialEdit->selectAll();
  return true;
}

void RepairRecorder::Tell(const QString& message) {
  if (!message.isEmpty()) host_.ShowMessage(message);
}

void RepairRecorder::CreatePanel(QMenu* view) {
  RepairDock* dock = session_.RepairPanel;
  auto* panel = new QWidget;
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(4, 4, 4, 4);
  auto* serialRow = new QHBoxLayout;
  serialLabel_ = new QLabel(panel);
  SerialEdit = new QLineEdit(panel);
  SerialEdit->setObjectName("SerialEdit");
  // A scanner types the serial and Enter (see eventFilter).
  SerialEdit->installEventFilter(this);
  serialRow->addWidget(serialLabel_);
  serialRow->addWidget(SerialEdit, 1);
  column->addLayout(serialRow);
  auto* operatorRow = new QHBoxLayout;
  operatorLabel_ = new QLabel(panel);
  OperatorEdit = new QLineEdit(panel);
  OperatorEdit->setObjectName("OperatorEdit");
  OperatorEdit->setMaxLength(record::kSerialMaxLength);
  OperatorEdit->setPlaceholderText(record::LoginName());
  operatorRow->addWidget(operatorLabel_);
  operatorRow->addWidget(OperatorEdit, 1);
  column->addLayout(operatorRow);
  // The item list stays the panel's main part; it moves into the column.
  if (QWidget* items = dock->widget()) column->addWidget(items, 3);
  auto* noteRow = new QHBoxLayout;
  noteLabel_ = new QLabel(panel);
  NoteEdit = new QLineEdit(panel);
  NoteEdit->setObjectName("NoteEdit");
  NoteEdit->setMaxLength(record::kNoteMaxLength);
  NoteEdit->installEventFilter(this);
  OperatorEdit->installEventFilter(this);
  noteRow->addWidget(noteLabel_);
  noteRow->addWidget(NoteEdit, 1);
  // A field at its limit takes no more: said, so a pasted note or name is
  // not cut without a word.
  for (QLineEdit* edit : {NoteEdit, OperatorEdit})
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
      if (text.size() >= edit->maxLength())
        host_.ShowStatus(TextOf(host_.Language(), RecorderText::CutAtLimit)
                             .arg(QString::number(edit->maxLength())));
    });
  column->addLayout(noteRow);
  historyLabel_ = new QLabel(panel);
  historyLabel_->setObjectName("HistoryLabel");
  column->addWidget(historyLabel_);
  HistoryList = new QListWidget(panel);
  HistoryList->setObjectName("HistoryList");
  column->addWidget(HistoryList, 1);
  WaitingLabel = new QLabel(panel);
  WaitingLabel->setObjectName("WaitingLabel");
  WaitingLabel->hide();
  column->addWidget(WaitingLabel);
  TroubleLabel = new QLabel(panel);
  TroubleLabel->setObjectName("TroubleLabel");
  TroubleLabel->setWordWrap(true);
  TroubleLabel->hide();
  column->addWidget(TroubleLabel);
  dock->setWidget(panel);

  ParetoPanel = new QDockWidget(window_);
  ParetoPanel->setObjectName("ParetoPanel");
  ParetoList = new QTableWidget(0, 4, ParetoPanel);
  ParetoList->setObjectName("ParetoList");
  ParetoList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ParetoList->verticalHeader()->hide();
  ParetoList->verticalHeader()->setDefaultSectionSize(ParetoList->fontMetrics().height() + 6);
  ParetoList->horizontalHeader()->setStretchLastSection(true);
  ParetoList->setSelectionBehavior(QAbstractItemView::SelectRows);
  ParetoList->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(ParetoList, &QTableWidget::cellClicked, this,
          [this](int row, int) { ParetoListClick(row); });
  connect(ParetoList, &QTableWidget::cellActivated, this,
          [this](int row, int) { ParetoListClick(row); });
  auto* failures = new QWidget(ParetoPanel);
  auto* failuresColumn = new QVBoxLayout(failures);
  failuresColumn->setContentsMargins(0, 0, 0, 0);
  auto* datesRow = new QHBoxLayout;
  datesRow->setContentsMargins(4, 2, 4, 2);
  const QDate today = QDate::currentDate();
  const auto dateChoice = [this, failures, datesRow](QCheckBox*& check, QDateEdit*& edit,
                                                     const char* name, const QDate& start) {
    check = new QCheckBox(failures);
    check->setObjectName(QStringLiteral("%1Check").arg(QLatin1String(name)));
    edit = new QDateEdit(start, failures);
    edit->setObjectName(QStringLiteral("%1Date").arg(QLatin1String(name)));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setEnabled(false);
    check->installEventFilter(this);
    edit->installEventFilter(this);
    connect(check, &QCheckBox::toggled, this, [this, edit](bool on) {
      edit->setEnabled(on);
      RangeChosen();
    });
    connect(edit, &QDateEdit::dateChanged, this, [this] { RangeChosen(); });
    datesRow->addWidget(check);
    datesRow->addWidget(edit);
  };
  dateChoice(FromCheck, FromDate, "From", today.addDays(-30));
  dateChoice(ToCheck, ToDate, "To", today);
  datesRow->addStretch(1);
  failuresColumn->addLayout(datesRow);
  failuresColumn->addWidget(ParetoList, 1);
  ParetoPanel->setWidget(failures);
  window_->addDockWidget(Qt::RightDockWidgetArea, ParetoPanel);
  ParetoPanel->hide();
  connect(ParetoPanel, &QDockWidget::visibilityChanged, this,
          [this](bool visible) { paretoFront_ = visible; });

  doneAsMenu_ = view->addMenu(QString());
  doneAsMenu_->setObjectName("DoneAsMenu");
  for (QAction* a : DoneAsItems) doneAsMenu_->addAction(a);
  view->addAction(FailureMapItem);
  ApplyLanguage();
}

void RepairRecorder::ApplyLanguage() {
  const int language = host_.Language();
  if (serialLabel_) serialLabel_->setText(TextOf(language, RecorderText::Serial));
  if (noteLabel_) noteLabel_->setText(TextOf(language, RecorderText::Note));
  if (operatorLabel_) operatorLabel_->setText(TextOf(language, RecorderText::Operator));
  ShowSource();
  for (int i = 0; i < record::kActionCodeCount; ++i)
    DoneAsItems[static_cast<std::size_t>(i)]->setText(
        TextOf(language, RecorderText::DoneAs)
            .arg(QLatin1String(record::ActionText(static_cast<ActionCode>(i)))));
  if (doneAsMenu_)
    doneAsMenu_->setTitle(TextOf(language, RecorderText::DoneAs).arg(QStringLiteral("…")));
  FailureMapItem->setText(TextOf(language, RecorderText::FailureMap));
  if (ParetoPanel) {
    ParetoPanel->setWindowTitle(TextOf(language, RecorderText::FailureParts));
    FromCheck->setText(TextOf(language, RecorderText::From));
    ToCheck->setText(TextOf(language, RecorderText::To));
    ParetoList->setHorizontalHeaderLabels(
        {TextOf(language, RecorderText::Part), TextOf(language, RecorderText::Count),
         TextOf(language, RecorderText::Share), TextOf(language, RecorderText::Action)});
  }
  if (queue_) ShowWaiting(queue_->Waiting());
  ShowTrouble();
  RefreshHistory();
}

bool RepairRecorder::SetSerial(const QString& typed) {
  // Spaces around a scanned or typed serial are no part of it.
  const QString serial = typed.trimmed();
  const QString problem = record::SerialProblem(serial);
  if (!problem.isEmpty()) {
    host_.ShowMessage(problem);
    return false;
  }
  serial_ = serial;
  session_.SetSerial(serial_);
  Open();
  toldLocal_ = false;  // a new board in hand: said again
  serverRows_.clear();
  serverRowsSerial_.clear();
  if (SerialEdit && SerialEdit->text() != serial) SerialEdit->setText(serial);
  RefreshHistory();
  return true;
}

void RepairRecorder::DoneAs(ActionCode code) {
  const repair::RepairList& list = session_.List();
  if (!list.Loaded()) return;
  int i = session_.Shown();
  if (i < 0 && session_.RepairPanel) i = session_.RepairPanel->CurrentItem();
  if (i < 0 || i >= list.Size()) return;
  pending_ = code;
  session_.SetDone(i, true);
  pending_ = ActionCode::Other;
}

QString RepairRecorder::DesignHash() {
  const QString board = QString::fromStdString(board_.BoardFile());
  if (board != hashedBoard_) {
    hashedBoard_ = board;
    designHash_ = record::FileHash(board);
  }
  return designHash_;
}

void RepairRecorder::Recorded(int item, bool done) {
  const repair::RepairList& list = session_.List();
  if (item < 0 || item >= list.Size()) return;
  // Records are kept per serial: without one the repair list works as it
  // always did, its done marks in its progress file only.
  if (serial_.isEmpty()) return;
  const repair::RepairItem& it = list.Item(item);
  const QString itemText = platform::BoardText(it.Text);
  // The item's identity is the board in hand, its design and the line's
  // text, as a carried tick knows it: not the report's digest, which an
  // earlier version of the report had otherwise.
  record::DbResult r;
  const auto inForce = queue_->RecordInForce(serial_, DesignHash(), itemText, r);
  QStringList messages;
  // At most one record of an item is in force: another action withdraws
  // the one in force first; the same action again changes nothing.
  if (done && inForce && inForce->Action == pending_) return;
  if (inForce)
    messages << queue_->Append(record::CorrectionOf(*inForce, OperatorName(), options_.Station));
  if (done) {
    record::RecordSource source;
    source.Serial = serial_;
    source.BoardFile = QFileInfo(QString::fromStdString(board_.BoardFile())).fileName();
    source.BoardHash = DesignHash();
    source.ReportFile =
        session_.ReportPath().isEmpty() ? QString() : QFileInfo(session_.ReportPath()).fileName();
    source.ReportHash = QString::fromStdString(list.Report().Digest);
    source.Operator = OperatorName();
    source.Station = options_.Station;
    const QString note = NoteEdit ? record::CleanNote(NoteEdit->text()) : QString();
    messages << queue_->Append(
        record::RecordOfItem(source, board_.Rows(), board_.Index(), it, pending_, note));
    // The note was for this Done only.
    if (NoteEdit) NoteEdit->clear();
  }
  messages.removeAll(QString());
  messages.removeDuplicates();
  Tell(messages.join(QLatin1Char(' ')));
  ShowWaiting(queue_->Waiting());
  ShowTrouble();
  RefreshHistory();
  if (mapOn_) {
    RefreshFailureMap();
    redraw_();
  }
}

void RepairRecorder::RefreshHistory() {
  if (!HistoryList) return;
  if (!queue_ || serial_.isEmpty()) {
    HistoryList->clear();
    return;
  }
  // This station's records at once; the server's when it answers.
  record::DbResult r;
  ShowHistory(queue_->History(serial_, r));
  if (reader_->ServerSet()) reader_->AskHistory(serial_);
}

void RepairRecorder::ShowHistory(const std::vector<record::HistoryRow>& local) {
  if (!HistoryList) return;
  std::vector<record::HistoryRow> rows = local;
  if (serverRowsSerial_ == serial_ && fromServer_) {
    // The server's rows, with this station's not yet among them, once each.
    std::set<QString> ids;
    for (const auto& h : local) ids.insert(h.Id);
    for (const auto& h : serverRows_)
      if (ids.insert(h.Id).second) rows.push_back(h);
    std::stable_sort(
        rows.begin(), rows.end(), [](const record::HistoryRow& a, const record::HistoryRow& b) {
          return a.RecordedAt != b.RecordedAt ? a.RecordedAt < b.RecordedAt : a.Id < b.Id;
        });
  }
  HistoryList->clear();
  ShowSource();
  const QString withdrawn = TextOf(host_.Language(), RecorderText::Withdrawn);
  // Latest first: what was just done is on top.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    QString line =
        QStringLiteral("%1  %2  %3  %4  %5")
            .arg(LocalTime(it->RecordedAt), it->ItemText,
                 it->Corrects.isEmpty() ? it->Action : withdrawn + QLatin1Char(' ') + it->Action,
                 it->Operator, it->Station);
    if (!it->Note.isEmpty()) line += QStringLiteral("  \u201C%1\u201D").arg(it->Note);
    HistoryList->addItem(line);
  }
}

QString RepairRecorder::OperatorName() const {
  const QString typed =
      OperatorEdit ? record::CleanNote(OperatorEdit->text()).trimmed() : QString();
  return typed.isEmpty() ? record::LoginName() : typed;
}

void RepairRecorder::ShowSource() {
  const int language = host_.Language();
  // Only while what is shown is this station's alone.
  const bool stationOnly =
      reader_ && reader_->ServerSet() && !fromServer_ && !awayReason_.isEmpty();
  if (historyLabel_)
    historyLabel_->setText(
        TextOf(language, stationOnly ? RecorderText::StationOnly : RecorderText::History));
  if (stationOnly && !toldLocal_)
    host_.ShowStatus(TextOf(language, RecorderText::ServerAway) + QStringLiteral(" (") +
                     awayReason_ + QLatin1Char(')'));
  toldLocal_ = stationOnly;
}

void RepairRecorder::ShowWaiting(qint64 waiting) {
  if (!WaitingLabel) return;
  WaitingLabel->setVisible(waiting > 0);
  WaitingLabel->setText(host_.Language() == kLanguageChinese
                            ? TextOf(host_.Language(), RecorderText::Waiting).arg(waiting)
                            : record::RecordQueue::WaitingText(waiting));
}

void RepairRecorder::RefreshFailureMap() {
  map_ = {};
  if (DesignHash().isEmpty()) {
    // No board file read yet: the board draws no counts (it holds a copy).
    if (mapOn_) board_.ShowFailureMap(&map_);
    return;
  }
  Open();
  // This station's counts at once; the line's when the server answers.
  record::DbResult r;
  counts_ = queue_->FailureCounts(DesignHash(), r, range_);
  Tell(r.Message);
  ShowCounts();
  if (reader_->ServerSet()) reader_->AskCounts(DesignHash(), queue_->Pending(), range_);
}

void RepairRecorder::ShowCounts() {
  ShowSource();
  const record::DesignFailureCounts& counts = counts_;
  map_ = record::CountsOnBoard(board_.Rows(), counts);
  if (mapOn_) board_.ShowFailureMap(&map_);
  if (!ParetoList) return;
  ParetoList->clearSelection();
  ParetoList->setRowCount(static_cast<int>(counts.Pareto.size()));
  for (int row = 0; row < static_cast<int>(counts.Pareto.size()); ++row) {
    const record::ParetoRow& p = counts.Pareto[static_cast<std::size_t>(row)];
    ParetoList->setItem(row, 0, new QTableWidgetItem(p.Part));
    ParetoList->setItem(row, 1, new QTableWidgetItem(QString::number(p.Count)));
    ParetoList->setItem(
        row, 2, new QTableWidgetItem(QString::number(p.Share * 100, 'f', 1) + QLatin1Char('%')));
    ParetoList->setItem(row, 3, new QTableWidgetItem(p.CommonestAction));
  }
  ParetoList->resizeColumnsToContents();
}

void RepairRecorder::FailureMapItemClick() {
  // The map's state decides, not the item's check: a key or a call that
  // runs this handler turns the map over just as the menu does.
  const bool on = !mapOn_;
  FailureMapItem->setChecked(on);
  mapOn_ = on;
  if (on) {
    toldLocal_ = false;
    RefreshFailureMap();
    board_.ShowFailureMap(&map_);
  } else {
    board_.ShowFailureMap(nullptr);
  }
  redraw_();
  if (ParetoPanel && ParetoPanel->isVisible() != on) {
    if (on) {
      ShowParetoPanel();
    } else {
      place_ = FailuresPlace();
      ParetoPanel->hide();
    }
    // The picture's width changed: a board at the fit is fitted to it again.
    board_.RefitBesidePanel();
  }
}

void RepairRecorder::ShowParetoPanel() {
  // Wide enough for its four columns, at most a third of the window.
  ParetoList->resizeColumnsToContents();
  int width = ParetoList->frameWidth() * 2 + 24;
  for (int c = 0; c < ParetoList->columnCount(); ++c) width += ParetoList->columnWidth(c);
  RepairDock* repair = session_.RepairPanel;
  if (repair && repair->isVisible() && !repair->isFloating() && place_.Tabbed) {
    // Docked under the repair panel it cut the item columns and showed
    // a few rows: a tab of its own beside the panel instead.
    window_->tabifyDockWidget(repair, ParetoPanel);
    ParetoPanel->show();
    if (place_.Front)
      ParetoPanel->raise();
    else
      repair->raise();
    return;
  }
  const auto area = static_cast<Qt::DockWidgetArea>(place_.Area);
  if (place_.Known && window_->dockWidgetArea(ParetoPanel) != area)
    window_->addDockWidget(area, ParetoPanel);
  ParetoPanel->show();
  const bool below = window_->dockWidgetArea(ParetoPanel) == Qt::BottomDockWidgetArea;
  const int third = std::max(1, (below ? window_->height() : window_->width()) / 3);
  const int wanted = place_.Known && place_.Size > 0 ? place_.Size : width;
  window_->resizeDocks({ParetoPanel}, {std::min(wanted, third)},
                       below ? Qt::Vertical : Qt::Horizontal);
}

FailuresListPlace RepairRecorder::FailuresPlace() const {
  FailuresListPlace p = place_;
  // A floating list, or one not shown, keeps the place it last had.
  if (!ParetoPanel || !ParetoPanel->isVisible() || ParetoPanel->isFloating()) return p;
  const Qt::DockWidgetArea area = window_->dockWidgetArea(ParetoPanel);
  if (area == Qt::NoDockWidgetArea) return p;
  p.Known = true;
  p.Area = area == Qt::LeftDockWidgetArea || area == Qt::BottomDockWidgetArea
               ? area
               : Qt::RightDockWidgetArea;
  const RepairDock* repair = session_.RepairPanel;
  // Whether it shares the repair panel's tabs says something only while
  // that panel is there to share them.
  if (repair && !repair->isHidden() && !repair->isFloating()) {
    p.Tabbed = window_->tabifiedDockWidgets(ParetoPanel).contains(const_cast<RepairDock*>(repair));
    if (p.Tabbed) p.Front = paretoFront_;
  }
  if (!p.Tabbed)
    p.Size = area == Qt::BottomDockWidgetArea ? ParetoPanel->height() : ParetoPanel->width();
  return p;
}

void RepairRecorder::SetDateRange(const std::optional<QDate>& from,
                                  const std::optional<QDate>& to) {
  if (FromCheck) {
    const QSignalBlocker a(FromCheck), b(FromDate), c(ToCheck), d(ToDate);
    FromCheck->setChecked(from.has_value());
    FromDate->setEnabled(from.has_value());
    if (from) FromDate->setDate(*from);
    ToCheck->setChecked(to.has_value());
    ToDate->setEnabled(to.has_value());
    if (to) ToDate->setDate(*to);
  }
  // A day is the station's own: from its first local moment to the next day's.
  const auto start = [](const QDate& day) {
    return QDateTime(day, QTime(0, 0)).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
  };
  record::DateRange range;
  if (from) range.Since = start(*from);
  if (to) range.Until = start(to->addDays(1));
  if (range == range_) return;
  range_ = range;
  if (!mapOn_) return;
  RefreshFailureMap();
  redraw_();
}

void RepairRecorder::RangeChosen() {
  SetDateRange(FromCheck->isChecked() ? std::optional<QDate>(FromDate->date()) : std::nullopt,
               ToCheck->isChecked() ? std::optional<QDate>(ToDate->date()) : std::nullopt);
}

QString RepairRecorder::RangeText() const {
  const int language = host_.Language();
  const QString format = QStringLiteral("yyyy-MM-dd");
  const bool from = !range_.Since.isEmpty(), to = !range_.Until.isEmpty();
  // The dates as chosen: the window's choice, else the stored times' own.
  const auto day = [&format](const QString& stored, int back) {
    const QDateTime t = QDateTime::fromString(stored, Qt::ISODateWithMs);
    return t.isValid() ? t.toLocalTime().addDays(back).date().toString(format) : stored;
  };
  const QString since = from ? day(range_.Since, 0) : QString();
  const QString until = to ? day(range_.Until, -1) : QString();
  if (from && to) return TextOf(language, RecorderText::DateSpan).arg(since, until);
  if (from) return TextOf(language, RecorderText::FromDate).arg(since);
  if (to) return TextOf(language, RecorderText::UntilDate).arg(until);
  return TextOf(language, RecorderText::AllDates);
}

QString RepairRecorder::MapCaption() const {
  if (!mapOn_) return QString();
  const int language = host_.Language();
  const QString records = language == kLanguageChinese
                              ? QString::number(counts_.Records)
                              : QStringLiteral("%1 record%2")
                                    .arg(QString::number(counts_.Records),
                                         counts_.Records == 1 ? QString() : QStringLiteral("s"));
  // The server as its settings name it (never a password); else the file.
  const QString source = fromServer_ ? options_.Server.Describe()
                                     : QDir::toNativeSeparators(options_.LocalPath.isEmpty()
                                                                    ? record::DefaultLocalPath()
                                                                    : options_.LocalPath);
  return TextOf(language, RecorderText::MapCaption).arg(records, RangeText(), source);
}

void RepairRecorder::BoardOpened() {
  // The file may have changed under the same name: its design is hashed anew.
  hashedBoard_.clear();
  if (!mapOn_) return;
  // The board was drawn before it was counted: with the last board's
  // counts, which name rows of other parts or none.
  RefreshFailureMap();
  redraw_();
}

void RepairRecorder::ParetoListClick(int row) {
  if (row < 0 || row >= static_cast<int>(counts_.Pareto.size()) || !board_.HasBoard()) return;
  const record::ParetoRow& p = counts_.Pareto[static_cast<std::size_t>(row)];
  repair::RepairItem item;
  const repair::BoardRows b = board_.Rows();
  for (int i = 0; i < b.PartCount; ++i) {
    const repair::PartRow& part = b.Parts[static_cast<std::size_t>(i)];
    if (platform::BoardText(part.Name) != p.Part) continue;
    if (item.Text.empty()) item.Text = part.Name;
    item.Elements.push_back({repair::ElementKind::Part, 0, i});
  }
  const int language = host_.Language();
  if (item.Elements.empty()) {
    // The design's records name a part this board does not have (a name
    // changed between revisions): said, and the whole board shown.
    item.Text = p.Part.toStdString();
    item.Unresolved.push_back(0);
  }
  item.Tokens.push_back({0, static_cast<std::uint32_t>(item.Text.size())});
  const QString status =
      item.Elements.empty()
          ? RepairTextOf(language, RepairText::NotOnBoardItem).arg(p.Part)
          : TextOf(language, RecorderText::ParetoStatus)
                .arg(p.Part, QString::number(p.Count),
                     QString::number(p.Share * 100, 'f', 1) + QLatin1Char('%'), p.CommonestAction);
  session_.StopLocator();
  if (board_.ShowItem(item, status)) session_.LocateFound();
}

}  // namespace kerrow::ui
