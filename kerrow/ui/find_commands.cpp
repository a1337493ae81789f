// The four find commands. They only store the key in the search
// inputs, switch the map and fit; the marks pass of the renderer searches.
#include <QSet>
#include <climits>
#include <string>

#include "board_renderer.h"
#include "find_keys.h"
#include "graphic_form.h"

namespace kerrow::ui {

namespace {

QString Latin1(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void AddUnique(QStringList& list, QSet<QString>& seen, const QString& name) {
  if (name.isEmpty() || seen.contains(name)) return;
  seen.insert(name);
  list.append(name);
}

QStringList NailNetNames(const BoardData& b) {
  QStringList list;
  QSet<QString> seen;
  for (std::int32_t i = 0; i < b.NailCount && i < kNailCapacity; ++i)
    AddUnique(list, seen, Latin1(b.Nails[static_cast<size_t>(i)].NetName));
  return list;
}

QStringList PartNames(const BoardData& b) {
  QStringList list;
  QSet<QString> seen;
  for (std::int32_t i = 0; i <= b.PartLast && i < kPartCapacity; ++i)
    AddUnique(list, seen, Latin1(b.Parts[static_cast<size_t>(i)].Name));
  return list;
}

QStringList PinNames(const BoardData& b) {
  QStringList list;
  QSet<QString> seen;
  for (std::int32_t i = 0; i < b.PinCount && i < kPinCapacity; ++i) {
    const PinRecord& p = b.Pins[static_cast<size_t>(i)];
    AddUnique(list, seen, Latin1(p.PartName) + "." + QString::number(p.PinNumber));
  }
  return list;
}

}  // namespace

void TGraphicForm::ShowMap(const char* kindText) {
  KerrowState& s = *state_;
  ShowMapKind(s, kindText, s.PanelColumns, s.PanelRows);
  MirrorState();
  if (AfterDrawHook) AfterDrawHook();
}

// Steps 4 to 7 of Find Nail (By Nail Number), shared by the net-name find.
void TGraphicForm::ShowFoundNail() {
  KerrowState& s = *state_;
  s.Checks.ShowNailMapItem = true;
  s.Checks.ShowPinMapItem = false;
  s.Checks.ShowPinNailMapItem = false;
  s.StatusPanels[2].clear();
  MirrorState();
  ShowMap("Nail");
  FitTBClick();
}

void TGraphicForm::FindNailByNailNumberItemClick() {
  KerrowState& s = *state_;
  if (!s.Board.NailsSectionFound) {
    ShowMessage("No Nails Data !!");
    return;
  }
  const std::optional<QString> typed = AskInput(17, 51, "0", {});
  if (!typed) return;
  s.Search.NailSearchNumber = LeadingNumber(typed->toStdString());
  if (s.Search.NailSearchNumber == 0) return;
  ShowFoundNail();
}

void TGraphicForm::FindNailByNetNameItemClick() {
  KerrowState& s = *state_;
  if (!s.Board.NailsSectionFound) {
    ShowMessage("No Nails Data !!");
    return;
  }
  s.Search.NailNetSearchText.clear();
  const std::optional<QString> typed = AskInput(18, 52, QString(), NailNetNames(s.Board));
  if (!typed) return;
  s.Search.NailNetSearchText = TrimBlanks(AsciiUpperBytes(*typed));
  if (s.Search.NailNetSearchText.empty()) return;
  for (std::int32_t i = 0; i < s.Board.NailCount && i < kNailCapacity; ++i) {
    const NailRecord& nail = s.Board.Nails[static_cast<size_t>(i)];
    if (nail.NetName == s.Search.NailNetSearchText) {
      s.Search.NailSearchNumber = nail.NailNumber;
      break;
    }
  }
  ShowFoundNail();
}

void TGraphicForm::FindComponentPartItemClick() {
  KerrowState& s = *state_;
  if (!s.Board.PinsSectionFound) {
    ShowMessage("No Pins Data !!");
    return;
  }
  const std::optional<QString> typed = AskInput(19, 53, QString(), PartNames(s.Board));
  if (!typed) return;
  const std::string key = PartKey(*typed);
  if (key.empty()) return;
  s.Search.PinSearchMode = false;
  s.Search.PartSearchText = CutPartKey(key);
  s.Checks.ShowPinMapItem = true;
  s.Checks.ShowNailMapItem = false;
  s.Checks.ShowPinNailMapItem = false;
  s.StatusPanels[2].clear();
  MirrorState();
  ShowMap("Other");
  FitTBClick();
}

void TGraphicForm::FindComponentPinItemClick() {
  KerrowState& s = *state_;
  if (!s.Board.PinsSectionFound) {
    ShowMessage("No Pins Data !!");
    return;
  }
  const std::optional<QString> typed = AskInput(20, 54, QString(), PinNames(s.Board));
  if (!typed) return;
  const PinKey key = SplitPinKey(*typed);
  if (!key.Valid) return;
  s.Search.PinSearchMode = true;
  s.Search.PinSearchNumber = key.PinNumber;
  s.Search.PartSearchText = key.PartName;
  s.Checks.ShowPinMapItem = true;
  s.Checks.ShowNailMapItem = false;
  s.Checks.ShowPinNailMapItem = false;
  s.StatusPanels[2].clear();
  MirrorState();
  ShowMap("Other");
  FitTBClick();
  QString& panel2 = s.StatusPanels[2];
  panel2 = panel2.trimmed();
  if (panel2 != "NULL" && !panel2.isEmpty() && panel2 != "Not Find" &&
      panel2 != NotFoundText(kLanguageChinese))
    panel2 = key.KeptUpper;
  MirrorState();
}

}  // namespace kerrow::ui
