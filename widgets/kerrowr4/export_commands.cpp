// File > Export Picture and File > Print of KerrowR4: the picture of the
// paint box drawn again from its calls onto a file or a page, with a
// caption of the board, the time, the status texts and the search colours.
#include <QMessageBox>

#include "brd_caption.h"
#include "brd_repair_board.h"
#include "canvas/export_service.h"
#include "canvas/export_texts.h"
#include "canvas/painter_canvas.h"
#include "main_form.h"
#include "paint_box.h"
#include "print_picture.h"

namespace kerrowr4::ui {

namespace {

// KerrowR4 speaks English only; its texts are the export's own, whose
// Chinese rows stand ready beside them.
constexpr int kLanguage = canvas::kExportEnglish;

QString TextOf(canvas::ExportText text) {
  return canvas::ExportTextOf(kLanguage, text);
}

}  // namespace

canvas::ExportPicture TForm1::CurrentPicture(bool paper, bool caption) {
  canvas::Canvas& shown = PaintBox1->Canvas();
  double ratio = 1.0;
  if (const auto* painter = dynamic_cast<const canvas::PainterCanvas*>(&shown))
    ratio = painter->Ratio();
  canvas::ExportPicture picture =
      canvas::RecordPicture(shown, ratio, [this](canvas::Canvas& recorder) {
        core_.SetCanvas(&recorder);
        core_.PaintBoard();
      });
  core_.SetCanvas(&shown);
  PaintBox1->update();
  picture.Paper = paper;
  if (caption) picture.Caption = CurrentCaption();
  return picture;
}

canvas::PictureCaption TForm1::CurrentCaption() const {
  canvas::PictureCaption caption =
      kerrowr4::PictureCaptionOf(core_, lastSearchKind_, lastSearchEntries_);
  AddRepairCaptionKeys(caption);
  return caption;
}

QString TForm1::ExportPictureTo(const QString& path) {
  return platform::ExportShownPicture(
      path, CurrentPicture(false, false), CurrentCaption(), PaperColors1->isChecked(),
      // A picture of the failure map always says what it counts.
      CaptionOnPng1->isChecked() || repairBoard_->FailureMap() != nullptr);
}

void TForm1::ExportPicture1Click() {
  if (!core_.Loaded()) return;
  const QString path = SaveDialog(this);
  if (path.isEmpty()) return;
  const QString failed = ExportPictureTo(path);
  if (!failed.isEmpty())
    QMessageBox::warning(this, TextOf(canvas::ExportText::ExportTitle),
                         TextOf(canvas::ExportText::ExportFailed).arg(failed));
}

void TForm1::Print1Click() {
  if (!core_.Loaded()) return;
  const QString failed =
      platform::PrintShownPicture(this, TextOf(canvas::ExportText::PrintPreviewTitle),
                                  CurrentPicture(false, false), CurrentCaption());
  if (!failed.isEmpty())
    QMessageBox::warning(this, TextOf(canvas::ExportText::PrintPreviewTitle),
                         TextOf(canvas::ExportText::PrintFailed).arg(failed));
}

}  // namespace kerrowr4::ui
