// Temporary bodies so the window can build against the headers.
#include "brd_board.h"
#include "brd_loader.h"
#include "brd_paint.h"
#include "brd_search.h"
#include "brd_view.h"
#include "brd_viewer_core.h"

namespace kerrowr4 {

// Net numbers count from 1. A net of 0, a negative net or one past NetCount() gets a static empty
// string, so the returned reference stays valid after the call.
const std::string& NetName(const BrdBoard& board, std::int32_t net) {
  static const std::string empty;
  if (net < 1 || net > board.NetCount()) return empty;
  return board.NetNames[static_cast<std::size_t>(net)];
}
std::int64_t PinCountOfPart(const BrdBoard&, int) { return 0; }
PinOwnerResult PartOfPin(const BrdBoard&, int) { return {}; }
void IndexPinOwners(BrdBoard&) {}
void ClearMarks(BrdBoard&) {}

// Returns 0 whatever the five inputs are.
std::int32_t ComputeCheck(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  return 0;
}
// ParseBrd returns a default-constructed result for any text, and ReadWholeFile gives no contents
// for any path.
BrdParseResult ParseBrd(std::string_view) { return {}; }
std::optional<std::string> ReadWholeFile(const std::string&) { return std::nullopt; }
// The .con path appends ".con" and keeps the extension: "board.brd" gives "board.brd.con".
std::string ConFilePath(const std::string& p) { return p + ".con"; }
// No text yields a value here, and OpeningDefaultSize below hands its argument back unchanged.
std::optional<std::int32_t> ParseConValue(std::string_view) { return std::nullopt; }
std::int32_t OpeningDefaultSize(std::int32_t v) { return v; }

BrdTrig TrigFor(float) { return {}; }
BrdTransform OutlineTransform(const BrdViewState&) { return BrdTransform::Normal; }
BrdTransform PartTransform(const BrdViewState&) { return BrdTransform::Normal; }
BrdTransform PinTransform(const BrdViewState&, std::int32_t) { return BrdTransform::Normal; }
BrdTransform NailTransform(const BrdViewState&) { return BrdTransform::Normal; }
platform::Point TransformPoint(BrdTransform, std::int32_t, std::int32_t, const BrdTrig&,
                               const BrdBoard&, const BrdViewState&) {
  return {};
}
BrdItemSizes SizesForScale(float) { return {}; }
// Always 7, whatever the scale.
int FontSizeForScale(float) { return 7; }
// White for every mark; MarkColor with a set falls back to this unless the colour-blind set is
// chosen.
platform::WinColor MarkColor(std::int32_t) { return platform::colors::White; }
void ResetViewValues(const BrdBoard&, BrdViewState&, int, int) {}
void ZoomAboutValues(BrdViewState&, long double, int, int) {}
void QuarterTurnValues(BrdBoard&, BrdViewState&) {}
void KeyPanValues(const BrdBoard&, BrdViewState&, PanDirection) {}
void PanToMouseValues(BrdViewState&, int, int) {}
bool RubberBandZoomValues(BrdViewState&, platform::Point, int, int) { return false; }
void DefaultSizeViewValues(const BrdBoard&, BrdViewState&, int, int) {}

void PaintBoard(const BrdBoard&, BrdViewState&, platform::Canvas&) {}
// Only ViewSide 1 reads as TOP; every other value, including 0 and 2, reads as BOTTOM.
const char* SideText(const BrdViewState& view) { return view.ViewSide == 1 ? "TOP" : "BOTTOM"; }

const char* SearchCaption(int) { return ""; }
// Returns the text unchanged, with no case folding.
std::string UpperCase(std::string text) { return text; }
std::string SearchNailEntry(BrdBoard&, BrdViewState&, int, const std::string&, MemoLines&) {
  return {};
}
std::string SearchComponentPinEntry(BrdBoard&, BrdViewState&, int, std::string&, MemoLines&) {
  return {};
}
void SearchNetNameEntry(BrdBoard&, BrdViewState&, int, std::string&, MemoLines&) {}
void SearchDeviceEntry(BrdBoard&, BrdViewState&, std::string&, MemoLines&) {}
void MarkNet(BrdBoard&, const BrdViewState&, std::int32_t, std::string&, MemoLines&) {}
// Both lookups give kNoNailNumber for any net.
std::int32_t FirstNailNumberOnNet(const BrdBoard&, std::int32_t) { return kNoNailNumber; }
std::int32_t LastNailNumberOnNet(const BrdBoard&, std::int32_t) { return kNoNailNumber; }

// Every status panel starts as a single space instead of an empty string.
ViewerCore::ViewerCore() { status_.fill(" "); }
void ViewerCore::SetCanvas(platform::Canvas* canvas) { canvas_ = canvas; }
void ViewerCore::SetHost(ViewerHost* host) { host_ = host; }
void ViewerCore::SetConFileWriting(bool enabled) { writeConFiles_ = enabled; }
// An index outside 0 to 3 reads panel 0, so both 5 and -1 return status_[0].
const std::string& ViewerCore::StatusPanel(int index) const {
  return status_[static_cast<std::size_t>(index < 0 || index > 3 ? 0 : index)];
}
// With no canvas the size reads as 0 by 0; this happens after SetCanvas(nullptr).
int ViewerCore::PaintBoxWidth() const { return canvas_ ? canvas_->Width() : 0; }
int ViewerCore::PaintBoxHeight() const { return canvas_ ? canvas_->Height() : 0; }
// Open stores neither the path nor any board, so Loaded state and memo lines stay as they were.
void ViewerCore::Open(const std::string&) {}
void ViewerCore::OpenCancelled() {}
void ViewerCore::Close() {}
void ViewerCore::Repaint() {}
void ViewerCore::PaintBoard() {}
void ViewerCore::ResetView() {}
void ViewerCore::ZoomIn() {}
void ViewerCore::ZoomOut() {}
void ViewerCore::QuarterTurn() {}
void ViewerCore::SwitchSide() {}
void ViewerCore::KeyPan(PanDirection) {}
void ViewerCore::ToggleAllPartNames() {}
void ViewerCore::ToggleAllNailNumbers() {}
void ViewerCore::EnterPanMode() {}
void ViewerCore::CancelPanMode() {}
void ViewerCore::ArmDragZoom() {}
void ViewerCore::ClearAllSelected() {}
// SetDefaultSize and RunSearch return a default CommandStatus, BeginSearch returns false for every
// kind, and KeyDown returns 0.
CommandStatus ViewerCore::SetDefaultSize(std::string&) { return {}; }
bool ViewerCore::BeginSearch(int) { return false; }
CommandStatus ViewerCore::RunSearch(int, SearchEntries&) { return {}; }
int ViewerCore::KeyDown(int) { return 0; }
void ViewerCore::MouseMove(int, int) {}
void ViewerCore::MouseDown(MouseButton, int, int) {}
void ViewerCore::Click() {}
void ViewerCore::DoubleClick() {}
void ViewerCore::IdentifyAt() {}
void ViewerCore::StartDrag() {}
void ViewerCore::DragOver(int, int) {}
void ViewerCore::EndDrag(int, int) {}
// In this file only AddMemo adds to memo_, and only ClearMemo empties it; the line is moved into
// memo_, so the caller's copy becomes the stored one.
void ViewerCore::AddMemo(std::string line) { memo_.push_back(std::move(line)); }
void ViewerCore::ClearMemo() { memo_.clear(); }
void ViewerCore::FillBlack() {}
void ViewerCore::MovePointerToCentre() {}
void ViewerCore::ResetOpenState() {}
void ViewerCore::DrawDragFrame() {}

}  // namespace kerrowr4
