// The key rules of Kerrow's find commands and the Find Net dialog
// on any typed text, then what the command does with the key on a
// made-up board: the map switch, the first drawing with its marks pass and
// the Fit drawing. The key functions live in widgets/kerrow/find_keys.cpp and need
// Qt Core only; the window's handlers (which only add the input box and the
// widget updates) are mirrored here step by step, since reaching them needs
// the widgets.
//
// Input: one byte choosing the command (0 nail number, 1 nail by net name,
// 2 part, 3 pin, 4 Find Net by nail number), one byte choosing how the
// typed bytes become text (UTF-8 or Latin-1), then the typed text. The same
// bytes, taken as a board text, must be found again by the key made of the
// text they show.
#include <QString>
#include <climits>
#include <cstdlib>

#include "board_generator.h"
#include "board_renderer.h"
#include "canvas/null_canvas.h"
#include "find_keys.h"
#include "fuzz_support.h"
#include "initial_state.h"
#include "kerrow_state.h"
#include "krw_codec.h"
#include "language_texts.h"
#include "platform/board_text.h"
#include "section_readers.h"
#include "view_transform.h"

namespace {

using namespace kerrow;
using namespace kerrow::ui;

KerrowState& State() {
  static KerrowState* state = [] {
    auto* s = new KerrowState;
    boardgen::Options options;
    options.Parts = 30;
    std::string stored;
    if (!EncodeBoardText(boardgen::GeneratePlainBoard(options), stored)) std::abort();
    ReadBoardSectionsFromBytes(stored, s->Board, s->View);
    static canvas::NullCanvas canvas(800, 600);
    s->Canvas = &canvas;
    SetInitialStateDefaults(s->View);
    ShowMapKind(*s, "Component", 1, 1);
    return s;
  }();
  return *state;
}

void Fit(KerrowState& s) {
  s.View.Rate_f = 1.0f;
  CenterOffsets(s, s.PanelColumns, s.PanelRows);
  s.AutoSideFlag = false;
  DrawBoard(s, "", s.PanelColumns, s.PanelRows);
}

// What every find does once its key is stored: only the map the key is
// looked for on, the found text cleared, the board fitted.
void ShowFoundOnMap(KerrowState& s, bool nailMap) {
  s.Checks.ShowNailMapItem = nailMap;
  s.Checks.ShowPinMapItem = !nailMap;
  s.Checks.ShowPinNailMapItem = false;
  s.StatusPanels[2].clear();
  ShowMapKind(s, nailMap ? "Nail" : "Other", s.PanelColumns, s.PanelRows);
  Fit(s);
}

// LeadingNumber against the C library's strtol rules, clamped to 32 bits.
void CheckLeadingNumber(const std::string& text) {
  const long long c = std::strtoll(text.c_str(), nullptr, 10);
  const long long clamped = c > INT32_MAX ? INT32_MAX : c < INT32_MIN ? INT32_MIN : c;
  FUZZ_CHECK(LeadingNumber(text) == clamped);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int command = data[0] % 5;
  const std::string_view bytes = fuzz::AsText(data + 2, size - 2);
  const QString typed =
      (data[1] & 1) ? QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()))
                    : QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));

  // The key functions on their own.
  const std::string raw(bytes);
  CheckLeadingNumber(raw.c_str());
  const std::string upper = AsciiUpperBytes(typed);
  FUZZ_CHECK(static_cast<qsizetype>(upper.size()) == typed.toUtf8().size());
  FUZZ_CHECK(platform::IsUtf8(upper));

  // Whatever a board text shows can be typed and found, also upper-cased;
  // the shown text and its UTF-8 bytes agree.
  const QString shown = platform::BoardText(bytes);
  FUZZ_CHECK(shown.toUtf8().toStdString() == platform::BoardTextUtf8(bytes));
  const platform::BoardTextKey shownKey(shown.toUtf8().toStdString());
  FUZZ_CHECK(shownKey.Matches(bytes));
  FUZZ_CHECK(platform::BoardTextKey(AsciiUpperBytes(shown)).MatchesUpper(bytes));
  // A key matches only texts that read as it does.
  const platform::BoardTextKey typedKey(typed.toUtf8().toStdString());
  FUZZ_CHECK(typedKey.Matches(bytes) == (shown == typed));
  const std::string trimmed = TrimBlanks(upper);
  FUZZ_CHECK(trimmed.size() <= upper.size());
  const std::string partKey = PartKey(typed);
  FUZZ_CHECK(partKey.size() <= 14);
  FUZZ_CHECK(platform::IsUtf8(partKey));  // no character cut in two
  const std::string cut = CutPartKey(partKey);
  FUZZ_CHECK(cut.size() <= static_cast<std::size_t>(kSearchNameMax));
  FUZZ_CHECK(platform::IsUtf8(cut));
  FUZZ_CHECK(cut.find_first_of(":._-/\\") == std::string::npos);
  const PinKey pin = SplitPinKey(typed);
  if (pin.Valid) {
    FUZZ_CHECK(pin.PartName.size() <= static_cast<std::size_t>(kSearchNameMax));
    FUZZ_CHECK(pin.PartName.find('.') == std::string::npos);
    FUZZ_CHECK(platform::IsUtf8(pin.PartName));
    FUZZ_CHECK(pin.KeptUpper.toUtf8().size() <= 20);
    // A pin name only where the text after the dot is no whole number.
    FUZZ_CHECK(pin.PinName.empty() || pin.PinNumber == 0);
  }
  (void)WholeNumberOrZero(raw);

  // The command with that key on the board.
  KerrowState& s = State();
  ClearSelection(s);
  s.StatusPanels[2].clear();
  switch (command) {
    case 0: {  // Find Nail (By Nail Number)
      s.Search.NailSearchNumber = LeadingNumber(typed.toStdString());
      if (s.Search.NailSearchNumber == 0) break;
      ShowFoundOnMap(s, true);
      break;
    }
    case 1: {  // Find Nail (By Net Name)
      s.Search.NailNetSearchText = trimmed;
      if (s.Search.NailNetSearchText.empty()) break;
      const platform::BoardTextKey key(s.Search.NailNetSearchText);
      for (std::int32_t i = 0; i < s.Board.NailCount && i < kNailCapacity; ++i) {
        if (key.Matches(s.Board.Nails[static_cast<size_t>(i)].NetName)) {
          s.Search.NailSearchNumber = s.Board.Nails[static_cast<size_t>(i)].NailNumber;
          break;
        }
      }
      ShowFoundOnMap(s, true);
      break;
    }
    case 2: {  // Find Component Part
      if (partKey.empty()) break;
      s.Search.PinSearchMode = false;
      s.Search.PartSearchText = cut;
      ShowFoundOnMap(s, false);
      break;
    }
    case 3: {  // Find Component Pin
      if (!pin.Valid) break;
      s.Search.PinSearchMode = true;
      s.Search.PinSearchNumber = PinSearchNumberOf(s.Board, pin);
      s.Search.PartSearchText = pin.PartName;
      ShowFoundOnMap(s, false);
      // A pin the marks pass found shows as typed.
      QString& panel2 = s.StatusPanels[2];
      panel2 = panel2.trimmed();
      if (panel2 != "NULL" && !panel2.isEmpty() && panel2 != "Not Find" &&
          panel2 != NotFoundText(kLanguageChinese))
        panel2 = pin.KeptUpper;
      break;
    }
    default: {  // Find Net (By Nail Number), one key in each of the three fields
      s.Checks.ShowPinNailMapItem = true;
      s.Search.NetMarkCount = 0;
      const std::int32_t nail = LeadingNumber(trimmed);
      for (int k = 0; k < 3; ++k) {
        s.Search.OpenNetList[static_cast<size_t>(k)] = nail + 0;
        if (nail <= 0) continue;
        for (int j = 0; j < std::min<std::int32_t>(s.Board.PinCount, kPinCapacity); ++j) {
          if (s.Board.Pins[static_cast<size_t>(j)].NailNumber != nail) continue;
          NetMarkItem item;
          item.PinIndex = j;
          item.Entry = k;
          s.Search.AddNetMark(item, s.Board.Pins[static_cast<size_t>(j)].PartName);
        }
      }
      DrawBoard(s, "", s.PanelColumns, s.PanelRows);
      Fit(s);
      s.Checks.ShowPinNailMapItem = false;
      break;
    }
  }
  FUZZ_CHECK(s.Search.PartSearchText.size() <= static_cast<std::size_t>(kSearchNameMax));
  FUZZ_CHECK(s.Search.NetMarkCount >= 0 && s.Search.NetMarkCount <= kNetMarkCapacity);
  return 0;
}
