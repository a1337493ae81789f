// File > Export Picture and File > Print: the picture the window shows,
// drawn again from its own calls onto a file or a page, with a caption
// that says which board, when, and what the picture shows.
#include <QFileInfo>
#include <array>
#include <set>

#include "board_renderer.h"
#include "colour/shape_signs.h"
#include "find_net_form.h"
#include "graphic_form.h"
#include "image_widget.h"
#include "canvas/export_service.h"
#include "canvas/export_texts.h"
#include "platform/board_text.h"
#include "print_picture.h"
#include "krw_repair_board.h"
#include "repair_session.h"
#include "repair_show.h"
#include "search_marks.h"

namespace kerrow::ui {

using platform::ExportText;
using platform::ExportTextOf;

namespace {

// While shapes are on, a key shows its entry's shape beside the colour, as
// the marks draw both.
QString KeySign(const KerrowState& s, std::int32_t entry) {
  return s.Marks.Shapes ? colour::EntrySign(entry) : QString();
}

}  // namespace

platform::ExportPicture TGraphicForm::CurrentPicture(bool paper, bool caption) {
  KerrowState& s = *state_;
  platform::ExportPicture picture;
  if (s.Canvas) {
    const double ratio = Image->Canvas() ? Image->Canvas()->Ratio() : 1.0;
    // The picture is drawn once more, as shown: the side a find turned to is
    // already in the state, so no turn to the found side may run now, and the
    // flag that decides the next drawing's turn is kept.
    platform::Canvas* shown = s.Canvas;
    const bool autoSide = s.AutoSideFlag;
    // The texts stay too: a click's result in panel 2 is not a drawing's.
    const std::array<QString, 3> panels = s.StatusPanels;
    picture = platform::RecordPicture(*shown, ratio, [&s](platform::Canvas& recorder) {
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

platform::PictureCaption TGraphicForm::CurrentCaption() const {
  const KerrowState& s = *state_;
  platform::PictureCaption caption;
  caption.FileName = QFileInfo(openDialogFileName_).fileName();
  caption.DateTime = platform::CaptionDateTime();
  for (int i = 0; i < 3; ++i)
    if (!StatusText(i).isEmpty()) caption.Lines << StatusText(i);
  std::set<int> entries;
  for (int i = 0; i < s.Search.NetMarkCount && i < kNetMarkCapacity; ++i)
    entries.insert(s.Search.NetMarkList[static_cast<std::size_t>(i)].Entry);
  for (int entry : entries) {
    const QString text =
        findNetForm_ && entry >= 0 && entry < 3 ? findNetForm_->LastEntries[entry] : QString();
    caption.Keys.push_back(
        {NetEntryColor(s, entry),
         ExportTextOf(s.Texts.CurrentLanguage, ExportText::NetKey).arg(entry + 1).arg(text),
         KeySign(s, entry)});
  }
  // A repair item shown marks its nets in the same colours, by entry.
  if (repair_ && s.Search.Repair.Shown && repair_->Shown() >= 0 &&
      repair_->Shown() < repair_->List().Size()) {
    const std::vector<std::int32_t> nets = RepairItemNets(repair_->List().Item(repair_->Shown()));
    const auto& infos = repairBoard_->Index().Nets();
    for (std::size_t k = 0; k < nets.size(); ++k) {
      const auto row = static_cast<std::size_t>(nets[k]);
      if (row >= infos.size()) continue;
      const auto entry = static_cast<std::int32_t>(k);
      caption.Keys.push_back({NetEntryColor(s, entry),
                              ExportTextOf(s.Texts.CurrentLanguage, ExportText::NetKey)
                                  .arg(k + 1)
                                  .arg(platform::BoardText(infos[row].Name)),
                              KeySign(s, entry)});
    }
  }
  if (ExtraCaptionKeys) ExtraCaptionKeys(caption);
  return caption;
}

QString TGraphicForm::ExportPictureTo(const QString& path) {
  platform::ExportOptions options;
  options.Paper = PaperColorsItem->isChecked();
  options.CaptionOnPng = CaptionOnPngItem->isChecked();
  const platform::SaveResult saved = platform::ExportPictureFile(
      path.toStdString(), CurrentPicture(false, false), CurrentCaption(), options);
  if (saved.Ok) return QString();
  return ExportTextOf(state_->Texts.CurrentLanguage, ExportText::ExportFailed)
      .arg(QString::fromStdString(saved.Error));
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
  QString failed;
  platform::ShowPrintPreview(this, ExportTextOf(language, ExportText::PrintPreviewTitle),
                             platform::PictureForPrint(CurrentPicture(false, false), CurrentCaption()),
                             &failed);
  if (!failed.isEmpty()) ShowMessage(ExportTextOf(language, ExportText::PrintFailed).arg(failed));
}

}  // namespace kerrow::ui
