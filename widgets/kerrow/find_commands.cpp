// The four find commands. They only store the key in the search
// inputs, switch the map and fit; the marks pass of the renderer searches.
#include <string>

#include "board_renderer.h"
#include "find_completions.h"
#include "find_keys.h"
#include "graphic_form.h"
#include "repair_session.h"
#include "platform/board_text.h"

namespace kerrow::ui {

void TGraphicForm::ShowMap(const char* kindText) {
  KerrowState& s = *state_;
  repair_->StopLocator();
  ShowMapKind(s, kindText, s.PanelColumns, s.PanelRows);
  MirrorState();
  if (AfterDrawHook) AfterDrawHook();
}

// What every find does once its key is stored: show only the map the key
// is looked for on, clear the found text and fit the board.
void TGraphicForm::ShowFoundOnMap(bool nailMap) {
  KerrowState& s = *state_;
  SetMapChecks(!nailMap, nailMap, false);
  s.StatusPanels[2].clear();
  s.Focus = MarkFocus();
  ShowMap(nailMap ? "Nail" : "Other");
  FitTBClick();
  LocateFound();
}

// The finds need their section; without it they say so and do nothing.
bool TGraphicForm::SectionLoaded(bool found, const char* message) {
  if (!found) ShowMessage(message);
  return found;
}

void TGraphicForm::FindNailByNailNumberItemClick() {
  KerrowState& s = *state_;
  if (!SectionLoaded(s.Board.NailsSectionFound, "No Nails Data !!")) return;
  const std::optional<QString> typed = AskInput(17, 51, "0", NailNumberCompletions(s.Board));
  if (!typed) return;
  s.Search.NailSearchNumber = LeadingNumber(typed->toStdString());
  if (s.Search.NailSearchNumber == 0) return;
  ShowFoundOnMap(true);
}

void TGraphicForm::FindNailByNetNameItemClick() {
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

void TGraphicForm::FindComponentPartItemClick() {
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

void TGraphicForm::FindComponentPinItemClick() {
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
  MirrorState();
}

}  // namespace kerrow::ui
