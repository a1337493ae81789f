// Setup > Colour-blind safe and Setup > Shapes on marks: which set of mark
// colours the pictures use and whether Find Net's entries draw a shape of
// their own around their marks. Both are kept beside the colours.
#include <QAction>
#include <QMenu>

#include "color_panel.h"
#include "colour/shape_signs.h"
#include "find_net_form.h"
#include "graphic_form.h"
#include "mark_palette.h"
#include "search_marks.h"

namespace kerrow::ui {

void TGraphicForm::CreateMarkSetItems() {
  auto item = [this](QAction*& action, const char* name, void (TGraphicForm::*handler)()) {
    action = new QAction(this);
    action->setObjectName(name);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    SetupMenuItem->addAction(action);
  };
  item(ColourBlindSafeItem, "ColourBlindSafeItem", &TGraphicForm::ColourBlindSafeItemClick);
  item(ShapesOnMarksItem, "ShapesOnMarksItem", &TGraphicForm::ShapesOnMarksItemClick);
  state_->Marks = colour::LoadMarkOptions(kColorSettingsKey);
  ColourBlindSafeItem->setChecked(state_->Marks.Set == MarkSet::ColourBlindSafe);
  ShapesOnMarksItem->setChecked(state_->Marks.Shapes);
  ApplyMarkSetLanguage();
}

void TGraphicForm::ApplyMarkSetLanguage() {
  const int language = state_->Texts.CurrentLanguage;
  ColourBlindSafeItem->setText(MarkTextOf(language, MarkText::ColourBlindSafe));
  ShapesOnMarksItem->setText(MarkTextOf(language, MarkText::ShapesOnMarks));
}

void TGraphicForm::ColourBlindSafeItemClick() {
  const KerrowState& s = *state_;
  const std::string error = core_->SetMarkSet(
      ColourBlindSafeItem->isChecked() ? MarkSet::ColourBlindSafe : MarkSet::Default);
  ShapesOnMarksItem->setChecked(s.Marks.Shapes);
  if (SetColorPanel && !SetColorPanel->isHidden()) SetColorPanel->ColourSwatches();
  if (!error.empty()) ShowMessage(QString::fromStdString(error));
  if (s.View.BoardShown) Draw("");
}

void TGraphicForm::ShapesOnMarksItemClick() {
  const std::string error = core_->SetShapesOnMarks(ShapesOnMarksItem->isChecked());
  if (!error.empty()) ShowMessage(QString::fromStdString(error));
  if (state_->View.BoardShown) Draw("");
}

void TFindNetForm::ShowMarkOptions(const MarkOptions& options) {
  const bool standard = options.Set == MarkSet::Default;
  QLineEdit* const edits[3] = {FindNet_1LabEdit, FindNet_2LabEdit, FindNet_3LabEdit};
  QLabel* const labels[3] = {FindNet_1Label, FindNet_2Label, FindNet_3Label};
  // The default set's captions as designed (the third a lighter orange than
  // its text). The other set's colours include white: its fields get the
  // picture's black ground and the captions the panel's own text colour.
  const QColor standardCaptions[3] = {ToQColor(kNetEntryColors[0]), ToQColor(kNetEntryColors[1]),
                                      QColor(255, 143, 127)};
  const QPalette plain = FindNetPanel->palette();
  for (int k = 0; k < 3; ++k) {
    QPalette edit = edits[k]->palette();
    edit.setColor(QPalette::Text, ToQColor(MarkColorsOf(options.Set).Net[static_cast<size_t>(k)]));
    edit.setColor(QPalette::Base, standard ? plain.color(QPalette::Base) : QColor(Qt::black));
    edits[k]->setPalette(edit);
    QPalette caption = labels[k]->palette();
    caption.setColor(QPalette::WindowText,
                     standard ? standardCaptions[k] : plain.color(QPalette::WindowText));
    labels[k]->setPalette(caption);
    QString text = QString::number(k + 1);
    // The shape beside the entry's number, as its marks draw it.
    if (options.Shapes)
      text += QLatin1Char(' ') + colour::EntrySign(k);
    labels[k]->setText(text + QStringLiteral(" :"));
    labels[k]->adjustSize();
  }
}

}  // namespace kerrow::ui
