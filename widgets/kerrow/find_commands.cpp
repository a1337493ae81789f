// The four find commands: the core asks for the key through the window's
// input box, stores it, switches the map and fits.
#include "graphic_form.h"

namespace kerrow::ui {

void TGraphicForm::FindNailByNailNumberItemClick() {
  core_->FindNailByNailNumber();
}

void TGraphicForm::FindNailByNetNameItemClick() {
  core_->FindNailByNetName();
}

void TGraphicForm::FindComponentPartItemClick() {
  core_->FindPart();
}

void TGraphicForm::FindComponentPinItemClick() {
  core_->FindPin();
}

}  // namespace kerrow::ui
