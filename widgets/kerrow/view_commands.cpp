// The view commands and the window events that redraw or reset the
// view. Each handler changes ViewState or a view flag, then draws.
#include <cmath>

#include "board_renderer.h"
#include "graphic_form.h"
#include "image_widget.h"
#include "repair_session.h"
#include "view_transform.h"

namespace kerrow::ui {

namespace {

constexpr std::int32_t kMoveStep = 20;

}  // namespace

// Offsets come from initial-state files too and may hold any 32-bit value:
// sums wrap in 32 bits as the older program's did, never overflow.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

namespace {

constexpr double kZoomStep = 0.1;
constexpr double kZoomOutFloor = 0.11;

}  // namespace

void TGraphicForm::RotateTBClick() {
  KerrowState& s = *state_;
  s.AutoSideFlag = false;
  if (!s.View.Top_fg) s.RotateLeftReversed = true;
  Draw("R");
  s.RotateLeftReversed = false;
}

void TGraphicForm::RotateRightTBClick() {
  KerrowState& s = *state_;
  s.AutoSideFlag = false;
  if (s.View.Top_fg) s.RotateRightReversed = true;
  Draw("R");
  s.RotateRightReversed = false;
}

void TGraphicForm::MirrorTBClick() {
  state_->AutoSideFlag = false;
  Draw("M");
}

void TGraphicForm::FlipTBClick() {
  state_->AutoSideFlag = false;
  Draw("F");
}

void TGraphicForm::TopTBClick() {
  state_->AutoSideFlag = false;
  Draw("T");
}

void TGraphicForm::BottomTBClick() {
  state_->AutoSideFlag = false;
  Draw("B");
}

void TGraphicForm::FitTBClick() {
  KerrowState& s = *state_;
  s.View.Rate_f = 1.0f;
  CenterOffsets(s, s.PanelColumns, s.PanelRows);
  SyncDragBase();
  s.AutoSideFlag = false;
  Draw("");
}

void TGraphicForm::IncreaseTBClick() {
  KerrowState& s = *state_;
  s.View.Rate_f = static_cast<float>(static_cast<double>(s.View.Rate_f) + kZoomStep);
  s.AutoSideFlag = false;
  Draw("");
}

void TGraphicForm::DecreaseTBClick() {
  KerrowState& s = *state_;
  if (static_cast<double>(s.View.Rate_f) < kZoomOutFloor) return;
  s.View.Rate_f = static_cast<float>(static_cast<double>(s.View.Rate_f) - kZoomStep);
  s.AutoSideFlag = false;
  Draw("");
}

// The four move buttons shift one offset by a step (wrapping rather than
// overflowing at extreme offsets) and carry the drag base along, so the
// next right drag starts from where the board now is.
void TGraphicForm::StepOffset(std::int32_t& offset, std::int32_t& dragBase, bool forward) {
  offset = forward ? WrapAdd(offset, kMoveStep) : WrapSub(offset, kMoveStep);
  dragBase = offset;
  state_->AutoSideFlag = false;
  Draw("");
}

void TGraphicForm::SyncDragBase() {
  DragBaseX = state_->View.MoveOffsetX_i;
  DragBaseY = state_->View.MoveOffsetY_i;
}

void TGraphicForm::MoveUpTBClick() {
  StepOffset(state_->View.MoveOffsetY_i, DragBaseY, false);
}

void TGraphicForm::MoveDownTBClick() {
  StepOffset(state_->View.MoveOffsetY_i, DragBaseY, true);
}

void TGraphicForm::MoveLeftTBClick() {
  StepOffset(state_->View.MoveOffsetX_i, DragBaseX, false);
}

void TGraphicForm::MoveRightTBClick() {
  StepOffset(state_->View.MoveOffsetX_i, DragBaseX, true);
}

namespace {

struct MapItem {
  char Letter;
  int Slot;
  std::int32_t MapLive;
};

}  // namespace

// The rest of the three Show … Map items, once the check marks have moved.
static void ShowMapItem(TGraphicForm& form, const MapItem& item) {
  KerrowState& s = form.State();
  if (!s.View.BoardShown) return;
  s.MapKindLetter = item.Letter;
  KerrowWindow*& slot = s.MapKindWindows[static_cast<size_t>(item.Slot)];
  if (slot)
    slot->ShowKerrowWindow();
  else
    slot = &form;
  s.AutoSideFlag = true;
  s.View.MapLive_i = item.MapLive;
  form.Draw("");
  form.Draw(s.View.Top_fg ? "T" : "B");
}

void TGraphicForm::SetMapChecks(bool pinMap, bool nailMap, bool pinNailMap) {
  state_->Checks.SetMapChecks(pinMap, nailMap, pinNailMap);
}

void TGraphicForm::ShowPinMapItemClick() {
  SetMapChecks(true, false, false);
  MirrorState();
  ShowMapItem(*this, {'c', 2, 2});
}

void TGraphicForm::ShowNailMapItemClick() {
  SetMapChecks(false, true, false);
  MirrorState();
  ShowMapItem(*this, {'n', 4, 4});
}

void TGraphicForm::ShowPinNailMapItemClick() {
  SetMapChecks(false, false, true);
  MirrorState();
  ShowMapItem(*this, {'c', 2, 6});
}

void TGraphicForm::ShowHidePartNameItemClick() {
  state_->Checks.ShowHidePartNameItem = !state_->Checks.ShowHidePartNameItem;
  Draw("");
}

void TGraphicForm::ShowHideNailNumberItemClick() {
  state_->Checks.ShowHideNailNumberItem = !state_->Checks.ShowHideNailNumberItem;
  Draw("");
}

void TGraphicForm::ClearSelectItemClick() {
  KerrowState& s = *state_;
  ClearSelection(s.Board, s.Search, s.Checks);
  s.AutoSideSuppressed = true;
  Draw("");
  s.AutoSideSuppressed = false;
}

void TGraphicForm::ClearInformationItemClick() {
  for (QString& text : state_->StatusPanels) text.clear();
  MirrorState();
}

void TGraphicForm::FormActivate() {
  ++FormActivateCount;
  static const char kLetters[kMapKindSlots] = {'o', 's', 'c', 'c', 'n'};
  KerrowState& s = *state_;
  for (int k = 0; k < kMapKindSlots; ++k) {
    // The slots hold this window or nothing; "is the active window" is true
    // for it whenever it is being activated.
    if (s.MapKindWindows[static_cast<size_t>(k)] == this) {
      s.MapKindLetter = kLetters[k];
      s.View.MapLive_i = k;
      Draw("");
      return;
    }
  }
}

void TGraphicForm::FormResize() {
  KerrowState& s = *state_;
  if (!s.View.BoardShown) return;
  const bool repairShown = s.Search.Repair.Shown;
  ClearSelection(s.Board, s.Search, s.Checks);
  s.ImageWidth = Image->width();
  s.ImageHeight = Image->height();
  Draw("");
  if (repairShown) repair_->AfterResize();
}

void TGraphicForm::FormClose() {
  KerrowState& s = *state_;
  s.View.BoardShown = false;
  for (QString& text : s.StatusPanels) text.clear();
  s.LastViewCommand = kViewCommandNone;
  MirrorState();
}

}  // namespace kerrow::ui
