#include "brd_search.h"

#include "platform/board_text.h"
#include "platform/conversions.h"

namespace kerrowr4 {
namespace {

std::string Num(std::int32_t v) {
  return std::to_string(v);
}

// Result lines are UTF-8: each board text and each entry goes in as it reads.
std::string Shown(std::string_view boardText) {
  return platform::BoardTextUtf8(boardText);
}

bool Ascii(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A name as typed against the names of the board: ASCII letters without
// regard to case, as always; a name with letters beyond ASCII by the
// Unicode case folding of both as the board text rule decodes them
// ("ölf3" finds "Ölf3", "ωnet" finds "ΩNet").
class NameKey {
 public:
  explicit NameKey(const std::string& typed) : key_(typed) {
    if (!Ascii(typed)) folded_ = platform::BoardText(typed).toCaseFolded();
  }
  bool Matches(std::string_view stored) const {
    if (key_.MatchesUpper(stored)) return true;
    return !folded_.isEmpty() && !Ascii(stored) &&
           platform::BoardText(stored).toCaseFolded() == folded_;
  }

 private:
  platform::BoardTextKey key_;
  QString folded_;  // empty for a name all ASCII
};

}  // namespace

const char* SearchCaption(int searchKind) {
  switch (searchKind) {
    case kSearchOpen:
      return "OPEN";
    case kSearchShort:
      return "SHORT";
    case kSearchComponentPin:
      return "COMPONENT PIN";
    case kSearchNetName:
      return "NET NAME";
    case kSearchDevice:
      return "Search Device";
    default:
      return "";
  }
}

std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::int32_t FirstNailNumberOnNet(const BrdBoard& board, std::int32_t net) {
  for (const BrdNail& nail : board.Nails)
    if (nail.Net == net) return nail.Number;
  return kNoNailNumber;
}

std::int32_t LastNailNumberOnNet(const BrdBoard& board, std::int32_t net) {
  std::int32_t number = kNoNailNumber;
  for (const BrdNail& nail : board.Nails)
    if (nail.Net == net) number = nail.Number;
  return number;
}

std::string SearchNailEntry(BrdBoard& board, BrdViewState& view, int k, const std::string& text,
                            MemoLines& memo) {
  view.Found = false;
  std::string error;
  const std::optional<std::int32_t> number = platform::StrToInt(text, &error);
  if (!number) return error;
  std::int32_t net = 0;
  // Every nail with the number is marked; the last one decides net and side.
  for (BrdNail& nail : board.Nails) {
    if (nail.Number != *number) continue;
    nail.Selected = true;
    nail.Mark = k;
    view.MarkColour = k;
    net = nail.Net;
    view.Found = true;
    if (k == 1) view.ViewSide = nail.Side;
  }
  if (!view.Found) {
    memo.push_back("Search $" + Shown(text) + " not found !");
    return {};
  }
  // The format ends in a blank, so two blanks stand before MarkNet's "%".
  std::string message =
      "$" + Shown(text) + " ,Net #" + Num(net) + " " + Shown(NetName(board, net)) + " ";
  MarkNet(board, view, net, message, memo);
  return {};
}

std::string SearchComponentPinEntry(BrdBoard& board, BrdViewState& view, int k, std::string& text,
                                    MemoLines& memo) {
  text = Shown(UpperCase(text));
  const std::size_t dot = text.find('.');
  // Without a "." the whole text is both the part name and the pin number.
  const std::string partName = dot == std::string::npos ? text : text.substr(0, dot);
  const std::string pinText = dot == std::string::npos ? text : text.substr(dot + 1);
  std::string error;
  const std::optional<std::int32_t> pinNumber = platform::StrToInt(pinText, &error);
  if (!pinNumber) return error;

  view.Found = false;
  std::int32_t net = 0;
  const NameKey key(partName);
  std::string shownQuery = text;
  for (int p = 0; p < board.PartCount(); ++p) {
    const BrdPart& part = board.Parts[static_cast<std::size_t>(p)];
    if (!key.Matches(part.Name)) continue;
    // The result names the part as the file writes it.
    shownQuery = Shown(part.Name) + (dot == std::string::npos ? "" : text.substr(dot));
    if (k == 1) view.ViewSide = part.Side;
    const std::int64_t row = std::int64_t{part.FirstPin} + *pinNumber - 1;
    if (*pinNumber >= 1 && *pinNumber <= PinCountOfPart(board, p) && row >= 0 &&
        row < board.PinCount()) {
      BrdPin& pin = board.Pins[static_cast<std::size_t>(row)];
      pin.Selected = true;
      pin.Mark = k;
      view.MarkColour = k;
      net = pin.Net;
      view.Found = true;
      // A through-hole pin is looked at from the other side.
      if (k == 1 && pin.Side == kSideBoth) {
        if (view.ViewSide == kSideTop)
          view.ViewSide = kSideBottom;
        else if (view.ViewSide == kSideBottom)
          view.ViewSide = kSideTop;
      }
    }
    break;
  }
  if (!view.Found) {
    memo.push_back("Search pin " + text + " not found !");
    return {};
  }
  std::string message = shownQuery + " ,Net #" + Num(net) + " " + Shown(NetName(board, net)) + " ,$" +
                        Num(LastNailNumberOnNet(board, net)) + " ";
  MarkNet(board, view, net, message, memo);
  return {};
}

void SearchNetNameEntry(BrdBoard& board, BrdViewState& view, int k, std::string& text,
                        MemoLines& memo) {
  text = Shown(UpperCase(text));
  const NameKey key(text);
  view.Found = false;
  for (std::int32_t n = 1; n <= board.NetCount(); ++n) {
    const std::string& name = board.NetNames[static_cast<std::size_t>(n)];
    if (!key.Matches(name)) continue;
    view.Found = true;
    view.MarkColour = k;
    // No blank at the end here: one blank stands before MarkNet's "%".
    std::string message =
        "Net #" + Num(n) + " " + Shown(name) + " ,$" + Num(FirstNailNumberOnNet(board, n));
    MarkNet(board, view, n, message, memo);
    return;
  }
  memo.push_back("Search Net " + text + " not found !");
}

void SearchDeviceEntry(BrdBoard& board, BrdViewState& view, std::string& text, MemoLines& memo) {
  text = Shown(UpperCase(text));
  const NameKey key(text);
  view.Found = false;
  for (BrdPart& part : board.Parts) {
    if (!key.Matches(part.Name)) continue;
    part.Selected = true;
    view.ViewSide = part.Side;
    view.Found = true;
    memo.push_back("Device " + Shown(part.Name) + " .");
    return;
  }
  memo.push_back("Search device " + text + " not found !");
}

void MarkNet(BrdBoard& board, const BrdViewState& view, std::int32_t net, std::string& messageText,
             MemoLines& memo) {
  if (!view.Loaded) return;
  if (net != 0) {
    messageText += " %";
    int listed = 0;
    for (int i = 0; i < board.PinCount(); ++i) {
      BrdPin& pin = board.Pins[static_cast<std::size_t>(i)];
      if (pin.Net != net) continue;
      pin.Selected = true;
      pin.Mark = view.MarkColour;
      const PinOwnerResult owner = PartOfPin(board, i);
      if (!owner.Found()) continue;  // marked, but not listed
      BrdPart& part = board.Parts[static_cast<std::size_t>(owner.Part)];
      part.Selected = true;
      if (listed <= 20) {
        messageText += Shown(part.Name);
        messageText += '.';
        messageText += Num(owner.PinNumber);
        messageText += ',';
        ++listed;
      }
    }
    // The dots follow once 21 entries were listed, also for exactly 21 pins.
    if (listed > 20) messageText += "........";
    for (BrdNail& nail : board.Nails) {
      if (nail.Net != net) continue;
      nail.Selected = true;
      nail.Mark = view.MarkColour;
    }
  }
  memo.push_back(messageText);
}

}  // namespace kerrowr4
