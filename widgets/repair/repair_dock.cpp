#include "repair_dock.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStringList>
#include <QStyle>
#include <QTableView>

#include "platform/board_text.h"
#include "repair_session.h"
#include "repair_texts.h"

namespace kerrow::ui {

namespace {

// Past this many elements the found column ends with "…": a net token on a
// big board may stand for many rows, and the row must stay one line.
constexpr std::size_t kFoundShown = 6;

RepairText KindText(repair::ElementKind kind) {
  switch (kind) {
    case repair::ElementKind::Pin:
      return RepairText::KindPin;
    case repair::ElementKind::Part:
      return RepairText::KindPart;
    case repair::ElementKind::Net:
      return RepairText::KindNet;
    case repair::ElementKind::Nail:
      break;
  }
  return RepairText::KindNail;
}

// Rows that need a second look stand out in colour and carry a sign in the
// found column; done rows recede.
const QColor kNotOnBoardBack(0xF8, 0xD0, 0xD0);
const QColor kPartlyFoundBack(0xFB, 0xE8, 0xB0);
const QColor kDoneText(0x90, 0x90, 0x90);

}  // namespace

RepairListModel::RepairListModel(const repair::RepairList& list, const RepairBoard& board,
                                 QObject* parent)
    : QAbstractTableModel(parent), list_(list), board_(board) {}

void RepairListModel::SetLanguage(int language) {
  language_ = language;
  emit headerDataChanged(Qt::Horizontal, 0, kRepairColumns - 1);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kRepairColumns - 1));
}

void RepairListModel::Reload() {
  beginResetModel();
  endResetModel();
}

void RepairListModel::DoneChanged(int i) {
  if (i < 0 || i >= rowCount()) return;
  // The whole row: done rows are greyed.
  emit dataChanged(index(i, 0), index(i, kRepairColumns - 1),
                   {Qt::CheckStateRole, Qt::ForegroundRole});
}

QString RepairListModel::MissingText(int i) const {
  const repair::RepairItem& item = list_.Item(i);
  if (item.Missing.empty()) return QString();
  QStringList names;
  for (const repair::TokenSpan& span : item.Missing)
    names << repair::ReportText(list_.Report(), item.Span(span));
  return RepairTextOf(language_, RepairText::MissingNames).arg(names.join(", "));
}

QString RepairListModel::FoundText(int i) const {
  const repair::RepairItem& item = list_.Item(i);
  if (item.NotOnBoard()) return RepairTextOf(language_, RepairText::NotOnBoard);
  const QString missing = MissingText(i);
  QString text;
  std::size_t shown = 0;
  for (const repair::RepairElement& e : item.Elements) {
    if (shown == kFoundShown) {
      text += QString::fromUtf8(u8", …");
      break;
    }
    if (shown > 0) text += ", ";
    text += RepairTextOf(language_, KindText(e.Kind)) + ' ' +
            platform::BoardText(board_.ElementLabel(e));
    ++shown;
  }
  if (!missing.isEmpty()) text += "; " + missing;
  return text;
}

QString RepairListModel::SideText(int i) const {
  switch (board_.ItemSide(list_.Item(i))) {
    case repair::BoardSide::Top:
      return RepairTextOf(language_, RepairText::SideTop);
    case repair::BoardSide::Bottom:
      return RepairTextOf(language_, RepairText::SideBottom);
    case repair::BoardSide::None:
      break;
  }
  return QString();
}

int RepairListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !list_.Loaded()) return 0;
  return list_.Size();
}

int RepairListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kRepairColumns;
}

QVariant RepairListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const int i = index.row();
  if (role == Qt::CheckStateRole && index.column() == kRepairDone)
    return list_.Done(i) ? Qt::Checked : Qt::Unchecked;
  if (role == Qt::TextAlignmentRole && index.column() == kRepairLine)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  const repair::RepairItem& item = list_.Item(i);
  if (role == Qt::BackgroundRole) {
    if (item.NotOnBoard()) return QBrush(kNotOnBoardBack);
    if (item.PartlyFound()) return QBrush(kPartlyFoundBack);
    return {};
  }
  if (role == Qt::ForegroundRole) {
    if (list_.Done(i)) return QBrush(kDoneText);
    if (item.NotOnBoard() || item.PartlyFound()) return QBrush(Qt::black);
    return {};
  }
  if (role == Qt::DecorationRole && index.column() == kRepairFound) {
    if (item.NotOnBoard())
      return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    if (item.PartlyFound())
      return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return {};
  }
  if (role == Qt::ToolTipRole && index.column() == kRepairText) {
    // The whole line, with what it found, however narrow the columns.
    return repair::ReportText(list_.Report(), item.Text) + '\n' + FoundText(i);
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case kRepairLine:
      return item.Line;
    case kRepairText:
      return repair::ReportText(list_.Report(), item.Text);
    case kRepairFound:
      return FoundText(i);
    case kRepairSide:
      return SideText(i);
    default:
      return {};
  }
}

QVariant RepairListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static constexpr RepairText kHeads[kRepairColumns] = {
      RepairText::ColumnLine, RepairText::ColumnText, RepairText::ColumnResolved,
      RepairText::ColumnSide, RepairText::ColumnDone};
  if (section < 0 || section >= kRepairColumns) return {};
  return RepairTextOf(language_, kHeads[section]);
}

Qt::ItemFlags RepairListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == kRepairDone) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool RepairListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() != kRepairDone) return false;
  const bool done = value.toInt() == Qt::Checked;
  if (OnDoneEdited) OnDoneEdited(index.row(), done);
  return true;
}

RepairDock::RepairDock(RepairListModel* model, QWidget* parent)
    : QDockWidget(parent), model_(model) {
  model_->setParent(this);
  setObjectName("RepairPanel");
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  list_ = new QTableView(this);
  list_->setObjectName("RepairList");
  list_->setModel(model);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setWordWrap(false);
  list_->verticalHeader()->hide();
  // Fixed row heights: a list of 100 000 items lays out at once.
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
  list_->horizontalHeader()->setStretchLastSection(false);
  // The text and what it found share what the narrow columns leave, and
  // elide rather than scroll: the panel never takes more than a third of
  // the window, and the tool tip has the whole line.
  list_->horizontalHeader()->setSectionResizeMode(kRepairText, QHeaderView::Stretch);
  list_->horizontalHeader()->setSectionResizeMode(kRepairFound, QHeaderView::Stretch);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setTextElideMode(Qt::ElideRight);
  list_->horizontalHeader()->setTextElideMode(Qt::ElideRight);
  list_->setColumnWidth(kRepairLine, 40);
  list_->setColumnWidth(kRepairSide, 56);
  list_->setColumnWidth(kRepairDone, 48);
  list_->installEventFilter(this);
  connect(list_, &QTableView::clicked, this, [this](const QModelIndex& at) {
    if (at.isValid() && OnShowItem) OnShowItem(at.row());
  });
  setWidget(list_);
}

void RepairDock::SelectItem(int i) {
  if (i < 0 || i >= model_->rowCount()) return;
  const QModelIndex at = model_->index(i, kRepairText);
  list_->setCurrentIndex(at);
  list_->scrollTo(at);
}

int RepairDock::CurrentItem() const {
  const QModelIndex at = list_->currentIndex();
  return at.isValid() ? at.row() : -1;
}

bool RepairDock::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int i = CurrentItem();
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && i >= 0) {
        if (OnShowItem) OnShowItem(i);
        return true;
      }
      if (key->key() == Qt::Key_Space && i >= 0) {
        if (OnToggleDone) OnToggleDone(i);
        return true;
      }
    }
  }
  return QDockWidget::eventFilter(watched, event);
}

}  // namespace kerrow::ui
