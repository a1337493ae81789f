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

namespace r4ui {

namespace {

// KerrowR4 speaks English only; its texts are the export's own, whose
// Chinese rows stand ready beside them.
constexpr int kLanguage = platform::kExportEnglish;

QString TextOf(platform::ExportText text) {
  return platform::ExportTextOf(kLanguage, text);
}

}  // namespace

platform::ExportPicture TForm1::CurrentPicture(bool paper, bool caption) {
  platform::Canvas& shown = PaintBox1->Canvas();
  double ratio = 1.0;
  if (const auto* painter = dynamic_cast<const platform::PainterCanvas*>(&shown))
    ratio = painter->Ratio();
  platform::ExportPicture picture =
      platform::RecordPicture(shown, ratio, [this](platform::Canvas& recorder) {
        core_.SetCanvas(&recorder);
        core_.PaintBoard();
      });
  core_.SetCanvas(&shown);
  PaintBox1->update();
  picture.Paper = paper;
  if (caption) picture.Caption = CurrentCaption();
  return picture;
}

platform::PictureCaption TForm1::CurrentCaption() const {
  platform::PictureCaption caption =
      kerrowr4::PictureCaptionOf(core_, lastSearchKind_, lastSearchEntries_);
  AddRepairCaptionKeys(caption);
  return caption;
}

QString TForm1::ExportPictureTo(const QString& path) {
  platform::ExportOptions options;
  options.Paper = PaperColors1->isChecked();
  // A picture of the failure map always says what it counts.
  options.CaptionOnPng = CaptionOnPng1->isChecked() || repairBoard_->FailureMap() != nullptr;
  const platform::SaveResult saved = platform::ExportPictureFile(
      path.toStdString(), CurrentPicture(false, false), CurrentCaption(), options);
  return saved.Ok ? QString() : QString::fromStdString(saved.Error);
}

void TForm1::ExportPicture1Click() {
  if (!core_.Loaded()) return;
  const QString path = SaveDialog(this);
  if (path.isEmpty()) return;
  const QString failed = ExportPictureTo(path);
  if (!failed.isEmpty())
    QMessageBox::warning(this, TextOf(platform::ExportText::ExportTitle),
                         TextOf(platform::ExportText::ExportFailed).arg(failed));
}

void TForm1::Print1Click() {
  if (!core_.Loaded()) return;
  QString failed;
  platform::ShowPrintPreview(this, TextOf(platform::ExportText::PrintPreviewTitle),
                             platform::PictureForPrint(CurrentPicture(false, false), CurrentCaption()),
                             &failed);
  if (!failed.isEmpty())
    QMessageBox::warning(this, TextOf(platform::ExportText::PrintPreviewTitle),
                         TextOf(platform::ExportText::PrintFailed).arg(failed));
}

}  // namespace r4ui
