#pragma once
// The repair list's view of KerrowR4's main window and the .brd board open
// in it, beside Kerrow's .krw one: the board's rows for the shared resolver,
// an item shown through KerrowR4's own marks and drawing, and the window's
// messages and dialogs (replaceable in tests).
#include <QString>
#include <functional>

#include "brd_repair_rows.h"
#include "repair_session.h"

namespace canvas {
struct PictureCaption;
}

namespace kerrowr4::ui {

class TForm1;

class BrdRepairBoard : public kerrow::ui::RepairBoard, public kerrow::ui::RepairHost {
 public:
  explicit BrdRepairBoard(TForm1& form);

  // Another board was read (or the board closed): the rows and the index
  // are built anew when next needed.
  void BoardRead();
  // The colours of the shown item's nets, as Kerrow's caption names them:
  // each while its marks are still on the board.
  void AddCaptionKeys(canvas::PictureCaption& caption, const kerrow::repair::RepairItem& item);

  bool HasBoard() const override;
  std::string BoardFile() const override;
  const kerrow::repair::BoardIndex& Index() override;
  std::string ElementLabel(const kerrow::repair::RepairElement& e) const override;
  kerrow::repair::BoardSide ItemSide(const kerrow::repair::RepairItem& item) const override;
  bool ShowItem(const kerrow::repair::RepairItem& item, const QString& status) override;
  void ForgetItem() override;
  canvas::LocatorGeometry LocatorTarget() const override;
  void RefitBesidePanel() override;
  kerrow::repair::BoardRows Rows() const override;
  void ShowFailureMap(const kerrow::repair::RowCounts* counts) override;
  // The failure map's counts while it is on, else null.
  const kerrow::repair::RowCounts* FailureMap() const {
    return failureMapOn_ ? &failureMap_ : nullptr;
  }

  int Language() const override;
  void ShowMessage(const QString& text) override;
  QString AskOpenPath(const QString& title, const QString& filter) override;
  void RepaintPicture() override;
  void ShowStatus(const QString& text) override;
  bool Confirm(const QString& text) override;

  // Seams: a message box, the open dialog (the chosen path, empty on
  // Cancel) and the OK/Cancel question.
  std::function<void(const QString& text)> MessageSeam;
  std::function<QString(const QString& title, const QString& filter)> OpenSeam;
  std::function<bool(const QString& text)> ConfirmSeam;

 private:
  TForm1& form_;
  kerrowr4::BrdRepairRows rows_;
  kerrow::repair::BoardIndex index_;
  bool indexBuilt_ = false;
  bool itemMarked_ = false;
  const kerrow::repair::RepairItem* shownItem_ = nullptr;
  kerrow::repair::RowCounts failureMap_;
  bool failureMapOn_ = false;
};

}  // namespace kerrowr4::ui
