// File > Export Picture and File > Print of KerrowR4: the picture of the
// paint box drawn again from its calls onto a file or a page, with a
// caption of the board, the time, the status texts and the search colours.
#include <QMessageBox>

#include "brd_caption.h"
#include "main_form.h"
#include "paint_box.h"
#include "canvas/painter_canvas.h"
#include "canvas/picture_export.h"
#include "canvas/picture_recorder.h"
#include "canvas/vector_output.h"
#include "print_picture.h"

namespace r4ui {

platform::ExportPicture TForm1::CurrentPicture(bool paper, bool caption) {
  platform::ExportPicture picture;
  picture.Paper = paper;
  if (caption) picture.Caption = CurrentCaption();
  platform::Canvas& shown = PaintBox1->Canvas();
  picture.Width = shown.Width();
  picture.Height = shown.Height();
  if (const auto* painter = dynamic_cast<const platform::PainterCanvas*>(&shown))
    picture.Ratio = painter->Ratio();
  platform::PictureRecorder recorder(shown);
  core_.SetCanvas(&recorder);
  core_.PaintBoard();
  core_.SetCanvas(&shown);
  PaintBox1->update();
  picture.Calls = recorder.Calls();
  return picture;
}

platform::PictureCaption TForm1::CurrentCaption() const {
  return kerrowr4::PictureCaptionOf(core_, lastSearchKind_, lastSearchEntries_);
}

QString TForm1::ExportPictureTo(const QString& path) {
  const bool png = platform::PictureFormatOf(path.toStdString()) == platform::PictureFormat::Png;
  const bool caption = !png || CaptionOnPng1->isChecked();
  const platform::SaveResult saved = platform::WritePicture(
      path.toStdString(), CurrentPicture(PaperColors1->isChecked(), caption));
  return saved.Ok ? QString() : QString::fromStdString(saved.Error);
}

void TForm1::ExportPicture1Click() {
  if (!core_.Loaded()) return;
  const QString path = SaveDialog(this);
  if (path.isEmpty()) return;
  const QString failed = ExportPictureTo(path);
  if (!failed.isEmpty())
    QMessageBox::warning(this, QStringLiteral("Export Picture"),
                         QStringLiteral("Export failed: %1").arg(failed));
}

void TForm1::Print1Click() {
  if (!core_.Loaded()) return;
  // Paper colours always: white marks on white paper would vanish otherwise.
  platform::ShowPrintPreview(this, QStringLiteral("Print Preview"), CurrentPicture(true, true));
}

}  // namespace r4ui
