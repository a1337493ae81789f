#pragma once
// The repair list's view of Kerrow's main window and the .krw board open in
// it: the board itself is the viewer core's (ViewerCore::RepairAdapter);
// the window adds the locator's target, the refit beside the panel and the
// dialogs.
#include "failure_map.h"
#include "locator_overlay.h"
#include "repair_session.h"

namespace kerrow::ui {

class TGraphicForm;

class KrwRepairBoard : public RepairBoard, public RepairHost {
 public:
  explicit KrwRepairBoard(TGraphicForm& form) : form_(form) {}

  bool HasBoard() const override;
  std::string BoardFile() const override;
  const repair::BoardIndex& Index() override;
  std::string ElementLabel(const repair::RepairElement& e) const override;
  repair::BoardSide ItemSide(const repair::RepairItem& item) const override;
  bool ShowItem(const repair::RepairItem& item, const QString& status) override;
  void ForgetItem() override;
  LocatorGeometry LocatorTarget() const override;
  void RefitBesidePanel() override;
  repair::BoardRows Rows() const override;
  void ShowFailureMap(const repair::RowCounts* counts) override;

  int Language() const override;
  void ShowMessage(const QString& text) override;
  QString AskOpenPath(const QString& title, const QString& filter) override;
  void RepaintPicture() override;
  void ShowStatus(const QString& text) override;
  bool Confirm(const QString& text) override;

 private:
  TGraphicForm& form_;
  // The counts the state's drawing reads while the map is on.
  FailureMapCounts map_;
};

}  // namespace kerrow::ui
