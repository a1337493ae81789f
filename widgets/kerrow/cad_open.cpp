// View > Propose a Probe on Every Net; the core opens GenCAD and IPC-D-356
// files and ODB++ jobs with or without the proposed probes.
#include <QAction>
#include <QMenu>

#include "graphic_form.h"

namespace kerrow::ui {

namespace {

QString ProposeProbesText(int language) {
  return language == kLanguageChinese ? QString::fromUtf8("每個網路建議探針")
                                      : QString("Propose a Probe on Every Net");
}

}  // namespace

void TGraphicForm::CreateCadItems() {
  ProposeProbesItem = new QAction(this);
  ProposeProbesItem->setObjectName("ProposeProbesItem");
  ProposeProbesItem->setCheckable(true);
  connect(ProposeProbesItem, &QAction::triggered, this, [this] { ProposeProbesItemClick(); });
  // The core reads the choice at each open, however the item was set.
  connect(ProposeProbesItem, &QAction::toggled, this,
          [this](bool on) { core_->ProposeProbes = on; });
  ViewMenuItem->addAction(ProposeProbesItem);
  ApplyCadLanguage();
}

void TGraphicForm::ApplyCadLanguage() {
  if (ProposeProbesItem)
    ProposeProbesItem->setText(ProposeProbesText(state_->Texts.CurrentLanguage));
}

void TGraphicForm::ProposeProbesItemClick() {
  core_->ProposeProbesChanged();
}

}  // namespace kerrow::ui
