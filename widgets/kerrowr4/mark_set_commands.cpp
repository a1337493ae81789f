// View > Colour-blind safe and View > Shapes on marks of KerrowR4: which set
// of mark colours the board is painted with and whether each search entry's
// marks carry a shape of their own. Both are kept in the user's settings.
#include <QAction>
#include <QLabel>
#include <QMessageBox>

#include "brd_mark_palette.h"
#include "colour/shape_signs.h"
#include "main_form.h"
#include "paint_box.h"
#include "canvas/painter_canvas.h"
#include "search_entry_form.h"

namespace kerrowr4::ui {

namespace {

void SaveOrSay(QWidget* parent, const kerrowr4::BrdViewState& view) {
  const std::string error =
      colour::SaveMarkOptions({view.MarkSet, view.ShapesOnMarks}, kerrowr4::kBrdSettingsKey);
  if (!error.empty())
    QMessageBox::warning(parent, QStringLiteral("Colour-blind safe"),
                         QString::fromStdString(error));
}

}  // namespace

void TForm1::ColourBlindSafe1Click() {
  kerrowr4::BrdViewState& view = core_.View();
  kerrowr4::ApplyMarkOptions(
      colour::OptionsOfSet(ColourBlindSafe1->isChecked() ? colour::MarkSet::ColourBlindSafe
                                                         : colour::MarkSet::Default),
      view);
  SaveOrSay(this, view);
  core_.PaintBoard();
  PaintBox1->update();
  Mirror();
}

void TForm1::ShapesOnMarks1Click() {
  kerrowr4::BrdViewState& view = core_.View();
  view.ShapesOnMarks = ShapesOnMarks1->isChecked();
  SaveOrSay(this, view);
  core_.PaintBoard();
  PaintBox1->update();
  Mirror();
}

void SearchEntryForm::ShowMarkOptions(colour::MarkSet set, bool shapes) {
  QLabel* const labels[3] = {Label1, Label2, Label3};
  for (int k = 0; k < 3; ++k) {
    // The entry's shape beside its name, as its marks draw it; the name is
    // the search kind's (SetSearchKind), so a sign shown before comes off.
    const QString sign = QLatin1Char(' ') + colour::EntrySign(k);
    QString name = labels[k]->text();
    if (name.endsWith(sign)) name.chop(sign.size());
    labels[k]->setText(shapes ? name + sign : name);
    QPalette palette = labels[k]->palette();
    const QRgb rgb = canvas::ToQRgb(kerrowr4::MarkColor(k + 1, set));
    palette.setColor(QPalette::WindowText, QColor::fromRgb(rgb));
    labels[k]->setPalette(palette);
  }
}

}  // namespace kerrowr4::ui
