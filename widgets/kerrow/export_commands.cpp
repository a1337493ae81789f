// File > Export Picture and File > Print: the picture the window shows,
// drawn again from its own calls onto a file or a page, with a caption
// that says which board, when, and what the picture shows.
#include <QFileInfo>
#include <array>

#include "board_renderer.h"
#include "canvas/export_service.h"
#include "canvas/export_texts.h"
#include "graphic_form.h"
#include "image_widget.h"
#include "print_picture.h"
#include "repair_recorder.h"
#include "repair_session.h"

namespace kerrow::ui {

using canvas::ExportText;
using canvas::ExportTextOf;

canvas::ExportPicture TGraphicForm::CurrentPicture(bool paper, bool caption) {
  KerrowState& s = *state_;
  canvas::ExportPicture picture;
  if (s.Canvas) {
    const double ratio = Image->Canvas() ? Image->Canvas()->Ratio() : 1.0;
    // The picture is drawn once more, as shown: the side a find turned to is
    // already in the state, so no turn to the found side may run now, and the
    // flag that decides the next drawing's turn is kept.
    canvas::Canvas* shown = s.Canvas;
    const bool autoSide = s.AutoSideFlag;
    // The texts stay too: a click's result in panel 2 is not a drawing's.
    const std::array<QString, 3> panels = s.StatusPanels;
    picture = canvas::RecordPicture(*shown, ratio, [&s](canvas::Canvas& recorder) {
      s.Canvas = &recorder;
      s.AutoSideFlag = false;
      DrawBoard(s, "", s.PanelColumns, s.PanelRows);
    });
    s.AutoSideFlag = autoSide;
    s.StatusPanels = panels;
    s.Canvas = shown;
    Image->update();
  }
  picture.Paper = paper;
  if (caption) picture.Caption = CurrentCaption();
  return picture;
}

canvas::PictureCaption TGraphicForm::CurrentCaption() const {
  const std::array<QString, 3> shown = {StatusText(0), StatusText(1), StatusText(2)};
  const repair::RepairItem* item = nullptr;
  if (repair_ && repair_->Shown() >= 0 && repair_->Shown() < repair_->List().Size())
    item = &repair_->List().Item(repair_->Shown());
  canvas::PictureCaption caption = core_->Caption(shown, item);
  // A map's counts mean nothing without how many records, of which days
  // and from where.
  if (recorder_) {
    const QString map = recorder_->MapCaption();
    if (!map.isEmpty()) caption.Lines << map;
  }
  if (ExtraCaptionKeys) ExtraCaptionKeys(caption);
  return caption;
}

QString TGraphicForm::ExportPictureTo(const QString& path) {
  const QString error = platform::ExportShownPicture(
      path, CurrentPicture(false, false), CurrentCaption(), PaperColorsItem->isChecked(),
      // A picture of the failure map always says what it counts.
      CaptionOnPngItem->isChecked() || state_->FailureMap != nullptr);
  if (error.isEmpty()) return error;
  return ExportTextOf(state_->Texts.CurrentLanguage, ExportText::ExportFailed).arg(error);
}

void TGraphicForm::ExportPictureItemClick() {
  if (!state_->View.BoardShown) return;
  const int language = state_->Texts.CurrentLanguage;
  const QString path =
      seams_.SaveDialog(ExportTextOf(language, ExportText::ExportTitle), platform::kExportFilter);
  if (path.isEmpty()) return;
  const QString failed = ExportPictureTo(path);
  if (!failed.isEmpty()) ShowMessage(failed);
}

void TGraphicForm::PrintItemClick() {
  if (!state_->View.BoardShown) return;
  const int language = state_->Texts.CurrentLanguage;
  const QString failed =
      platform::PrintShownPicture(this, ExportTextOf(language, ExportText::PrintPreviewTitle),
                                  CurrentPicture(false, false), CurrentCaption());
  if (!failed.isEmpty()) ShowMessage(ExportTextOf(language, ExportText::PrintFailed).arg(failed));
}

}  // namespace kerrow::ui
