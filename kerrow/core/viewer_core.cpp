// The view commands, the finds and Find Net's search, the language switch's
// state and the mark-set policy; the open path is in viewer_open.cpp, the
// caption in viewer_caption.cpp.
#include "viewer_core.h"

#include <algorithm>
#include <string>

#include "board_renderer.h"
#include "find_completions.h"
#include "find_keys.h"
#include "platform/board_text.h"
#include "repair_show.h"
#include "search_marks.h"
#include "view_transform.h"

namespace kerrow {

namespace {

constexpr std::int32_t kMoveStep = 20;
constexpr double kZoomStep = 0.1;
constexpr double kZoomOutFloor = 0.11;

// Without a window the map slots still name one: one that is never shown.
class HiddenWindow : public KerrowWindow {
 public:
  void ShowKerrowWindow() override {}
};

}  // namespace

// Offsets come from initial-state files too and may hold any 32-bit value:
// sums wrap in 32 bits as the older program's did, never overflow.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

ViewerCore::ViewerCore()
    : state_(std::make_unique<KerrowState>()),
      hidden_(std::make_unique<HiddenWindow>()),
      repairBoard_(std::make_unique<RepairAdapter>(*this)) {
  SetWindow(nullptr);
  // The texts of the language whose item is checked.
  if (state_->Checks.EnglishItem) ApplyLanguage(kLanguageEnglish);
  if (state_->Checks.ChineseItem) ApplyLanguage(kLanguageChinese);
}

ViewerCore::~ViewerCore() = default;

void ViewerCore::SetWindow(KerrowWindow* window) {
  window_ = window ? window : hidden_.get();
  state_->MainWindow = window_;
}

void ViewerCore::Changed() {
  if (hooks_.StateChanged) hooks_.StateChanged();
}

void ViewerCore::Tell(const QString& text) {
  if (seams_.Message) seams_.Message(text);
}

std::optional<QString> ViewerCore::AskInput(int titleSlot, int promptSlot, const QString& start,
                                            const QStringList& completions) {
  if (!seams_.InputBox) return std::nullopt;
  const KerrowState& s = *state_;
  return seams_.InputBox(s.Texts[titleSlot], s.Texts[promptSlot], start, completions);
}

void ViewerCore::Draw(const char* command) {
  if (hooks_.BeforeDraw) hooks_.BeforeDraw();  // every command ends the locator of the one before
  KerrowState& s = *state_;
  DrawBoard(s, command, s.PanelColumns, s.PanelRows);
  Changed();
  if (hooks_.AfterDraw) hooks_.AfterDraw();
}

void ViewerCore::ShowMap(const char* kindText) {
  if (hooks_.BeforeDraw) hooks_.BeforeDraw();
  KerrowState& s = *state_;
  ShowMapKind(s, kindText, s.PanelColumns, s.PanelRows);
  Changed();
  if (hooks_.AfterDraw) hooks_.AfterDraw();
}

// View commands ----------------------------------------------------------------

void ViewerCore::RotateLeft() {
  KerrowState& s = *state_;
  s.AutoSideFlag = false;
  if (!s.View.Top_fg) s.RotateLeftReversed = true;
  Draw("R");
  s.RotateLeftReversed = false;
}

void ViewerCore::RotateRight() {
  KerrowState& s = *state_;
  s.AutoSideFlag = false;
  if (s.View.Top_fg) s.RotateRightReversed = true;
  Draw("R");
  s.RotateRightReversed = false;
}

void ViewerCore::Mirror() {
  state_->AutoSideFlag = false;
  Draw("M");
}

void ViewerCore::Flip() {
  state_->AutoSideFlag = false;
  Draw("F");
}

void ViewerCore::Top() {
  state_->AutoSideFlag = false;
  Draw("T");
}

void ViewerCore::Bottom() {
  state_->AutoSideFlag = false;
  Draw("B");
}

void ViewerCore::Fit() {
  KerrowState& s = *state_;
  s.View.Rate_f = 1.0f;
  CenterOffsets(s, s.PanelColumns, s.PanelRows);
  SyncDragBase();
  s.AutoSideFlag = false;
  Draw("");
}

void ViewerCore::ZoomIn() {
  KerrowState& s = *state_;
  s.View.Rate_f = static_cast<float>(static_cast<double>(s.View.Rate_f) + kZoomStep);
  s.AutoSideFlag = false;
  Draw("");
}

void ViewerCore::ZoomOut() {
  KerrowState& s = *state_;
  if (static_cast<double>(s.View.Rate_f) < kZoomOutFloor) return;
  s.View.Rate_f = static_cast<float>(static_cast<double>(s.View.Rate_f) - kZoomStep);
  s.AutoSideFlag = false;
  Draw("");
}

// The four moves shift one offset by a step (wrapping rather than
// overflowing at extreme offsets) and carry the drag base along, so the
// next right drag starts from where the board now is.
void ViewerCore::StepOffset(std::int32_t& offset, std::int32_t& dragBase, bool forward) {
  offset = forward ? WrapAdd(offset, kMoveStep) : WrapSub(offset, kMoveStep);
  dragBase = offset;
  state_->AutoSideFlag = false;
  Draw("");
}

void ViewerCore::SyncDragBase() {
  DragBaseX = state_->View.MoveOffsetX_i;
  DragBaseY = state_->View.MoveOffsetY_i;
}

void ViewerCore::MoveUp() {
  StepOffset(state_->View.MoveOffsetY_i, DragBaseY, false);
}

void ViewerCore::MoveDown() {
  StepOffset(state_->View.MoveOffsetY_i, DragBaseY, true);
}

void ViewerCore::MoveLeft() {
  StepOffset(state_->View.MoveOffsetX_i, DragBaseX, false);
}

void ViewerCore::MoveRight() {
  StepOffset(state_->View.MoveOffsetX_i, DragBaseX, true);
}

// The rest of the three Show ... Map items, once the check marks have moved.
void ViewerCore::ShowMapItem(char letter, int slotIndex, std::int32_t mapLive) {
  KerrowState& s = *state_;
  if (!s.View.BoardShown) return;
  s.MapKindLetter = letter;
  KerrowWindow*& slot = s.MapKindWindows[static_cast<size_t>(slotIndex)];
  if (slot)
    slot->ShowKerrowWindow();
  else
    slot = window_;
  s.AutoSideFlag = true;
  s.View.MapLive_i = mapLive;
  Draw("");
  Draw(s.View.Top_fg ? "T" : "B");
}

void ViewerCore::ShowPinMap() {
  state_->Checks.SetMapChecks(true, false, false);
  Changed();
  ShowMapItem('c', 2, 2);
}

void ViewerCore::ShowNailMap() {
  state_->Checks.SetMapChecks(false, true, false);
  Changed();
  ShowMapItem('n', 4, 4);
}

void ViewerCore::ShowPinNailMap() {
  state_->Checks.SetMapChecks(false, false, true);
  Changed();
  ShowMapItem('c', 2, 6);
}

void ViewerCore::TogglePartNames() {
  state_->Checks.ShowHidePartNameItem = !state_->Checks.ShowHidePartNameItem;
  Draw("");
}

void ViewerCore::ToggleNailNumbers() {
  state_->Checks.ShowHideNailNumberItem = !state_->Checks.ShowHideNailNumberItem;
  Draw("");
}

void ViewerCore::ClearSelect() {
  KerrowState& s = *state_;
  ClearSelection(s.Board, s.Search, s.Checks);
  s.AutoSideSuppressed = true;
  Draw("");
  s.AutoSideSuppressed = false;
}

void ViewerCore::ClearInformation() {
  for (QString& text : state_->StatusPanels) text.clear();
  Changed();
}

void ViewerCore::Activate() {
  static const char kLetters[kMapKindSlots] = {'o', 's', 'c', 'c', 'n'};
  KerrowState& s = *state_;
  for (int k = 0; k < kMapKindSlots; ++k) {
    // The slots hold this window or nothing; "is the active window" is true
    // for it whenever it is being activated.
    if (s.MapKindWindows[static_cast<size_t>(k)] == window_) {
      s.MapKindLetter = kLetters[k];
      s.View.MapLive_i = k;
      Draw("");
      return;
    }
  }
}

bool ViewerCore::Resize(int width, int height) {
  KerrowState& s = *state_;
  if (!s.View.BoardShown) return false;
  const bool repairShown = s.Search.Repair.Shown;
  ClearSelection(s.Board, s.Search, s.Checks);
  s.ImageWidth = width;
  s.ImageHeight = height;
  Draw("");
  return repairShown;
}

void ViewerCore::Close() {
  KerrowState& s = *state_;
  s.View.BoardShown = false;
  for (QString& text : s.StatusPanels) text.clear();
  s.LastViewCommand = kViewCommandNone;
  Changed();
}

// Finds: they only store the key in the search inputs, switch the map and
// fit; the marks pass of the renderer searches. ---------------------------------

// What every find does once its key is stored: show only the map the key
// is looked for on, clear the found text and fit the board.
void ViewerCore::ShowFoundOnMap(bool nailMap) {
  KerrowState& s = *state_;
  s.Checks.SetMapChecks(!nailMap, nailMap, false);
  s.StatusPanels[2].clear();
  s.Focus = MarkFocus();
  ShowMap(nailMap ? "Nail" : "Other");
  Fit();
  if (hooks_.Found) hooks_.Found();
}

// The finds need their section; without it they say so and do nothing.
bool ViewerCore::SectionLoaded(bool found, const char* message) {
  if (!found) Tell(message);
  return found;
}

void ViewerCore::FindNailByNailNumber() {
  KerrowState& s = *state_;
  if (!SectionLoaded(s.Board.NailsSectionFound, "No Nails Data !!")) return;
  const std::optional<QString> typed = AskInput(17, 51, "0", NailNumberCompletions(s.Board));
  if (!typed) return;
  s.Search.NailSearchNumber = LeadingNumber(typed->toStdString());
  if (s.Search.NailSearchNumber == 0) return;
  ShowFoundOnMap(true);
}

void ViewerCore::FindNailByNetName() {
  KerrowState& s = *state_;
  if (!SectionLoaded(s.Board.NailsSectionFound, "No Nails Data !!")) return;
  s.Search.NailNetSearchText.clear();
  const std::optional<QString> typed = AskInput(18, 52, QString(), NailNetCompletions(s.Board));
  if (!typed) return;
  s.Search.NailNetSearchText = TrimBlanks(AsciiUpperBytes(*typed));
  if (s.Search.NailNetSearchText.empty()) return;
  const platform::BoardTextKey key(s.Search.NailNetSearchText);
  for (std::int32_t i = 0; i < s.Board.NailCount && i < kNailCapacity; ++i) {
    const NailRecord& nail = s.Board.Nails[static_cast<size_t>(i)];
    if (key.Matches(nail.NetName)) {
      s.Search.NailSearchNumber = nail.NailNumber;
      break;
    }
  }
  ShowFoundOnMap(true);
}

void ViewerCore::FindPart() {
  KerrowState& s = *state_;
  if (!SectionLoaded(s.Board.PinsSectionFound, "No Pins Data !!")) return;
  const std::optional<QString> typed = AskInput(19, 53, QString(), PartCompletions(s.Board));
  if (!typed) return;
  const std::string key = PartKey(*typed);
  if (key.empty()) return;
  s.Search.PinSearchMode = false;
  s.Search.PartSearchText = CutPartKey(key);
  ShowFoundOnMap(false);
}

void ViewerCore::FindPin() {
  KerrowState& s = *state_;
  if (!SectionLoaded(s.Board.PinsSectionFound, "No Pins Data !!")) return;
  const std::optional<QString> typed = AskInput(20, 54, QString(), PinCompletions(s.Board));
  if (!typed) return;
  const PinKey key = SplitPinKey(*typed);
  if (!key.Valid) return;
  s.Search.PinSearchMode = true;
  s.Search.PinSearchNumber = PinSearchNumberOf(s.Board, key);
  s.Search.PartSearchText = key.PartName;
  ShowFoundOnMap(false);
  QString& panel2 = s.StatusPanels[2];
  panel2 = panel2.trimmed();
  if (panel2 != "NULL" && !panel2.isEmpty() && panel2 != "Not Find" &&
      panel2 != NotFoundText(kLanguageChinese))
    panel2 = key.KeptUpper;
  Changed();
}

int ViewerCore::FindNet(int captionSlot, const std::array<QString, 3>& entries) {
  KerrowState& s = *state_;
  ClearSelection(s.Board, s.Search, s.Checks);
  s.Focus = MarkFocus();
  Changed();
  std::array<std::string, 3> keys;
  LastNotFound = {};
  for (std::size_t k = 0; k < 3; ++k) {
    keys[k] = TrimBlanks(AsciiUpperBytes(entries[k]));
    LastEntries[k] = entries[k].trimmed();
  }
  if (!s.Checks.ShowPinNailMapItem) ShowPinNailMap();

  int overflow = 0;
  const int pinCount = std::min<std::int32_t>(s.Board.PinCount, kPinCapacity);
  auto append = [&](int pin, int entry) {
    NetMarkItem item;
    item.PinIndex = pin;
    item.Entry = entry;
    // The list is bounded: an item beyond its capacity is counted, not kept.
    if (!s.Search.AddNetMark(item, s.Board.Pins[static_cast<size_t>(pin)].PartName)) ++overflow;
  };
  const bool byNail = captionSlot == kTextFindNetByNailNumber;
  const bool byName = captionSlot == kTextFindNetByNetName;
  if (byNail || byName) {
    // Panel 2 tells this search's result, as every find's does, not the
    // last command's.
    s.StatusPanels[2].clear();
    s.Search.NetMarkCount = 0;
    for (int k = 0; k < 3; ++k) {
      const std::string& key = keys[static_cast<size_t>(k)];
      const int before = s.Search.NetMarkCount + overflow;
      const platform::BoardTextKey netKey(key);
      std::int32_t& listed = s.Search.OpenNetList[static_cast<size_t>(k)];
      if (byNail) listed = LeadingNumber(key);
      // A nail number of 0 or below, or none, collects no pins.
      for (int j = 0; j < pinCount && (byName || listed > 0); ++j) {
        const PinRecord& pin = s.Board.Pins[static_cast<size_t>(j)];
        if (byNail ? pin.NailNumber == listed : netKey.MatchesUpper(pin.NetName)) {
          if (byName) listed = pin.NailNumber;
          append(j, k);
        }
      }
      LastNotFound[static_cast<size_t>(k)] =
          !key.empty() && s.Search.NetMarkCount + overflow == before;
    }
    Draw("");
    Fit();
    if (hooks_.Found) hooks_.Found();
  }
  return overflow;
}

QString ViewerCore::NotFoundEntries() const {
  QString missing;
  for (std::size_t k = 0; k < 3; ++k)
    if (LastNotFound[k]) missing += QStringLiteral("  %1 : %2").arg(k + 1).arg(LastEntries[k]);
  return missing;
}

// Language and marks -------------------------------------------------------------

void ViewerCore::SetLanguage(int language) {
  KerrowState& s = *state_;
  s.Checks.EnglishItem = language == kLanguageEnglish;
  s.Checks.ChineseItem = language == kLanguageChinese;
  ApplyLanguage(language);
}

void ViewerCore::ApplyLanguage(int language) {
  KerrowState& s = *state_;
  if (language == kLanguageEnglish || language == kLanguageChinese)
    SetLanguageTexts(s.Texts, language);
  s.StatusPanels[0] = RewriteSidePanel(s.StatusPanels[0], s.Texts);
  s.StatusPanels[1] = RewriteModifierPanel(s.StatusPanels[1], s.Texts);
}

std::string ViewerCore::SetMarkSet(MarkSet to) {
  KerrowState& s = *state_;
  // The colours still at the old set's defaults change with it; they are
  // saved now, with the set, so that the next start shows the same.
  ChangeMarkSet(s.Colors, s.Marks.Set, to);
  s.Marks = OptionsOfSet(to);
  std::string error = SaveColorSettings(s.Colors);
  if (error.empty()) error = colour::SaveMarkOptions(s.Marks, kColorSettingsKey);
  return error;
}

std::string ViewerCore::SetShapesOnMarks(bool on) {
  state_->Marks.Shapes = on;
  return colour::SaveMarkOptions(state_->Marks, kColorSettingsKey);
}

QString ViewerCore::StatusText(int panel) const {
  if (panel < 0 || panel > 2) return QString();
  const KerrowState& s = *state_;
  if (panel == 2 && ProposedProbeCount > 0)
    return WithProposedProbesNote(s.StatusPanels[2], s.Texts.CurrentLanguage);
  return s.StatusPanels[static_cast<size_t>(panel)];
}

QString RewriteSidePanel(const QString& s, const LanguageTexts& texts) {
  const qsizetype open = s.indexOf(" (");
  const QString suffix = open >= 0 ? s.mid(open) : QString();
  if (s.contains("Bottom") || s.contains(QString::fromUtf8("下視圖")))
    return texts[kTextBottomView] + suffix;
  if (s.contains("Top") || s.contains(QString::fromUtf8("上視圖")))
    return texts[kTextTopView] + suffix;
  return s;
}

QString RewriteModifierPanel(QString s, const LanguageTexts& texts) {
  QString t;
  auto dropThroughComma = [&s] {
    const qsizetype comma = s.indexOf(',');
    s = comma >= 0 ? s.mid(comma + 1) : QString();
  };
  if (s.contains("Mirror") || s.contains(QString::fromUtf8("左右鏡射"))) {
    t += texts[kTextMirror] + ",";
    dropThroughComma();
  }
  if (s.contains("Flip") || s.contains(QString::fromUtf8("上下翻轉"))) {
    t += texts[kTextFlip] + ",";
    dropThroughComma();
  }
  if (s.contains("Rotate") || s.contains(QString::fromUtf8("旋轉"))) {
    const qsizetype space = s.indexOf(' ');
    if (space >= 0) s = s.mid(space);
    const qsizetype comma = s.indexOf(',');
    t += texts[kTextRotate] + (comma >= 0 ? s.left(comma + 1) : s);
    dropThroughComma();
  }
  if (s.contains("Rate") || s.contains(QString::fromUtf8("比率"))) {
    const qsizetype eq = s.indexOf('=');
    if (eq >= 0) s = s.mid(eq);
    t += texts[kTextRate] + s;
  }
  return t;
}

// The repair list's board ------------------------------------------------------

bool ViewerCore::RepairAdapter::HasBoard() const {
  return core_.State().View.BoardShown;
}

std::string ViewerCore::RepairAdapter::BoardFile() const {
  return repair::ProgressBoardFile(core_.OpenFileName());
}

const repair::BoardIndex& ViewerCore::RepairAdapter::Index() {
  if (!indexBuilt_) {
    index_ = repair::BoardIndex(core_.State().Board);
    indexBuilt_ = true;
  }
  return index_;
}

std::string ViewerCore::RepairAdapter::ElementLabel(const repair::RepairElement& e) const {
  return repair::ElementLabel(core_.State().Board, index_, e);
}

repair::BoardSide ViewerCore::RepairAdapter::ItemSide(const repair::RepairItem& item) const {
  return repair::ItemSide(core_.State().Board, index_, item);
}

bool ViewerCore::RepairAdapter::ShowItem(const repair::RepairItem& item, const QString& status) {
  KerrowState& s = core_.State();
  const bool onBoard = PrepareRepairItem(s, Index(), item);
  s.StatusPanels[2] = status;
  if (!onBoard) {
    // Nothing to point at: the whole board, not the last item's corner.
    core_.Fit();
    return false;
  }
  core_.SyncDragBase();
  core_.Draw("");
  s.Focus = RepairItemFocus(s, item);
  return true;
}

void ViewerCore::RepairAdapter::ForgetItem() {
  KerrowState& s = core_.State();
  if (!s.Search.Repair.Shown || !s.View.BoardShown) return;
  WindowChecks kept = s.Checks;
  ClearSelection(s.Board, s.Search, kept);
  core_.Draw("");
}

}  // namespace kerrow
