// The view commands and the window events that redraw or reset the
// view: each is the core's command; the core's hooks mirror the state.
#include "graphic_form.h"
#include "image_widget.h"
#include "repair_session.h"

namespace kerrow::ui {

void TGraphicForm::RotateTBClick() {
  core_->RotateLeft();
}

void TGraphicForm::RotateRightTBClick() {
  core_->RotateRight();
}

void TGraphicForm::MirrorTBClick() {
  core_->Mirror();
}

void TGraphicForm::FlipTBClick() {
  core_->Flip();
}

void TGraphicForm::TopTBClick() {
  core_->Top();
}

void TGraphicForm::BottomTBClick() {
  core_->Bottom();
}

void TGraphicForm::FitTBClick() {
  core_->Fit();
}

void TGraphicForm::IncreaseTBClick() {
  core_->ZoomIn();
}

void TGraphicForm::DecreaseTBClick() {
  core_->ZoomOut();
}

void TGraphicForm::MoveUpTBClick() {
  core_->MoveUp();
}

void TGraphicForm::MoveDownTBClick() {
  core_->MoveDown();
}

void TGraphicForm::MoveLeftTBClick() {
  core_->MoveLeft();
}

void TGraphicForm::MoveRightTBClick() {
  core_->MoveRight();
}

void TGraphicForm::ShowPinMapItemClick() {
  core_->ShowPinMap();
}

void TGraphicForm::ShowNailMapItemClick() {
  core_->ShowNailMap();
}

void TGraphicForm::ShowPinNailMapItemClick() {
  core_->ShowPinNailMap();
}

void TGraphicForm::ShowHidePartNameItemClick() {
  core_->TogglePartNames();
}

void TGraphicForm::ShowHideNailNumberItemClick() {
  core_->ToggleNailNumbers();
}

void TGraphicForm::ClearSelectItemClick() {
  core_->ClearSelect();
}

void TGraphicForm::ClearInformationItemClick() {
  core_->ClearInformation();
}

void TGraphicForm::FormActivate() {
  ++FormActivateCount;
  core_->Activate();
}

void TGraphicForm::FormResize() {
  if (core_->Resize(Image->width(), Image->height())) repair_->AfterResize();
}

void TGraphicForm::FormClose() {
  core_->Close();
}

}  // namespace kerrow::ui
