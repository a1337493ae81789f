// The three .krw section readers on one file, as the open command runs them:
// outline, nails, pins. The same bytes are read from memory and from a file
// (the path readers stream the file in chunks, the nails reader loads it
// whole); both must give the same board, and every table must stay within
// its capacity with the loading window opened and closed in pairs.
//
// Input: one mode byte, then the file. With the mode's low bit set the rest
// is plain board text, scrambled here line by line as a board file stores it
// (so the dictionary's section keywords reach the readers); otherwise the
// rest is taken as stored bytes.
#include <cmath>
#include <cstring>

#include "board_data.h"
#include "fuzz_krw.h"
#include "fuzz_support.h"
#include "section_readers.h"

namespace {

using namespace kerrow;

bool SameFloat(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckSane(const BoardData& b) {
  FUZZ_CHECK(b.OutlineCount >= 0 && b.OutlineCount <= kOutlineCapacity);
  FUZZ_CHECK(b.NailCount >= 0 && b.NailCount <= kNailCapacity);
  FUZZ_CHECK(b.PinCount >= 0 && b.PinCount <= kPinCapacity);
  FUZZ_CHECK(b.PartLast >= -1 && b.PartLast < kPartCapacity);
  FUZZ_CHECK(static_cast<int>(b.Parts.size()) == kPartCapacity);
  FUZZ_CHECK(static_cast<int>(b.Pins.size()) == kPinCapacity);
  FUZZ_CHECK(static_cast<int>(b.Nails.size()) == kNailCapacity);
  FUZZ_CHECK(static_cast<int>(b.Outline.size()) == kOutlineCapacity);
  FUZZ_CHECK(b.Dropped.Outline >= 0 && b.Dropped.Nails >= 0 && b.Dropped.Parts >= 0 &&
             b.Dropped.Pins >= 0);
  // Pins are only stored below a stored part header.
  if (b.PinCount > 0) FUZZ_CHECK(b.PartLast >= 0);
  // Texts keep no line feed where the readers cut it.
  for (int i = 0; i <= b.PartLast; ++i) {
    FUZZ_CHECK(b.Parts[i].Side.find('\n') == std::string::npos);
    FUZZ_CHECK(b.Parts[i].Name.size() <= 254);
  }
  for (int i = 0; i < b.NailCount; ++i)
    FUZZ_CHECK(b.Nails[i].NetName.find('\n') == std::string::npos);
}

void CheckSame(const BoardData& a, const BoardData& b) {
  FUZZ_CHECK(a.OutlineCount == b.OutlineCount);
  FUZZ_CHECK(a.NailCount == b.NailCount);
  FUZZ_CHECK(a.PinCount == b.PinCount);
  FUZZ_CHECK(a.PartLast == b.PartLast);
  FUZZ_CHECK(a.PinsSectionFound == b.PinsSectionFound);
  FUZZ_CHECK(a.NailsSectionFound == b.NailsSectionFound);
  FUZZ_CHECK(SameFloat(a.MinPinSpacing, b.MinPinSpacing));
  FUZZ_CHECK(a.Dropped.Outline == b.Dropped.Outline && a.Dropped.Nails == b.Dropped.Nails &&
             a.Dropped.Parts == b.Dropped.Parts && a.Dropped.Pins == b.Dropped.Pins);
  for (int i = 0; i < a.OutlineCount; ++i) {
    FUZZ_CHECK(SameFloat(a.Outline[i].X, b.Outline[i].X));
    FUZZ_CHECK(SameFloat(a.Outline[i].Y, b.Outline[i].Y));
    FUZZ_CHECK(SameFloat(a.Outline[i].Radius, b.Outline[i].Radius));
  }
  for (int i = 0; i < a.NailCount; ++i) {
    const NailRecord &x = a.Nails[i], &y = b.Nails[i];
    FUZZ_CHECK(x.NetName == y.NetName && x.Side == y.Side && x.NailNumber == y.NailNumber &&
               x.Field7Value == y.Field7Value && SameFloat(x.X, y.X) && SameFloat(x.Y, y.Y));
  }
  for (int i = 0; i <= a.PartLast; ++i) {
    const PartRecord &x = a.Parts[i], &y = b.Parts[i];
    FUZZ_CHECK(x.Name == y.Name && x.Side == y.Side && SameFloat(x.MinX, y.MinX) &&
               SameFloat(x.MaxX, y.MaxX) && SameFloat(x.MinY, y.MinY) && SameFloat(x.MaxY, y.MaxY));
  }
  for (int i = 0; i < a.PinCount; ++i) {
    const PinRecord &x = a.Pins[i], &y = b.Pins[i];
    FUZZ_CHECK(x.PartName == y.PartName && x.Side == y.Side && x.PinName == y.PinName &&
               x.NetName == y.NetName && SameFloat(x.X, y.X) && SameFloat(x.Y, y.Y) &&
               x.PinNumber == y.PinNumber && x.Field5Value == y.Field5Value &&
               x.NailNumber == y.NailNumber);
  }
}

struct LoadingCount {
  int open = 0;
  int close = 0;
  int depth = 0;
  LoadingHooks Hooks() {
    LoadingHooks hooks;
    hooks.Open = [this](LoadingSection) {
      FUZZ_CHECK(depth == 0);  // one loading window at a time
      ++depth;
      ++open;
    };
    hooks.Close = [this] {
      FUZZ_CHECK(depth == 1);
      --depth;
      ++close;
    };
    return hooks;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool plain = (data[0] & 1) != 0;
  const std::string_view rest = fuzz::AsText(data + 1, size - 1);
  const std::string bytes = plain ? fuzz::Scramble(rest) : std::string(rest);

  // Tables are allocated once at full capacity, as in the program.
  static BoardData fromBytes;
  static BoardData fromFile;
  static ViewState viewA, viewB;

  LoadingCount countA;
  ReadBoardSectionsFromBytes(bytes, fromBytes, viewA, countA.Hooks());
  FUZZ_CHECK(countA.open == countA.close && countA.depth == 0);
  CheckSane(fromBytes);
  FUZZ_CHECK(viewA.Rate_f == 1.0f);

  static const std::string path = fuzz::ScratchPath("board.krw");
  fuzz::WriteFile(path, bytes);
  LoadingCount countB;
  ReadBoardSections(path, fromFile, viewB, countB.Hooks());
  FUZZ_CHECK(countB.open == countA.open);
  CheckSane(fromFile);
  CheckSame(fromBytes, fromFile);

  // The sentence the open command shows for rows beyond the capacities.
  const std::string dropped = DescribeDroppedRows(fromBytes.Dropped);
  FUZZ_CHECK(dropped.empty() == (fromBytes.Dropped.Total() == 0));
  return 0;
}
