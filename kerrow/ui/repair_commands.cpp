// The repair list in the window: loading a report (menu, drop, paste,
// command line), its panel, showing an item and the locator after finds.
// Showing an item marks what it names through the marks pass (the repair
// marks of the search inputs), so the renderer draws it like every other
// mark and a resize or Clear Select forgets it by the same rules.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QTableView>

#include "board_file_check.h"
#include "board_renderer.h"
#include "focus_zoom.h"
#include "graphic_form.h"
#include "image_widget.h"
#include "locator_fade.h"
#include "locator_setting.h"
#include "platform/board_text.h"
#include "platform/file_bytes.h"
#include "repair_dock.h"
#include "repair_texts.h"

namespace kerrow::ui {

namespace {

using repair::BoardSide;
using repair::ElementKind;
using repair::RepairElement;
using repair::RepairItem;

// Find Net marks at most three nets: so does an item.
constexpr int kRepairNetCap = 3;

QString ProblemText(int language, const repair::ReportReadResult& read, const QString& source) {
  if (language != kLanguageChinese) return QString::fromStdString(read.Message);
  RepairText reason = RepairText::CannotOpen;
  if (read.Problem == repair::ReportProblem::NotText) reason = RepairText::NotText;
  if (read.Problem == repair::ReportProblem::OutOfMemory) reason = RepairText::OutOfMemory;
  return RepairTextOf(language, RepairText::CannotLoad).arg(source) +
         RepairTextOf(language, reason);
}

}  // namespace

void TGraphicForm::CreateRepairItems() {
  repair_ = std::make_unique<RepairSession>();
  auto item = [this](QAction*& action, const char* name, const QKeySequence& shortcut,
                     void (TGraphicForm::*handler)(), bool checkable = false) {
    action = new QAction(this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    addAction(action);
  };
  // Keys no command of the window takes: Ctrl with R, V and D reach no
  // key handler (Ctrl chords make no character), F3 is free.
  item(OpenRepairListItem, "OpenRepairListItem", QKeySequence(Qt::CTRL | Qt::Key_R),
       &TGraphicForm::OpenRepairListItemClick);
  item(PasteRepairListItem, "PasteRepairListItem", QKeySequence(Qt::CTRL | Qt::Key_V),
       &TGraphicForm::PasteRepairListItemClick);
  FileMenuItem->insertAction(ExitItem, OpenRepairListItem);
  FileMenuItem->insertAction(ExitItem, PasteRepairListItem);

  item(NextRepairItem, "NextRepairItem", QKeySequence(Qt::Key_F3),
       &TGraphicForm::NextRepairItemClick);
  item(PreviousRepairItem, "PreviousRepairItem", QKeySequence(Qt::SHIFT | Qt::Key_F3),
       &TGraphicForm::PreviousRepairItemClick);
  item(RepairItemDoneItem, "RepairItemDoneItem", QKeySequence(Qt::CTRL | Qt::Key_D),
       &TGraphicForm::RepairItemDoneItemClick);
  item(LocatorItem, "LocatorItem", {}, &TGraphicForm::LocatorItemClick, true);

  Locator = new LocatorFade(this);
  Locator->SetEnabled(LoadLocatorSetting());
  LocatorItem->setChecked(Locator->Enabled());
  Locator->OnChanged = [this] {
    if (Image) Image->update();
  };
}

void TGraphicForm::CreateRepairPanel() {
  auto* model = new RepairListModel(*repair_, state_->Board);
  RepairPanel = new RepairDock(model, this);
  addDockWidget(Qt::RightDockWidgetArea, RepairPanel);
  RepairPanel->hide();
  model->OnDoneEdited = [this](int i, bool done) { SetRepairDone(i, done); };
  RepairPanel->OnShowItem = [this](int i) { ShowRepairItem(i); };
  RepairPanel->OnToggleDone = [this](int i) {
    if (i >= 0 && i < repair_->List.Size()) SetRepairDone(i, !repair_->List.Done(i));
  };
  // Not the dock's own toggle action: that one takes the panel's title
  // ("2 of 6 done") as its text.
  RepairListItem = new QAction(this);
  RepairListItem->setObjectName("RepairListItem");
  RepairListItem->setCheckable(true);
  connect(RepairListItem, &QAction::triggered, RepairPanel, &QDockWidget::setVisible);
  // The panel also hides while the window is destroyed: the connection
  // lives with the item and touches nothing of the window.
  connect(
      RepairPanel, &QDockWidget::visibilityChanged, RepairListItem,
      [item = RepairListItem, panel = RepairPanel](bool) { item->setChecked(panel->isVisible()); });
  ViewMenuItem->addAction(RepairListItem);
  ViewMenuItem->addAction(NextRepairItem);
  ViewMenuItem->addAction(PreviousRepairItem);
  ViewMenuItem->addAction(RepairItemDoneItem);
  ViewMenuItem->addAction(LocatorItem);
  // Without a list the panel has nothing to show.
  RepairListItem->setEnabled(false);

  Image->OnPaintOverlay = [this](QPainter& painter) {
    if (Locator && Locator->Active())
      PaintLocator(painter, Locator->Geometry(), Image->width(), Image->height(),
                   Locator->Strength(), MarkColorsOf(state_->Marks.Set).Locator);
  };
}

void TGraphicForm::ApplyRepairLanguage() {
  if (!RepairPanel) return;
  const int language = state_->Texts.CurrentLanguage;
  OpenRepairListItem->setText(RepairTextOf(language, RepairText::OpenRepairList));
  PasteRepairListItem->setText(RepairTextOf(language, RepairText::PasteRepairList));
  RepairListItem->setText(RepairTextOf(language, RepairText::RepairListPanel));
  NextRepairItem->setText(RepairTextOf(language, RepairText::NextRepairItem));
  PreviousRepairItem->setText(RepairTextOf(language, RepairText::PreviousRepairItem));
  RepairItemDoneItem->setText(RepairTextOf(language, RepairText::RepairItemDone));
  LocatorItem->setText(RepairTextOf(language, RepairText::Locator));
  RepairPanel->Model()->SetLanguage(language);
  RefreshRepairPanel();
}

void TGraphicForm::RefreshRepairPanel() {
  const repair::RepairList& list = repair_->List;
  RepairPanel->setWindowTitle(RepairTextOf(state_->Texts.CurrentLanguage, RepairText::DoneTitle)
                                  .arg(list.DoneCount())
                                  .arg(list.Size()));
}

int TGraphicForm::ShownRepairItem() const {
  return repair_->Shown;
}

// Loading -------------------------------------------------------------------

bool TGraphicForm::IsBoardFile(const QString& path) {
  if (path.endsWith(".krw", Qt::CaseInsensitive)) return true;
  // Far larger than a full-capacity board: a report, not read twice.
  constexpr qint64 kLargestBoard = 32 << 20;
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kLargestBoard) return false;
  std::string bytes, error;
  if (platform::ReadFileBytes(path.toStdString(), bytes, error) != platform::FileReadResult::Ok)
    return false;
  return ClassifyBoardFile(bytes) == BoardFileKind::Krw;
}

namespace {

// The board's index, built when a list first needs it after the board was read.
const repair::BoardIndex& IndexFor(RepairSession& r, const BoardData& board) {
  if (!r.IndexBuilt) {
    r.Index = repair::BoardIndex(board);
    r.IndexBuilt = true;
  }
  return r.Index;
}

}  // namespace

bool TGraphicForm::LoadRepairList(const QString& path) {
  KerrowState& s = *state_;
  const int language = s.Texts.CurrentLanguage;
  if (!s.View.BoardShown) {
    ShowMessage(RepairTextOf(language, RepairText::NoBoard));
    return false;
  }
  // The progress is kept for the board file itself, however it was named.
  QString board = QFileInfo(openDialogFileName_).canonicalFilePath();
  if (board.isEmpty()) board = QFileInfo(openDialogFileName_).absoluteFilePath();
  const repair::ReportReadResult read =
      repair_->List.Load(path.toStdString(), board.toStdString(), IndexFor(*repair_, s.Board));
  if (!read.Ok()) {
    ShowMessage(ProblemText(language, read, path));
    return false;
  }
  repair_->ReportPath = path;
  AfterRepairLoad(true);
  return true;
}

bool TGraphicForm::LoadRepairText(const QString& text) {
  KerrowState& s = *state_;
  const int language = s.Texts.CurrentLanguage;
  if (!s.View.BoardShown) {
    ShowMessage(RepairTextOf(language, RepairText::NoBoard));
    return false;
  }
  const QByteArray bytes = text.toUtf8();
  const repair::ReportReadResult read = repair_->List.LoadText(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
      IndexFor(*repair_, s.Board));
  if (!read.Ok()) {
    ShowMessage(ProblemText(language, read, "-"));
    return false;
  }
  repair_->ReportPath.clear();
  AfterRepairLoad(true);
  return true;
}

// A board was opened (its tables read again): the index is rebuilt and a
// loaded list matched against the new board. A report file is read again so
// that the progress recorded for this board comes back.
void TGraphicForm::RepairBoardOpened() {
  RepairSession& r = *repair_;
  KerrowState& s = *state_;
  r.IndexBuilt = false;
  r.Shown = -1;
  if (!r.List.Loaded()) return;
  const repair::BoardIndex& index = IndexFor(r, s.Board);
  bool kept = true;
  if (!r.ReportPath.isEmpty()) {
    QString board = QFileInfo(openDialogFileName_).canonicalFilePath();
    if (board.isEmpty()) board = QFileInfo(openDialogFileName_).absoluteFilePath();
    kept = r.List.Load(r.ReportPath.toStdString(), board.toStdString(), index).Ok();
  } else {
    r.List.Resolve(index);
  }
  if (!kept) {
    // The report went away meanwhile: the list goes with it.
    r.List.Clear();
    r.ReportPath.clear();
    RepairPanel->Model()->Reload();
    RepairPanel->hide();
    RepairListItem->setEnabled(false);
    return;
  }
  AfterRepairLoad(false);
}

void TGraphicForm::AfterRepairLoad(bool tell) {
  RepairSession& r = *repair_;
  KerrowState& s = *state_;
  const int language = s.Texts.CurrentLanguage;
  r.Shown = -1;
  if (s.Search.Repair.Shown && s.View.BoardShown) {
    // The item of the list before is no longer on show.
    WindowChecks kept = s.Checks;
    ClearSelection(s.Board, s.Search, kept);
    Draw("");
  }
  RepairPanel->Model()->Reload();
  RefreshRepairPanel();
  RepairListItem->setEnabled(true);
  if (!headless_) RepairPanel->show();
  RepairPanel->SelectItem(0);
  if (!tell) return;

  const repair::RepairReport& report = r.List.Report();
  QString told;
  if (r.List.Size() == 0) told = RepairTextOf(language, RepairText::NoItems);
  if (report.Truncated) told = RepairTextOf(language, RepairText::Truncated).arg(r.List.Size());
  if (!report.CutLines.empty()) {
    QStringList lines;
    for (std::size_t k = 0; k < report.CutLines.size() && k < 10; ++k)
      lines << QString::number(report.CutLines[k]);
    if (report.CutLines.size() > 10) lines << QString::fromUtf8(u8"…");
    if (!told.isEmpty()) told += '\n';
    told += RepairTextOf(language, RepairText::CutLines)
                .arg(static_cast<qulonglong>(repair::kReportLineCap))
                .arg(lines.join(", "));
  }
  if (!told.isEmpty()) ShowMessage(told);
}

void TGraphicForm::OpenRepairListItemClick() {
  const int language = state_->Texts.CurrentLanguage;
  if (!state_->View.BoardShown) {
    ShowMessage(RepairTextOf(language, RepairText::NoBoard));
    return;
  }
  if (!seams_.OpenDialog) return;
  const QString path = seams_.OpenDialog(RepairTextOf(language, RepairText::OpenRepairList),
                                         RepairTextOf(language, RepairText::OpenDialogFilter));
  if (path.isEmpty()) return;
  LoadRepairList(path);
}

void TGraphicForm::PasteRepairListItemClick() {
  const QString text = QApplication::clipboard()->text();
  if (text.trimmed().isEmpty()) {
    ShowMessage(RepairTextOf(state_->Texts.CurrentLanguage, RepairText::NoClipboardText));
    return;
  }
  LoadRepairText(text);
}

// Showing an item ------------------------------------------------------------

std::vector<std::int32_t> RepairItemNets(const RepairItem& item) {
  std::vector<std::int32_t> nets;
  for (const RepairElement& e : item.Elements)
    if (e.Kind == ElementKind::Net && static_cast<int>(nets.size()) < kRepairNetCap &&
        std::find(nets.begin(), nets.end(), e.Row) == nets.end())
      nets.push_back(e.Row);
  return nets;
}

namespace {

// Marks everything the item names in the search inputs; says which kinds of
// rows it needs laid out.
struct MarkedKinds {
  bool Pins = false;
  bool Nails = false;
};

MarkedKinds MarkItem(KerrowState& s, const repair::BoardIndex& index, const RepairItem& item) {
  MarkedKinds kinds;
  BoardData& b = s.Board;
  RepairMarks& m = s.Search.Repair;
  m.Shown = true;
  const std::vector<std::int32_t> nets = RepairItemNets(item);
  for (const RepairElement& e : item.Elements) {
    switch (e.Kind) {
      case ElementKind::Pin:
        if (e.Row < 0 || e.Row >= std::min(b.PinCount, kPinCapacity)) break;
        b.Pins[static_cast<std::size_t>(e.Row)].Selected = true;
        m.Pins.push_back(e.Row);
        kinds.Pins = true;
        break;
      case ElementKind::Part:
        m.Parts.push_back(e.Row);
        kinds.Pins = true;
        break;
      case ElementKind::Nail:
        if (e.Row < 0 || e.Row >= std::min(b.NailCount, kNailCapacity)) break;
        b.Nails[static_cast<std::size_t>(e.Row)].Selected = true;
        m.Nails.push_back(e.Row);
        kinds.Nails = true;
        break;
      case ElementKind::Net:
        break;  // below, in the entries RepairItemNets gives them
    }
  }
  // Each net as Find Net would mark it in entry k: its pins in table order,
  // and its nails with the entry's colour.
  const auto& infos = index.Nets();
  for (std::size_t k = 0; k < nets.size(); ++k) {
    const std::size_t row = static_cast<std::size_t>(nets[k]);
    if (row >= infos.size()) continue;
    const std::string& name = infos[row].Name;
    const std::int32_t entry = static_cast<std::int32_t>(k);
    for (std::int32_t i = 0; i < std::min(b.PinCount, kPinCapacity); ++i) {
      const PinRecord& p = b.Pins[static_cast<std::size_t>(i)];
      if (p.NetName != name) continue;
      m.NetPins.push_back(NetMarkItem{0, 0, i, entry});
      m.NetPinPartNames.push_back(p.PartName);
      kinds.Pins = true;
    }
    for (std::int32_t i = 0; i < std::min(b.NailCount, kNailCapacity); ++i) {
      NailRecord& n = b.Nails[static_cast<std::size_t>(i)];
      if (n.NetName != name) continue;
      n.Selected = true;
      m.NetNails.emplace_back(i, entry);
      kinds.Nails = true;
    }
  }
  return kinds;
}

// The item's first element (in token order) that this drawing laid out on
// the shown side: where the locator points.
MarkFocus ItemFocus(const KerrowState& s, const RepairItem& item) {
  const BoardData& b = s.Board;
  const RepairMarks& m = s.Search.Repair;
  const std::string_view side = s.View.Top_fg ? "(T)" : "(B)";
  const bool pinsShown = s.View.MapLive_i != 4;
  const bool nailsShown = s.View.MapLive_i == 4 || s.View.MapLive_i == 6;
  // Rows come from resolving against this board; checked all the same.
  const auto pinOn = [&b, side](std::int64_t row) {
    return row >= 0 && row < std::min(b.PinCount, kPinCapacity) &&
           b.Pins[static_cast<std::size_t>(row)].Side == side;
  };
  const auto nailOn = [&b, side](std::int64_t row) {
    return row >= 0 && row < std::min(b.NailCount, kNailCapacity) &&
           b.Nails[static_cast<std::size_t>(row)].Side == side;
  };
  std::int32_t net = 0;
  std::vector<std::int32_t> netRows;
  for (const RepairElement& e : item.Elements) {
    const std::size_t row = static_cast<std::size_t>(e.Row);
    switch (e.Kind) {
      case ElementKind::Pin:
        if (pinsShown && pinOn(e.Row)) return {FocusKind::Pin, e.Row};
        break;
      case ElementKind::Part:
        if (pinsShown && e.Row >= 0 && row < b.Parts.size() && b.Parts[row].Side == side)
          return {FocusKind::Part, e.Row};
        break;
      case ElementKind::Nail:
        if (nailsShown && nailOn(e.Row)) return {FocusKind::Nail, e.Row};
        break;
      case ElementKind::Net: {
        if (std::find(netRows.begin(), netRows.end(), e.Row) != netRows.end()) break;
        if (netRows.size() == static_cast<std::size_t>(kRepairNetCap)) break;
        netRows.push_back(e.Row);
        // Entry numbers follow the order the nets were marked in.
        const std::int32_t entry = net++;
        if (pinsShown)
          for (const NetMarkItem& p : m.NetPins)
            if (p.Entry == entry && pinOn(p.PinIndex)) return {FocusKind::Pin, p.PinIndex};
        if (nailsShown)
          for (const auto& [nail, e2] : m.NetNails)
            if (e2 == entry && nailOn(nail)) return {FocusKind::Nail, nail};
        break;
      }
    }
  }
  return {};
}

}  // namespace

void TGraphicForm::ShowRepairItem(int i) {
  RepairSession& r = *repair_;
  KerrowState& s = *state_;
  if (!r.List.Loaded() || i < 0 || i >= r.List.Size() || !s.View.BoardShown) return;
  if (Locator) Locator->Stop();
  r.Shown = i;
  const RepairItem& item = r.List.Item(i);
  const repair::BoardIndex& index = IndexFor(r, s.Board);

  // Earlier marks go, as with Find Net; the Show/Hide items stay as they are.
  WindowChecks kept = s.Checks;
  ClearSelection(s.Board, s.Search, kept);
  const MarkedKinds kinds = MarkItem(s, index, item);
  s.StatusPanels[2] = platform::BoardText(item.Text);
  if (RepairPanel) RepairPanel->SelectItem(i);
  if (item.NotOnBoard()) {
    s.Search.Repair.Shown = false;
    s.Focus = MarkFocus();
    Draw("");
    return;
  }

  // The map that lays out every kind the item names; the combined map
  // stays when it is chosen.
  const char* kind = "Other";
  if (!s.Checks.ShowPinNailMapItem) {
    if (kinds.Pins && kinds.Nails)
      SetMapChecks(false, false, true);
    else if (kinds.Nails)
      SetMapChecks(false, true, false), kind = "Nail";
    else
      SetMapChecks(true, false, false);
  }
  // Laid out again only when the map changes: the extents of a map stay
  // while it is shown, and stepping through a list mostly keeps the map.
  const int mapKind = s.Checks.ShowPinNailMapItem ? 6 : kind[0] == 'N' ? 4 : 3;
  if (s.View.MapLive_i != mapKind || !s.View.BoardShown)
    PrepareMapKind(s, kind, s.PanelColumns, s.PanelRows);
  s.AutoSideFlag = false;  // the item decides the side, below

  const BoardSide side = repair::ItemSide(s.Board, index, item);
  if (side != BoardSide::None) {
    const bool top = side == BoardSide::Top;
    // Every change of side mirrors, as the side commands do.
    if (s.View.Top_fg != top) {
      s.View.Top_fg = top;
      s.View.Mirror_fg = !s.View.Mirror_fg;
    }
    SetSideButtons(s);
    const repair::BoardBox box = repair::ItemBox(s.Board, index, item, side);
    if (!box.Empty()) ZoomOnBox(s, box.MinX, box.MinY, box.MaxX, box.MaxY);
  }
  SyncDragBase();
  Draw("");
  s.Focus = ItemFocus(s, item);
  LocateFound();
}

void TGraphicForm::NextRepairItemClick() {
  const RepairSession& r = *repair_;
  if (!r.List.Loaded() || r.List.Size() == 0) return;
  ShowRepairItem(r.Shown < 0 ? 0 : std::min(r.Shown + 1, r.List.Size() - 1));
}

void TGraphicForm::PreviousRepairItemClick() {
  const RepairSession& r = *repair_;
  if (!r.List.Loaded() || r.List.Size() == 0) return;
  ShowRepairItem(r.Shown < 0 ? 0 : std::max(r.Shown - 1, 0));
}

void TGraphicForm::RepairItemDoneItemClick() {
  const RepairSession& r = *repair_;
  if (!r.List.Loaded()) return;
  // The item on show, else the list's current row.
  int i = r.Shown;
  if (i < 0 && RepairPanel) i = RepairPanel->CurrentItem();
  if (i < 0 || i >= r.List.Size()) return;
  SetRepairDone(i, !r.List.Done(i));
}

void TGraphicForm::SetRepairDone(int i, bool done) {
  RepairSession& r = *repair_;
  if (i < 0 || i >= r.List.Size()) return;
  const std::string error = r.List.SetDone(i, done);
  RepairPanel->Model()->DoneChanged(i);
  RefreshRepairPanel();
  if (!error.empty())
    ShowMessage(RepairTextOf(state_->Texts.CurrentLanguage, RepairText::SaveFailed)
                    .arg(QString::fromStdString(error)));
}

void TGraphicForm::RepairAfterResize() {
  if (repair_->Shown >= 0) ShowRepairItem(repair_->Shown);
}

// The locator ----------------------------------------------------------------

void TGraphicForm::LocateFound() {
  if (!Locator) return;
  Locator->Start(LocatorFor(*state_, Image->width(), Image->height()));
}

void TGraphicForm::LocatorItemClick() {
  const bool on = LocatorItem->isChecked();
  Locator->SetEnabled(on);
  const std::string error = SaveLocatorSetting(on);
  if (!error.empty()) ShowMessage(QString::fromStdString(error));
}

}  // namespace kerrow::ui
