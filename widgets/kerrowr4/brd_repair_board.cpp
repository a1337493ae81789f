#include "brd_repair_board.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "brd_mark_palette.h"
#include "brd_repair_show.h"
#include "brd_view.h"
#include "canvas/export_texts.h"
#include "canvas/picture_export.h"
#include "colour/shape_signs.h"
#include "main_form.h"
#include "paint_box.h"
#include "platform/board_text.h"
#include "platform/language.h"

namespace kerrowr4::ui {

BrdRepairBoard::BrdRepairBoard(TForm1& form) : form_(form) {
  MessageSeam = [this](const QString& text) {
    QMessageBox::information(&form_, QStringLiteral("KerrowR4"), text);
  };
  OpenSeam = [this](const QString& title, const QString& filter) {
    const QFileInfo board(TextFromBytes(form_.Core().BoardPath()));
    return QFileDialog::getOpenFileName(&form_, title, board.path(), filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
  };
  ConfirmSeam = [this](const QString& text) {
    return QMessageBox::question(&form_, QStringLiteral("KerrowR4"), text,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
  };
}

void BrdRepairBoard::BoardRead() {
  indexBuilt_ = false;
  itemMarked_ = false;
  shownItem_ = nullptr;
}

bool BrdRepairBoard::HasBoard() const {
  return form_.Core().Loaded();
}

std::string BrdRepairBoard::BoardFile() const {
  return kerrow::ui::ProgressBoardFile(TextFromBytes(form_.Core().BoardPath()));
}

const kerrow::repair::BoardIndex& BrdRepairBoard::Index() {
  if (!indexBuilt_) {
    rows_ = kerrowr4::BrdRepairRows(form_.Core().Board());
    index_ = kerrow::repair::BoardIndex(rows_.Rows());
    indexBuilt_ = true;
  }
  return index_;
}

kerrow::repair::BoardRows BrdRepairBoard::Rows() const {
  // The rows are built with the index, when first needed after a read.
  const_cast<BrdRepairBoard*>(this)->Index();
  return rows_.Rows();
}

void BrdRepairBoard::ShowFailureMap(const kerrow::repair::RowCounts* counts) {
  failureMapOn_ = counts != nullptr;
  failureMap_ = counts ? *counts : kerrow::repair::RowCounts();
}

std::string BrdRepairBoard::ElementLabel(const kerrow::repair::RepairElement& e) const {
  return kerrow::repair::ElementLabel(rows_.Rows(), index_, e);
}

kerrow::repair::BoardSide BrdRepairBoard::ItemSide(const kerrow::repair::RepairItem& item) const {
  return kerrow::repair::ItemSide(rows_.Rows(), index_, item);
}

bool BrdRepairBoard::ShowItem(const kerrow::repair::RepairItem& item, const QString& status) {
  kerrowr4::ViewerCore& core = form_.Core();
  const kerrow::repair::BoardIndex& index = Index();
  const int pw = core.PaintBoxWidth(), ph = core.PaintBoxHeight();
  const bool onBoard =
      kerrowr4::ShowBrdRepairItem(core.Board(), core.View(), rows_.Rows(), index, item, pw, ph);
  // The item's marks replace the last search's: the caption names the item's.
  form_.ForgetLastSearch();
  itemMarked_ = onBoard;
  shownItem_ = onBoard ? &item : nullptr;
  // Nothing to point at: the whole board, not the last item's corner.
  if (!onBoard) kerrowr4::FitValues(core.Board(), core.View(), pw, ph);
  core.ShowResult(BytesFromEntry(status));
  core.PaintBoard();
  form_.Mirror();
  return onBoard;
}

void BrdRepairBoard::ForgetItem() {
  kerrowr4::ViewerCore& core = form_.Core();
  shownItem_ = nullptr;
  if (!itemMarked_ || !core.Loaded()) return;
  itemMarked_ = false;
  kerrowr4::ClearMarks(core.Board());
  core.PaintBoard();
  form_.Mirror();
}

canvas::LocatorGeometry BrdRepairBoard::LocatorTarget() const {
  canvas::LocatorGeometry g;
  const kerrowr4::ViewerCore& core = form_.Core();
  if (!shownItem_ || !indexBuilt_) return g;
  const kerrowr4::BrdRepairFocus focus = kerrowr4::BrdRepairItemFocus(
      core.Board(), core.View(), index_, *shownItem_, core.PaintBoxWidth(), core.PaintBoxHeight());
  g.Visible = focus.Visible;
  g.X = focus.X;
  g.Y = focus.Y;
  g.Radius = focus.Radius;
  return g;
}

void BrdRepairBoard::RefitBesidePanel() {
  // Nothing to do: KerrowR4's view keeps the board point at the paint box's
  // centre when the panel narrows it.
}

void BrdRepairBoard::AddCaptionKeys(canvas::PictureCaption& caption,
                                    const kerrow::repair::RepairItem& item) {
  if (!itemMarked_ || !indexBuilt_) return;
  const kerrowr4::BrdBoard& board = form_.Core().Board();
  const std::vector<std::int32_t> nets = kerrow::repair::ItemNets(item);
  for (std::size_t k = 0; k < nets.size(); ++k) {
    const auto row = static_cast<std::size_t>(nets[k]);
    if (row >= index_.Nets().size()) continue;
    // A search or Clear all Selected since took the item's colours away.
    const auto mark = static_cast<std::int32_t>(k + 1);
    bool marked = false;
    for (const kerrowr4::BrdPin& pin : board.Pins) marked = marked || (pin.Selected && pin.Mark == mark);
    for (const kerrowr4::BrdNail& nail : board.Nails)
      marked = marked || (nail.Selected && nail.Mark == mark);
    if (!marked) continue;
    // In the chosen set's colour, with its shape while shapes are on, as
    // the search entries' keys.
    const kerrowr4::BrdViewState& view = form_.Core().View();
    caption.Keys.push_back(
        {kerrowr4::MarkColor(mark, view.MarkSet),
         canvas::ExportTextOf(canvas::kExportEnglish, canvas::ExportText::NetKey)
             .arg(k + 1)
             .arg(platform::BoardText(index_.Nets()[row].Name)),
         view.ShapesOnMarks ? colour::EntrySign(static_cast<int>(k)) : QString()});
  }
}

int BrdRepairBoard::Language() const {
  return platform::kLanguageEnglish;  // KerrowR4 speaks English only
}

void BrdRepairBoard::ShowMessage(const QString& text) {
  if (MessageSeam) MessageSeam(text);
}

QString BrdRepairBoard::AskOpenPath(const QString& title, const QString& filter) {
  return OpenSeam ? OpenSeam(title, filter) : QString();
}

void BrdRepairBoard::RepaintPicture() {
  form_.PaintBox1->update();
}

void BrdRepairBoard::ShowStatus(const QString& text) {
  form_.Core().ShowResult(BytesFromEntry(text));
  form_.Mirror();
}

bool BrdRepairBoard::Confirm(const QString& text) {
  return !ConfirmSeam || ConfirmSeam(text);
}

}  // namespace kerrowr4::ui
