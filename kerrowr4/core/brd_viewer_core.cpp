/*
 * Holds the loaded board, its view state, four status panels, a memo list and the window caption,
 * and turns opening, keys, mouse events and search commands into the view arithmetic followed by a
 * repaint. Most commands return at once while no board is loaded. Commands that change the picture
 * end in PaintBoard, which draws on the canvas when one is set, raises canvasRevision_ and records
 * the box size that Repaint later compares against to keep the centre. The host, when set, is
 * asked to move the pointer, and the core writes MousePoint itself, so later zooms and pans use
 * the new position.
 */
#include "brd_viewer_core.h"

#include <QFileInfo>
#include <QString>
#include <utility>

#include "brd_loader.h"
#include "brd_paint.h"
#include "platform/board_text.h"
#include "platform/conversions.h"
#include "platform/safe_save.h"

namespace kerrowr4 {
namespace {

const std::string kBlankPanel = " ";
const std::string kSelectViewCenter = "Select view center";

bool IsSearchKind(int kind) {
  return kind >= kSearchOpen && kind <= kSearchDevice;
}

}  // namespace

ViewerCore::ViewerCore() {
  status_.fill(kBlankPanel);
}

void ViewerCore::SetCanvas(canvas::Canvas* canvas) {
  canvas_ = canvas;
}
void ViewerCore::SetHost(ViewerHost* host) {
  host_ = host;
}
void ViewerCore::SetConFileWriting(bool enabled) {
  writeConFiles_ = enabled;
}

const std::string& ViewerCore::StatusPanel(int index) const {
  static const std::string kNone;
  // An index outside 0..3 gets a reference to a static empty string instead of an out-of-range
  // access.
  return index >= 0 && index < 4 ? status_[static_cast<std::size_t>(index)] : kNone;
}

void ViewerCore::ShowResult(const std::string& text) {
  // A panel is never left empty: an empty result shows as the single-space blank.
  status_[3] = text.empty() ? std::string(kBlankPanel) : text;
}

int ViewerCore::PaintBoxWidth() const {
  return canvas_ ? canvas_->Width() : 0;
}
int ViewerCore::PaintBoxHeight() const {
  return canvas_ ? canvas_->Height() : 0;
}

void ViewerCore::AddMemo(std::string line) {
  memo_.push_back(std::move(line));
}
void ViewerCore::ClearMemo() {
  memo_.clear();
}

void ViewerCore::FillBlack() {
  if (!canvas_) return;
  kerrowr4::FillBlack(*canvas_);
  // Each drawing on the canvas raises the revision, so a reader can tell that the canvas content
  // changed.
  ++canvasRevision_;
}

void ViewerCore::MovePointerToCentre() {
  // The real pointer move would report this position as the next mouse move.
  view_.MousePoint = {PaintBoxWidth() / 2, PaintBoxHeight() / 2};
  if (host_) host_->MovePointer(view_.MousePoint.X, view_.MousePoint.Y);
}

void ViewerCore::ResetOpenState() {
  FillBlack();
  view_.ShowAllPartNames = false;
  view_.ShowAllNailNumbers = false;
  status_.fill(kBlankPanel);
  view_.Loaded = false;
  // SearchKind becomes the open search, so Enter right after opening asks for that dialog.
  view_.SearchKind = kSearchOpen;
  board_.CheckNumber = 0;
  view_.RotateStep = 0;
  view_.Angle = 0.0f;
  view_.ViewSide = kSideTop;
}

void ViewerCore::OpenCancelled() {
  ResetOpenState();
  AddMemo("Can not open board file !!");
}

void ViewerCore::Open(const std::string& path) {
  ResetOpenState();
  // ResetOpenState runs first, so even a failed open leaves the view unloaded and the canvas
  // black.
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) {
    AddMemo("Can not open board file !!");
    return;
  }
  AddMemo("Load file " + path + " .........");
  // The caption is set before the format check, so it names the path even when the file is
  // rejected.
  caption_ = kBoardCaptionPrefix + path;

  // The file is read into a fresh board that replaces the old one only once
  // it is accepted: a rejected file leaves nothing of itself behind, and a
  // new board never inherits rows, marks or check values of an earlier one.
  BrdParseResult parsed = ParseBrd(*bytes);
  if (!parsed.Accepted) {
    AddMemo("Specified file " + path + " is not a Kerrow Brd File.");
    return;
  }
  board_ = std::move(parsed.Board);
  boardPath_ = path;
  view_.Loaded = true;

  // The board's default size from its .con file; a missing file is created
  // holding 2. An unreadable or unwritable one gives 2 for this session.
  const std::string conPath = ConFilePath(path);
  std::int32_t conValue = 2;
  if (const std::optional<std::string> conText = ReadWholeFile(conPath)) {
    conValue = ParseConValue(*conText).value_or(2);
  } else {
    // The existence test keeps a .con file that exists but could not be read from being
    // overwritten.
    if (writeConFiles_ && !QFileInfo::exists(QString::fromStdString(conPath))) {
      const platform::SaveResult saved = platform::SaveFileAtomically(conPath, "2");
      if (!saved.Ok) AddMemo(saved.Error);
    }
  }
  view_.DefaultSize = OpeningDefaultSize(conValue);
  // The dialog's text is kept in step with the size actually in use.
  defaultSizeText_ = std::to_string(view_.DefaultSize);

  // Values first, then the pointer, so that MousePoint is the middle of the box for the next zoom,
  // then the drawing, then the memo lines.
  ResetViewValues(board_, view_, PaintBoxWidth(), PaintBoxHeight());
  MovePointerToCentre();
  PaintBoard();
  AddMemo("OK.");
  // Each section the parser reported as ending early gets its own memo line after OK.
  for (const BrdShortSection& section : parsed.EndsEarly) AddMemo(EndsEarlyText(section));
}

void ViewerCore::Close() {
  // board_ keeps its data; clearing Loaded alone disables the commands.
  view_.Loaded = false;
  FillBlack();
  status_.fill(kBlankPanel);
  caption_ = kIdleCaption;
  ClearMemo();
}

void ViewerCore::Repaint() {
  if (!view_.Loaded) return;
  // A resized paint box keeps the board point at its centre there.
  const int pw = PaintBoxWidth(), ph = PaintBoxHeight();
  // The comparison is with the size at the last drawing, so several resizes between drawings shift
  // the offsets by their total.
  if (canvas_ && (pw != laidOutWidth_ || ph != laidOutHeight_))
    KeepCentreValues(view_, laidOutWidth_, laidOutHeight_, pw, ph);
  view_.FontSize = FontSizeForScale(view_.Scale);
  PaintBoard();
}

void ViewerCore::PaintBoard() {
  if (!view_.Loaded) return;
  status_[0] = SideText(view_);
  // Kept whether or not anything is drawn: the click identification needs it.
  view_.NailRadius = SizesForScale(view_.Scale).NailRadius;
  if (canvas_) {
    kerrowr4::PaintBoard(board_, view_, *canvas_);
    // PaintOver draws on top before the revision is raised, so one revision covers both.
    if (PaintOver) PaintOver(*canvas_);
    ++canvasRevision_;
    // The size is recorded only when a drawing happened, so without a canvas Repaint keeps
    // comparing against the older size.
    laidOutWidth_ = PaintBoxWidth();
    laidOutHeight_ = PaintBoxHeight();
  }
}

void ViewerCore::ResetView() {
  if (!view_.Loaded) return;
  ResetViewValues(board_, view_, PaintBoxWidth(), PaintBoxHeight());
  MovePointerToCentre();
  PaintBoard();
}

void ViewerCore::Fit() {
  if (!view_.Loaded) return;
  FitValues(board_, view_, PaintBoxWidth(), PaintBoxHeight());
  MovePointerToCentre();
  PaintBoard();
}

void ViewerCore::ZoomIn() {
  // Zooming in stops once Scale reaches 1; the negation also stops it for NaN.
  if (!view_.Loaded || !(view_.Scale < 1.0f)) return;
  ++view_.ZoomLevel;
  // ZoomLevel moves one step per factor of 1.5, the same count ZoomLevelForScale makes.
  ZoomAboutValues(view_, kZoomInFactor, PaintBoxWidth(), PaintBoxHeight());
  PaintBoard();
  // The pointer moves after the drawing, to the middle, where the point under it now lies.
  MovePointerToCentre();
}

void ViewerCore::ZoomOut() {
  // ZoomLevel never drops below DefaultSize here, so zooming out stops at the default scale.
  if (!view_.Loaded || !(view_.ZoomLevel > view_.DefaultSize)) return;
  --view_.ZoomLevel;
  ZoomAboutValues(view_, kZoomOutFactor, PaintBoxWidth(), PaintBoxHeight());
  PaintBoard();
  MovePointerToCentre();
}

void ViewerCore::QuarterTurn() {
  if (!view_.Loaded) return;
  QuarterTurnValues(board_, view_);
  // The board's dimensions have just changed, so the scale and offsets are reset for them.
  ResetView();
}

void ViewerCore::SwitchSide() {
  if (!view_.Loaded) return;
  // Any side other than top, including a code stored by a search, switches to top.
  view_.ViewSide = view_.ViewSide == kSideTop ? kSideBottom : kSideTop;
  PaintBoard();
}

void ViewerCore::KeyPan(PanDirection direction) {
  if (!view_.Loaded) return;
  ClearMemo();
  KeyPanValues(board_, view_, direction);
  PaintBoard();
}

void ViewerCore::ToggleAllPartNames() {
  if (!view_.Loaded) return;
  view_.ShowAllPartNames = !view_.ShowAllPartNames;
  PaintBoard();
}

void ViewerCore::ToggleAllNailNumbers() {
  if (!view_.Loaded) return;
  view_.ShowAllNailNumbers = !view_.ShowAllNailNumbers;
  PaintBoard();
}

void ViewerCore::EnterPanMode() {
  if (!view_.Loaded) return;
  status_[3] = kSelectViewCenter;
  // While PanMode is set, Click moves the view instead of identifying an item.
  view_.PanMode = true;
}

void ViewerCore::CancelPanMode() {
  EndPanMode();
}

void ViewerCore::EndPanMode() {
  view_.PanMode = false;
  // Only the pan prompt is blanked, so a result shown since then stays.
  if (status_[3] == kSelectViewCenter) status_[3] = kBlankPanel;
}

void ViewerCore::ArmDragZoom() {
  if (view_.Loaded) view_.DragZoom = true;
}

void ViewerCore::ClearSelection() {
  view_.ShowAllPartNames = false;
  view_.ShowAllNailNumbers = false;
  // Nothing is drawn here; callers repaint when they need to.
  ClearMarks(board_);
}

void ViewerCore::ClearAllSelected() {
  if (!view_.Loaded) return;
  ClearSelection();
  ClearMemo();
  AddMemo("Clear all selected.");
  PaintBoard();
}

std::string ViewerCore::DefaultSizeRangeError(const std::string& text) {
  const std::optional<std::int32_t> value = platform::StrToInt(text, nullptr);
  // Text that does not convert, like text in range, yields no message.
  if (!value || (*value >= kDefaultSizeLowest && *value <= kDefaultSizeHighest)) return {};
  return "Default Size must be from " + std::to_string(kDefaultSizeLowest) + " to " +
         std::to_string(kDefaultSizeHighest) + ": a board opens at most at " +
         std::to_string(kDefaultSizeHighest) + ", so " + platform::BoardTextUtf8(text) +
         " would not come back.";
}

CommandStatus ViewerCore::SetDefaultSize(std::string& text) {
  CommandStatus status;
  if (!view_.Loaded) return status;
  // The text is kept even when it fails to convert.
  defaultSizeText_ = text;
  const std::optional<std::int32_t> value = platform::StrToInt(text, &status.Error);
  if (!value) return status;  // nothing written, nothing changed
  view_.DefaultSize = *value;
  // Outside 2..100 the size falls back to 2, and the caller's text is rewritten to match.
  if (view_.DefaultSize > 100 || view_.DefaultSize < 2) {
    view_.DefaultSize = 2;
    text = defaultSizeText_ = "2";
  }
  if (writeConFiles_) {
    const platform::SaveResult saved =
        platform::SaveFileAtomically(ConFilePath(boardPath_), std::to_string(view_.DefaultSize));
    // The size still applies to this session; the failure is reported.
    if (!saved.Ok) status.Error = saved.Error;
  }
  ResetView();
  return status;
}

bool ViewerCore::BeginSearch(int kind) {
  view_.SearchKind = kind;
  // The kind is recorded whether or not a board is loaded; the result tells the caller whether to
  // show the dialog.
  return view_.Loaded;
}

void ViewerCore::EnsurePinOwners() {
  // The owner index is rebuilt only when its size differs from the pin list's; equal sizes are
  // taken as current.
  if (board_.PinOwner.size() != board_.Pins.size()) IndexPinOwners(board_);
}

const SearchEntries& ViewerCore::LastEntries(int kind) const {
  static const SearchEntries kNone{};
  return IsSearchKind(kind) ? lastEntries_[static_cast<std::size_t>(kind)] : kNone;
}

CommandStatus ViewerCore::RunSearch(int kind, SearchEntries& entries) {
  CommandStatus status;
  if (!view_.Loaded || !IsSearchKind(kind)) return status;
  // Remembered as converted, also when an entry stops the command.
  struct Remember {
    SearchEntries& from;
    SearchEntries& to;
    ~Remember() { to = from; }
  } remember{entries, lastEntries_[static_cast<std::size_t>(kind)]};
  EnsurePinOwners();
  if (kind == kSearchDevice) {
    // The picture of the cleared board would be replaced by the reset
    // view's at once, so it is not drawn.
    ClearSelection();
    ClearMemo();
    for (std::string& entry : entries)
      if (!entry.empty()) SearchDeviceEntry(board_, view_, entry, memo_);
    ResetView();
    return status;
  }
  ClearMarks(board_);
  view_.MarkColour = 0;
  ClearMemo();
  // Only the first three entries are read, each passed with its number k from 1 to 3; empty ones
  // are skipped. A net-name search sets no error.
  for (int k = 1; k <= 3; ++k) {
    std::string& entry = entries[static_cast<std::size_t>(k - 1)];
    if (entry.empty()) continue;
    switch (kind) {
      case kSearchOpen:
      case kSearchShort:
        status.Error = SearchNailEntry(board_, view_, k, entry, memo_);
        break;
      case kSearchComponentPin:
        status.Error = SearchComponentPinEntry(board_, view_, k, entry, memo_);
        break;
      default:
        SearchNetNameEntry(board_, view_, k, entry, memo_);
        break;
    }
    // A conversion error ends the command at this entry: the marks are
    // already cleared and no view reset follows.
    if (!status.Ok()) return status;
  }
  ResetView();
  return status;
}

int ViewerCore::KeyDown(int virtualKey) {
  if (!view_.Loaded) return kSearchNone;
  // Loaded, so BeginSearch always asks for the dialog.
  auto search = [this](int kind) { return BeginSearch(kind) ? kind : kSearchNone; };
  switch (virtualKey) {
    case vk::Enter:
      // Enter asks again for the dialog of the last search kind.
      return IsSearchKind(view_.SearchKind) ? view_.SearchKind : kSearchNone;
    case vk::Escape:
      if (view_.PanMode) CancelPanMode();
      break;
    case vk::Space:
      SwitchSide();
      break;
    case vk::Home:
      ResetView();
      break;
    case vk::Z:
      Fit();
      break;
    case vk::Left:
      KeyPan(PanDirection::Left);
      break;
    case vk::Up:
      KeyPan(PanDirection::Up);
      break;
    case vk::Right:
      KeyPan(PanDirection::Right);
      break;
    case vk::Down:
      KeyPan(PanDirection::Down);
      break;
    case vk::Delete:
      ClearAllSelected();
      break;
    case vk::A:
      EnterPanMode();
      break;
    case vk::C:
      return search(kSearchComponentPin);
    case vk::D:
      return search(kSearchDevice);
    case vk::L:
      ToggleAllNailNumbers();
      break;
    case vk::N:
      return search(kSearchNetName);
    case vk::O:
      return search(kSearchOpen);
    case vk::R:
      QuarterTurn();
      break;
    case vk::S:
      return search(kSearchShort);
    case vk::U:
      ToggleAllPartNames();
      break;
    case vk::W:
      ArmDragZoom();
      break;
    case vk::NumpadPlus:
    case vk::Plus:
      ZoomIn();
      break;
    case vk::NumpadMinus:
    case vk::Minus:
      ZoomOut();
      break;
    default:
      break;
  }
  return kSearchNone;
}

void ViewerCore::MouseMove(int x, int y) {
  view_.MousePoint = {x, y};
}

void ViewerCore::MouseDown(MouseButton button, int x, int y) {
  if (!view_.Loaded) return;
  if (button == MouseButton::Left) {
    // A left press only records the point; identification waits for Click.
    view_.ClickPoint = {x, y};
  } else if (button == MouseButton::Right) {
    if (view_.PanMode)
      CancelPanMode();  // a right click in pan mode cancels it without zooming
    else
      ZoomOut();
  }
}

void ViewerCore::Click() {
  if (!view_.Loaded) return;
  if (!view_.PanMode) {
    IdentifyAt();
    return;
  }
  // MousePoint still holds the click position, so the offsets move before the pointer is sent back
  // to the middle.
  PanToMouseValues(view_, PaintBoxWidth(), PaintBoxHeight());
  PaintBoard();
  EndPanMode();
  MovePointerToCentre();
}

void ViewerCore::DoubleClick() {
  ZoomIn();
}

void ViewerCore::IdentifyAt() {
  if (!view_.Loaded) return;
  EnsurePinOwners();
  view_.Found = false;
  const BrdTrig trig = TrigFor(view_.Angle);
  std::string message;
  // The nail radius of the last drawing is the half-size of the hit box for
  // nails and pins alike; with 0 nothing can be hit.
  const std::int64_t r = view_.NailRadius;
  const std::int64_t cx = view_.ClickPoint.X, cy = view_.ClickPoint.Y;
  auto hit = [&](canvas::Point p) {
    // The comparisons are strict, so with r = 1 only the exact pixel hits and with r = 0 nothing
    // does.
    return p.X - r < cx && cx < p.X + r && p.Y - r < cy && cy < p.Y + r;
  };
  const BrdTransform nailTransform = NailTransform(view_);
  // Only nails on the shown side are tested; the first one hit toggles, and the pin loop then does
  // not run.
  for (BrdNail& nail : board_.Nails) {
    if (nail.Side != view_.ViewSide) continue;
    if (!hit(TransformPoint(nailTransform, nail.X, nail.Y, trig, board_, view_))) continue;
    nail.Selected = !nail.Selected;
    message = " $" + std::to_string(nail.Number) + " , Net #" + std::to_string(nail.Net) + "  " +
              platform::BoardTextUtf8(NetName(board_, nail.Net)) + " ";
    status_[3] = message;
    view_.Found = true;
    break;
  }
  // Pins are hit-tested whatever their side, also those not drawn.
  for (int i = 0; !view_.Found && i < board_.PinCount(); ++i) {
    BrdPin& pin = board_.Pins[static_cast<std::size_t>(i)];
    if (!hit(TransformPoint(PinTransform(view_, pin.Side), pin.X, pin.Y, trig, board_, view_)))
      continue;
    const PinOwnerResult owner = PartOfPin(board_, i);
    // A pin whose owner is not found still toggles, and the panel gets the empty message, since no
    // nail was hit.
    if (owner.Found()) {
      message = " " +
                platform::BoardTextUtf8(board_.Parts[static_cast<std::size_t>(owner.Part)].Name) +
                "." + std::to_string(owner.PinNumber) + " , #" + std::to_string(pin.Net) + " " +
                platform::BoardTextUtf8(NetName(board_, pin.Net)) + " , $" +
                std::to_string(FirstNailNumberOnNet(board_, pin.Net));
    }
    pin.Selected = !pin.Selected;
    status_[3] = message;
    view_.Found = true;
  }
  // The board is redrawn only when something toggled.
  if (view_.Found) PaintBoard();
}

void ViewerCore::DrawDragFrame() {
  if (!canvas_) return;
  canvas_->Rectangle(view_.DragAnchor.X, view_.DragAnchor.Y, view_.DragCorner.X,
                     view_.DragCorner.Y);
  ++canvasRevision_;
}

void ViewerCore::StartDrag() {
  if (canvas_) {
    canvas_->brush.Style = canvas::BrushStyle::Clear;
    canvas_->pen.Style = canvas::PenStyle::Dash;
    canvas_->pen.Color = platform::colors::Red;
    canvas_->pen.Width = 2;
  }
  // The anchor is the current pointer position; ClickPoint is moved there too.
  view_.DragAnchor = view_.ClickPoint = view_.MousePoint;
  view_.DragCorner.X = kNoDragCorner;
}

void ViewerCore::DragOver(int x, int y) {
  if (canvas_) canvas_->pen.Mode = canvas::PenMode::NotXor;
  if (view_.DragCorner.X != kNoDragCorner) DrawDragFrame();  // removes the last frame
  view_.DragCorner = {x, y};
  DrawDragFrame();
}

void ViewerCore::EndDrag(int x, int y) {
  // Only an armed drag zoom is acted on, and one drag uses up the arming.
  if (!view_.DragZoom) return;
  view_.DragZoom = false;
  view_.DragCorner = {x, y};
  // Copy mode draws the final frame outright instead of toggling it.
  if (canvas_) canvas_->pen.Mode = canvas::PenMode::Copy;
  DrawDragFrame();
  const bool zoomed = RubberBandZoomValues(view_, {x, y}, PaintBoxWidth(), PaintBoxHeight());
  PaintBoard();
  // The board is redrawn either way, but the pointer moves only after an actual zoom.
  if (zoomed) MovePointerToCentre();
}

}  // namespace kerrowr4
