#include "krw_repair_board.h"

#include <QTimer>

#include "graphic_form.h"
#include "image_widget.h"

namespace kerrow::ui {

bool KrwRepairBoard::HasBoard() const {
  return form_.core_->RepairBoard().HasBoard();
}

std::string KrwRepairBoard::BoardFile() const {
  return form_.core_->RepairBoard().BoardFile();
}

const repair::BoardIndex& KrwRepairBoard::Index() {
  return form_.core_->RepairBoard().Index();
}

std::string KrwRepairBoard::ElementLabel(const repair::RepairElement& e) const {
  return form_.core_->RepairBoard().ElementLabel(e);
}

repair::BoardSide KrwRepairBoard::ItemSide(const repair::RepairItem& item) const {
  return form_.core_->RepairBoard().ItemSide(item);
}

bool KrwRepairBoard::ShowItem(const repair::RepairItem& item, const QString& status) {
  return form_.core_->RepairBoard().ShowItem(item, status);
}

void KrwRepairBoard::ForgetItem() {
  form_.core_->RepairBoard().ForgetItem();
}

repair::BoardRows KrwRepairBoard::Rows() const {
  return form_.State().Board;
}

void KrwRepairBoard::ShowFailureMap(const repair::RowCounts* counts) {
  if (!counts) {
    if (form_.State().FailureMap == &map_) form_.State().FailureMap = nullptr;
    return;
  }
  map_.Parts = counts->Parts;
  map_.Pins = counts->Pins;
  map_.Nails = counts->Nails;
  form_.State().FailureMap = &map_;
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
