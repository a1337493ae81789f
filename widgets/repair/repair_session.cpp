#include "repair_session.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <utility>

#include "colour/locator_setting.h"
#include "locator_fade.h"
#include "repair_dock.h"
#include "repair_texts.h"

namespace kerrow::ui {

RepairSession::RepairSession(QMainWindow* window, RepairHost& host, RepairBoard& board,
                             std::string settingsKey)
    : QObject(window),
      window_(window),
      host_(host),
      board_(board),
      settingsKey_(std::move(settingsKey)),
      panelSize_(RepairDock::kWantedWidth) {
  auto item = [this](QAction*& action, const char* name, const QKeySequence& shortcut,
                     void (RepairSession::*handler)(), bool checkable = false) {
    action = new QAction(window_);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    window_->addAction(action);
  };
  // Keys no command of the window takes: Ctrl with R, V and D reach no
  // key handler (Ctrl chords make no character), F3 is free.
  item(OpenRepairListItem, "OpenRepairListItem", QKeySequence(Qt::CTRL | Qt::Key_R),
       &RepairSession::OpenRepairListItemClick);
  item(PasteRepairListItem, "PasteRepairListItem", QKeySequence(Qt::CTRL | Qt::Key_V),
       &RepairSession::PasteRepairListItemClick);
  item(NextRepairItem, "NextRepairItem", QKeySequence(Qt::Key_F3),
       &RepairSession::NextRepairItemClick);
  item(PreviousRepairItem, "PreviousRepairItem", QKeySequence(Qt::SHIFT | Qt::Key_F3),
       &RepairSession::PreviousRepairItemClick);
  item(RepairItemDoneItem, "RepairItemDoneItem", QKeySequence(Qt::CTRL | Qt::Key_D),
       &RepairSession::RepairItemDoneItemClick);
  item(LocatorItem, "LocatorItem", {}, &RepairSession::LocatorItemClick, true);

  PastedProgressFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                         QStringLiteral("/pasted-repair-lists");

  Locator = new LocatorFade(this);
  Locator->SetEnabled(colour::LoadLocatorSetting(settingsKey_));
  LocatorItem->setChecked(Locator->Enabled());
  Locator->OnChanged = [this] { host_.RepaintPicture(); };
}

RepairSession::~RepairSession() {
  // The panel reads the list and the board, which go before the window's
  // children do.
  delete RepairPanel;
}

void RepairSession::AddFileItems(QMenu* file, QAction* before) {
  file->insertAction(before, OpenRepairListItem);
  file->insertAction(before, PasteRepairListItem);
}

void RepairSession::CreatePanel(QMenu* view) {
  auto* model = new RepairListModel(list_, board_);
  RepairPanel = new RepairDock(model, window_);
  window_->addDockWidget(Qt::RightDockWidgetArea, RepairPanel);
  RepairPanel->hide();
  model->OnDoneEdited = [this](int i, bool done) { SetDone(i, done); };
  RepairPanel->OnShowItem = [this](int i) { ShowItem(i); };
  RepairPanel->OnToggleDone = [this](int i) {
    if (i >= 0 && i < list_.Size()) SetDone(i, !list_.Done(i));
  };
  // Not the dock's own toggle action: that one takes the panel's title
  // ("2 of 6 done") as its text.
  RepairListItem = new QAction(window_);
  RepairListItem->setObjectName("RepairListItem");
  RepairListItem->setCheckable(true);
  connect(RepairListItem, &QAction::triggered, RepairPanel, &QDockWidget::setVisible);
  // The panel also hides while the window is destroyed: the connection
  // lives with the item and touches nothing of the session.
  connect(
      RepairPanel, &QDockWidget::visibilityChanged, RepairListItem,
      [item = RepairListItem, panel = RepairPanel](bool) { item->setChecked(panel->isVisible()); });
  view->addAction(RepairListItem);
  view->addAction(NextRepairItem);
  view->addAction(PreviousRepairItem);
  view->addAction(RepairItemDoneItem);
  view->addAction(LocatorItem);
  // Without a list the panel has nothing to show.
  RepairListItem->setEnabled(false);
  window_->installEventFilter(this);
  RepairPanel->installEventFilter(this);
  connect(RepairPanel, &QDockWidget::dockLocationChanged, this, [this] { LimitPanel(); });
}

void RepairSession::SetPanelSize(int size) {
  if (size > 0) panelSize_ = size;
}

void RepairSession::LimitPanel() {
  if (!RepairPanel) return;
  if (window_->dockWidgetArea(RepairPanel) == Qt::BottomDockWidgetArea) {
    RepairPanel->setMaximumWidth(QWIDGETSIZE_MAX);
    RepairPanel->setMaximumHeight(std::max(1, window_->height() / 3));
  } else {
    RepairPanel->setMaximumHeight(QWIDGETSIZE_MAX);
    RepairPanel->setMaximumWidth(std::max(1, window_->width() / 3));
  }
}

bool RepairSession::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) LimitPanel();
  // The size the user gives the panel is the one it comes back with.
  if (watched == RepairPanel && event->type() == QEvent::Resize && RepairPanel->isVisible() &&
      window_->isVisible()) {
    const bool below = window_->dockWidgetArea(RepairPanel) == Qt::BottomDockWidgetArea;
    SetPanelSize(below ? RepairPanel->height() : RepairPanel->width());
  }
  // Esc is the Exit item's key, which would end the program at once: while
  // a list is loaded the key goes to the window's key handler, which asks.
  if (watched == window_ && event->type() == QEvent::ShortcutOverride && list_.Loaded()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      event->accept();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void RepairSession::ShowPanel() {
  if (RepairPanel->isVisible()) return;
  const bool below = window_->dockWidgetArea(RepairPanel) == Qt::BottomDockWidgetArea;
  const int wanted = panelSize_;
  const QScreen* screen = window_->screen();
  // Beside the picture the window grows by the panel's width, where the
  // screen has room, so the picture keeps its size.
  if (!below && screen &&
      !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    const int room = screen->availableGeometry().right() - window_->frameGeometry().right();
    const int grow = std::clamp(room, 0, wanted);
    if (grow > 0) window_->resize(window_->width() + grow, window_->height());
  }
  LimitPanel();
  RepairPanel->show();
  const int third = std::max(1, (below ? window_->height() : window_->width()) / 3);
  window_->resizeDocks({RepairPanel}, {std::min(wanted, third)},
                       below ? Qt::Vertical : Qt::Horizontal);
  board_.RefitBesidePanel();
}

void RepairSession::ApplyLanguage() {
  if (!RepairPanel) return;
  const int language = host_.Language();
  OpenRepairListItem->setText(RepairTextOf(language, RepairText::OpenRepairList));
  PasteRepairListItem->setText(RepairTextOf(language, RepairText::PasteRepairList));
  RepairListItem->setText(RepairTextOf(language, RepairText::RepairListPanel));
  NextRepairItem->setText(RepairTextOf(language, RepairText::NextRepairItem));
  PreviousRepairItem->setText(RepairTextOf(language, RepairText::PreviousRepairItem));
  RepairItemDoneItem->setText(RepairTextOf(language, RepairText::RepairItemDone));
  LocatorItem->setText(RepairTextOf(language, RepairText::Locator));
  RepairPanel->Model()->SetLanguage(language);
  RefreshPanel();
}

void RepairSession::RefreshPanel() {
  const int language = host_.Language();
  const QString done =
      RepairTextOf(language, RepairText::DoneTitle).arg(list_.DoneCount()).arg(list_.Size());
  if (!list_.Loaded()) {
    RepairPanel->setWindowTitle(done);
    return;
  }
  const QString name = reportPath_.isEmpty() ? RepairTextOf(language, RepairText::PastedList)
                                             : QFileInfo(reportPath_).fileName();
  RepairPanel->setWindowTitle(RepairTextOf(language, RepairText::ReportTitle).arg(name, done));
}

QString RepairSession::ItemStatus(int i) const {
  const int language = host_.Language();
  return repair::ItemStatusText(list_, i, RepairTextOf(language, RepairText::NotOnBoardItem),
                                RepairTextOf(language, RepairText::MissingNames));
}

// Loading -------------------------------------------------------------------

bool RepairSession::LoadList(const QString& path) {
  const int language = host_.Language();
  if (!board_.HasBoard()) {
    host_.ShowMessage(RepairTextOf(language, RepairText::NoBoard));
    return false;
  }
  const repair::ReportReadResult read =
      list_.Load(path.toStdString(), ProgressBoard(), board_.Index());
  if (!read.Ok()) {
    host_.ShowMessage(ReportProblemText(language, read, path));
    return false;
  }
  reportPath_ = path;
  AfterLoad(true);
  return true;
}

bool RepairSession::LoadText(const QString& text) {
  const int language = host_.Language();
  if (!board_.HasBoard()) {
    host_.ShowMessage(RepairTextOf(language, RepairText::NoBoard));
    return false;
  }
  const QByteArray bytes = text.toUtf8();
  const repair::ReportReadResult read =
      list_.LoadText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                     ProgressBoard(), board_.Index(), PastedProgressFolder.toStdString());
  if (!read.Ok()) {
    host_.ShowMessage(ReportProblemText(language, read, "-"));
    return false;
  }
  reportPath_.clear();
  AfterLoad(true);
  return true;
}

std::string RepairSession::ProgressBoard() const {
  // A line break cannot be part of a file's name as the progress file
  // keeps it (it is escaped there), so the two never run together.
  return serial_.isEmpty() ? board_.BoardFile()
                           : board_.BoardFile() + "\nserial " + serial_.toStdString();
}

void RepairSession::SetSerial(const QString& serial) {
  if (serial == serial_) return;
  serial_ = serial;
  if (!list_.Loaded() || !board_.HasBoard()) return;
  list_.Rekey(ProgressBoard());
  RepairPanel->Model()->Reload();
  RefreshPanel();
}

// A list matched against one board would silently name other things on
// another: it closes, and is loaded again for the new board when wanted.
void RepairSession::BoardOpened() {
  shown_ = -1;
  if (!list_.Loaded()) return;
  Close();
  host_.ShowStatus(RepairTextOf(host_.Language(), RepairText::ListClosed));
}

void RepairSession::Close() {
  list_.Clear();
  reportPath_.clear();
  shown_ = -1;
  RepairPanel->Model()->Reload();
  RepairPanel->hide();
  RepairListItem->setEnabled(false);
  RefreshPanel();
}

bool RepairSession::MayCloseAtEsc() {
  if (!list_.Loaded()) return true;
  return host_.Confirm(RepairTextOf(host_.Language(), RepairText::CloseKerrow));
}

void RepairSession::AfterLoad(bool tell) {
  const int language = host_.Language();
  shown_ = -1;
  // The item of the list before is no longer on show.
  board_.ForgetItem();
  RepairPanel->Model()->Reload();
  RefreshPanel();
  RepairListItem->setEnabled(true);
  ShowPanel();
  RepairPanel->SelectItem(0);
  if (!tell) return;
  const QString told = ListLoadedNote(language, list_);
  if (!told.isEmpty()) host_.ShowMessage(told);
}

void RepairSession::OpenRepairListItemClick() {
  const int language = host_.Language();
  if (!board_.HasBoard()) {
    host_.ShowMessage(RepairTextOf(language, RepairText::NoBoard));
    return;
  }
  const QString path = host_.AskOpenPath(RepairTextOf(language, RepairText::OpenRepairList),
                                         RepairTextOf(language, RepairText::OpenDialogFilter));
  if (path.isEmpty()) return;
  LoadList(path);
}

void RepairSession::PasteRepairListItemClick() {
  const QString text = QApplication::clipboard()->text();
  if (text.trimmed().isEmpty()) {
    host_.ShowMessage(RepairTextOf(host_.Language(), RepairText::NoClipboardText));
    return;
  }
  LoadText(text);
}

// Showing an item ------------------------------------------------------------

void RepairSession::ShowItem(int i) {
  if (!list_.Loaded() || i < 0 || i >= list_.Size() || !board_.HasBoard()) return;
  StopLocator();
  shown_ = i;
  if (RepairPanel) RepairPanel->SelectItem(i);
  if (board_.ShowItem(list_.Item(i), ItemStatus(i))) LocateFound();
}

void RepairSession::StepToUndone(int step) {
  if (!list_.Loaded() || list_.Size() == 0) return;
  const int n = list_.Size();
  // From the item on show; before the first (after the last) when none is.
  const int from = shown_ >= 0 ? shown_ : step > 0 ? n - 1 : 0;
  int next = -1;
  for (int k = 1; k <= n && next < 0; ++k) {
    const int i = ((from + step * k) % n + n) % n;
    if (!list_.Done(i)) next = i;
  }
  const int language = host_.Language();
  if (next < 0) {
    host_.ShowStatus(RepairTextOf(language, RepairText::AllDone));
    return;
  }
  ShowItem(next);
  // No item to do lies beyond this one before the list wraps.
  bool last = true;
  for (int i = next + step; i >= 0 && i < n && last; i += step)
    if (!list_.Done(i)) last = false;
  if (last)
    host_.ShowStatus(ItemStatus(next) + "   (" + RepairTextOf(language, RepairText::LastItem) +
                     ")");
}

void RepairSession::NextRepairItemClick() {
  StepToUndone(1);
}

void RepairSession::PreviousRepairItemClick() {
  StepToUndone(-1);
}

void RepairSession::RepairItemDoneItemClick() {
  if (!list_.Loaded()) return;
  // The item on show, else the list's current row.
  int i = shown_;
  if (i < 0 && RepairPanel) i = RepairPanel->CurrentItem();
  if (i < 0 || i >= list_.Size()) return;
  SetDone(i, !list_.Done(i));
}

void RepairSession::SetDone(int i, bool done) {
  if (i < 0 || i >= list_.Size()) return;
  const std::string error = list_.SetDone(i, done);
  RepairPanel->Model()->DoneChanged(i);
  RefreshPanel();
  const int language = host_.Language();
  if (!error.empty())
    host_.ShowMessage(
        RepairTextOf(language, RepairText::SaveFailed).arg(QString::fromStdString(error)));
  if (const std::int32_t dropped = list_.TakeDroppedRecords())
    host_.ShowMessage(RepairTextOf(language, RepairText::RecordsDropped)
                          .arg(QString::fromStdString(list_.ProgressPath()),
                               QString::number(repair::kKeptRecords), QString::number(dropped)));
  if (AfterDone) AfterDone(i, done);
}

void RepairSession::AfterResize() {
  if (shown_ >= 0) ShowItem(shown_);
}

// The locator ----------------------------------------------------------------

void RepairSession::LocateFound() {
  Locator->Start(board_.LocatorTarget());
}

void RepairSession::StopLocator() {
  Locator->Stop();
}

void RepairSession::PaintOverlay(QPainter& painter, int width, int height,
                                 platform::WinColor locatorColour) const {
  if (Locator->Active())
    canvas::PaintLocator(painter, Locator->Geometry(), width, height, Locator->Strength(),
                         locatorColour);
}

void RepairSession::LocatorItemClick() {
  const bool on = LocatorItem->isChecked();
  Locator->SetEnabled(on);
  const std::string error = colour::SaveLocatorSetting(on, settingsKey_);
  if (!error.empty()) host_.ShowMessage(QString::fromStdString(error));
}

}  // namespace kerrow::ui
