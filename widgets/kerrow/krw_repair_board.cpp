#include "krw_repair_board.h"

#include <QTimer>

#include "graphic_form.h"
#include "image_widget.h"
#include "repair_show.h"

namespace kerrow::ui {

bool KrwRepairBoard::HasBoard() const {
  return form_.State().View.BoardShown;
}

std::string KrwRepairBoard::BoardFile() const {
  return ProgressBoardFile(form_.OpenDialogFileName());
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

bool KrwRepairBoard::ShowItem(const repair::RepairItem& item, const QString& status) {
  KerrowState& s = form_.State();
  const bool onBoard = PrepareRepairItem(s, Index(), item);
  s.StatusPanels[2] = status;
  if (!onBoard) {
    // Nothing to point at: the whole board, not the last item's corner.
    form_.FitTBClick();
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

void KrwRepairBoard::RefitBesidePanel() {
  // After the layout has given the picture its new size (a posted event).
  QTimer::singleShot(0, &form_, [form = &form_] {
    const KerrowState& s = form->State();
    if (s.View.BoardShown && !s.Search.Repair.Shown && s.View.Rate_f == 1.0f) form->FitTBClick();
  });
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

void KrwRepairBoard::ShowStatus(const QString& text) {
  form_.State().StatusPanels[2] = text;
  form_.MirrorState();
}

bool KrwRepairBoard::Confirm(const QString& text) {
  const DialogSeams& seams = form_.Seams();
  return !seams.Confirm || seams.Confirm(text);
}

}  // namespace kerrow::ui
