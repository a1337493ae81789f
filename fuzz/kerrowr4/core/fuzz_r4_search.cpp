// KerrowR4's five searches with any three entries, on a made-up
// board or on a board the fuzzer writes, through the viewer core as the
// window runs a confirmed dialog: the entries' conversion (upper case, the
// part name and pin number of "U1.10", the nail numbers), the marks, MarkNet
// and the result lines, and the view reset with its drawing.
//
// Input: KIND "\n#ENTRY#\n" ENTRY1 "\n#ENTRY#\n" ENTRY2 "\n#ENTRY#\n" ENTRY3
// "\n#ENTRY#\n" BRD. KIND's first byte picks the search (1 open, 2 short,
// 3 component pin, 4 net name, 5 device); without a BRD piece the board is
// a made-up one (nets GND, VCC, N0003..., parts U1..., nails $1...). A BRD
// piece gets the check number the loader expects.
#include "brd_loader.h"
#include "brd_search.h"
#include "brd_viewer_core.h"
#include "brd_writer.h"
#include "canvas/null_canvas.h"
#include "fuzz_r4.h"
#include "fuzz_support.h"
#include "platform/board_text.h"

namespace {

using namespace kerrowr4;

const std::string& SyntheticBoardText() {
  static const std::string text = [] {
    SyntheticBoardSize size;
    size.Pins = 120;
    size.Parts = 30;
    size.Nails = 40;
    size.Nets = 25;
    return WriteBrd(MakeSyntheticBoard(size));
  }();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> pieces =
      fuzz::SplitInput(fuzz::AsText(data, size), "\n#ENTRY#\n", 5);
  const int kind = pieces[0].empty() ? 1 : 1 + static_cast<unsigned char>(pieces[0][0]) % 5;
  SearchEntries entries;
  for (std::size_t k = 0; k < 3; ++k)
    if (k + 1 < pieces.size()) entries[k] = std::string(pieces[k + 1].substr(0, 200));

  static const std::string path = fuzz::ScratchPath("search.brd");
  // The .con file exists, so the open writes nothing.
  static const bool conWritten = [] {
    fuzz::WriteFile(ConFilePath(path), "2");
    return true;
  }();
  (void)conWritten;
  if (pieces.size() >= 5 && !ParseBrd(pieces[4]).HasSection) return 0;  // no board: refused
  fuzz::WriteFile(path, pieces.size() >= 5 ? fuzz::WithValidCheck(pieces[4], ParseBrd(pieces[4]))
                                           : SyntheticBoardText());

  static canvas::NullCanvas canvas(640, 480);
  ViewerCore core;
  core.SetCanvas(&canvas);
  core.Open(path);
  FUZZ_CHECK(core.Loaded());

  FUZZ_CHECK(core.BeginSearch(kind));
  const SearchEntries typed = entries;
  const CommandStatus status = core.RunSearch(kind, entries);
  // One result line per non-empty entry handled, the device search's too.
  std::size_t nonEmpty = 0;
  for (const std::string& e : typed) nonEmpty += !e.empty();
  if (status.Ok()) {
    FUZZ_CHECK(core.MemoLines().size() == nonEmpty);
  } else {
    FUZZ_CHECK(kind == kSearchOpen || kind == kSearchShort || kind == kSearchComponentPin);
    FUZZ_CHECK(core.MemoLines().size() < nonEmpty);
  }
  // An entry comes back as typed, or upper-cased as the UTF-8 of the text it
  // reads as (typed text is UTF-8; other bytes read as Latin-1).
  for (std::size_t k = 0; k < 3; ++k)
    FUZZ_CHECK(entries[k] == typed[k] ||
               entries[k] == platform::BoardTextUtf8(UpperCase(typed[k])));
  // The marks carry only the entries' colour codes.
  for (const BrdPin& pin : core.Board().Pins) FUZZ_CHECK(pin.Mark >= 0 && pin.Mark <= 3);
  for (const BrdNail& nail : core.Board().Nails) FUZZ_CHECK(nail.Mark >= 0 && nail.Mark <= 3);

  // Enter repeats the search kind; Delete clears every mark.
  FUZZ_CHECK(core.KeyDown(vk::Enter) == kind);
  core.ClearAllSelected();
  for (const BrdPin& pin : core.Board().Pins) FUZZ_CHECK(!pin.Selected && pin.Mark == 0);
  core.SetCanvas(nullptr);
  return 0;
}
