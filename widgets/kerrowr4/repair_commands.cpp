// The repair list in KerrowR4's window: the shared session (commands, panel,
// locator, done ticks kept beside the report) on the .brd board adapter.
// Kerrow's keys where KerrowR4 leaves them free; its letter commands run
// whatever the modifiers, so Ctrl+R (R turns the board) and Ctrl+D (D finds
// a device) become Ctrl+T and Ctrl+K here. The record's Done-as keys,
// Ctrl+1 to Ctrl+6, are Kerrow's: no command of KerrowR4 takes a digit.
#include <QAction>
#include <QMenu>
#include <QPainter>

#include "brd_failure_map.h"
#include "brd_mark_palette.h"
#include "brd_repair_board.h"
#include "canvas/picture_export.h"
#include "colour/locator_setting.h"
#include "main_form.h"
#include "paint_box.h"
#include "repair_recorder.h"
#include "repair_session.h"

namespace kerrowr4::ui {

void TForm1::BuildRepair() {
  repairBoard_ = std::make_unique<BrdRepairBoard>(*this);
  Repair =
      new kerrow::ui::RepairSession(this, *repairBoard_, *repairBoard_, kerrowr4::kBrdSettingsKey);
  Repair->OpenRepairListItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  Repair->RepairItemDoneItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  Repair->AddFileItems(File1, ExportPicture1);
  File1->insertSeparator(ExportPicture1);
  View1->addSeparator();
  Repair->CreatePanel(View1);
  Repair->ApplyLanguage();
  // The record of the same station as Kerrow's: one record file, one line
  // server, whichever viewer shows the board.
  Recorder = new kerrow::ui::RepairRecorder(
      this, *Repair, *repairBoard_, *repairBoard_,
      [this] {
        core_.PaintBoard();
        Mirror();
      },
      kerrow::ui::StationRecordOptions());
  Recorder->CreatePanel(View1);
  core_.PaintOver = [this](canvas::Canvas& canvas) {
    if (const kerrow::repair::RowCounts* counts = repairBoard_->FailureMap())
      kerrowr4::DrawBrdFailureMap(core_.Board(), core_.View(), canvas, *counts);
  };
  PaintBox1->Overlay = [this](QPainter& painter, int width, int height) {
    // The locator in the colour of Kerrow's set of the same choice.
    if (Repair)
      Repair->PaintOverlay(painter, width, height, colour::LocatorColourOf(core_.View().MarkSet));
  };
}

void TForm1::RepairBoardChanged() {
  repairBoard_->BoardRead();
  Repair->StopLocator();
  Repair->BoardOpened();
  if (Recorder) Recorder->BoardOpened();
}

void TForm1::OpenRepairListWhenOpen(const QString& path, int item) {
  pendingRepairList_ = path;
  pendingRepairItem_ = item;
  if (core_.Loaded()) OpenPendingRepairList();
}

void TForm1::OpenPendingRepairList() {
  const QString path = pendingRepairList_;
  const int item = pendingRepairItem_;
  pendingRepairList_.clear();
  pendingRepairItem_ = 0;
  if (path.isEmpty() || !Repair->LoadList(path)) return;
  if (item > 0) Repair->ShowItem(item - 1);
}

void TForm1::AddRepairCaptionKeys(canvas::PictureCaption& caption) const {
  const int shown = Repair ? Repair->Shown() : -1;
  // A map's counts mean nothing without how many records, of which days
  // and from where.
  const QString map = Recorder ? Recorder->MapCaption() : QString();
  if (!map.isEmpty()) caption.Lines << map;
  if (shown < 0 || shown >= Repair->List().Size()) return;
  repairBoard_->AddCaptionKeys(caption, Repair->List().Item(shown));
}

}  // namespace kerrowr4::ui
