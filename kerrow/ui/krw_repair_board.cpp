#include "krw_repair_board.h"

#include <QFileInfo>

#include "graphic_form.h"
#include "image_widget.h"
#include "repair_show.h"

namespace kerrow::ui {

bool KrwRepairBoard::HasBoard() const {
  return form_.State().View.BoardShown;
}

std::string KrwRepairBoard::BoardFile() const {
  // The progress is kept for the board file itself, however it was named.
  const QFileInfo info(form_.OpenDialogFileName());
  QString board = info.canonicalFilePath();
  if (board.isEmpty()) board = info.absoluteFilePath();
  return board.toStdString();
}

const repair::BoardIndex& KrwRepairBoard::Index() {
  if (!indexBuilt_) {
    index_ = repair::BoardIndex(form_.State().Board);
    indexBuilt_ = true;
  }
  return index_;
}

std::string KrwRepairBoard::ElementLabel(const repair::RepairElement& e) const {
  return repair::ElementLabel(form_.State().Board, index_, e);
}

repair::BoardSide KrwRepairBoard::ItemSide(const repair::RepairItem& item) const {
  return repair::ItemSide(form_.State().Board, index_, item);
}

bool KrwRepairBoard::ShowItem(const repair::RepairItem& item) {
  KerrowState& s = form_.State();
  if (!PrepareRepairItem(s, Index(), item)) {
    form_.Draw("");
    return false;
  }
  form_.SyncDragBase();
  form_.Draw("");
  s.Focus = RepairItemFocus(s, item);
  return true;
}

void KrwRepairBoard::ForgetItem() {
  KerrowState& s = form_.State();
  if (!s.Search.Repair.Shown || !s.View.BoardShown) return;
  WindowChecks kept = s.Checks;
  ClearSelection(s.Board, s.Search, kept);
  form_.Draw("");
}

LocatorGeometry KrwRepairBoard::LocatorTarget() const {
  return LocatorFor(form_.State(), form_.Image->width(), form_.Image->height());
}

int KrwRepairBoard::Language() const {
  return form_.State().Texts.CurrentLanguage;
}

void KrwRepairBoard::ShowMessage(const QString& text) {
  form_.ShowMessage(text);
}

QString KrwRepairBoard::AskOpenPath(const QString& title, const QString& filter) {
  const DialogSeams& seams = form_.Seams();
  return seams.OpenDialog ? seams.OpenDialog(title, filter) : QString();
}

bool KrwRepairBoard::Headless() const {
  return form_.headless_;
}

void KrwRepairBoard::RepaintPicture() {
  if (form_.Image) form_.Image->update();
}

}  // namespace kerrow::ui
