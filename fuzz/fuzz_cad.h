#pragma once
// What both CAD reader targets check once a reader has run on the input:
// a refusal names what was wrong; an accepted board holds only one-field
// names and coordinates in range, survives the probe rule, fills the board
// model without a write past a table, and its .krw text reads back to the
// same counts.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "cad_import.h"
#include "fuzz_support.h"
#include "krw_codec.h"
#include "krw_from_cad.h"
#include "section_readers.h"

namespace fuzz {

inline bool OneField(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') return false;
  return true;
}

inline bool InRange(double v) {
  return std::isfinite(v) && std::fabs(v) <= 10000;
}

inline void CheckCadReading(bool read, const kerrow::cad::CadBoard& constBoard,
                            const kerrow::cad::CadError& error) {
  using namespace kerrow::cad;
  if (!read) {
    FUZZ_CHECK(!error.What.empty());
    FUZZ_CHECK(error.Line >= 0);
    return;
  }
  CadBoard board = constBoard;
  for (const CadPart& part : board.Parts) {
    FUZZ_CHECK(OneField(part.Name));
    for (const CadPin& pin : part.Pins) {
      FUZZ_CHECK(OneField(pin.Name));
      FUZZ_CHECK(pin.Net == kNoNetId || board.IsNet(pin.Net));
      FUZZ_CHECK(OneField(board.NetName(pin.Net)));
      FUZZ_CHECK(InRange(pin.X) && InRange(pin.Y));
    }
  }
  for (const CadPart& part : board.Parts) {
    // No two pins of a part share a number: "U1.3" names one pin.
    std::vector<std::int32_t> numbers = PinNumbers(part);
    FUZZ_CHECK(numbers.size() == part.Pins.size());
    std::sort(numbers.begin(), numbers.end());
    FUZZ_CHECK(numbers.empty() || numbers.front() >= 1);
    FUZZ_CHECK(std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end());
  }
  std::vector<char> nailNumber(9000, 0);
  for (const CadNail& nail : board.Nails) {
    FUZZ_CHECK(InRange(nail.X) && InRange(nail.Y));
    // The file's nails are numbered 1..8999 without repeats while they fit.
    if (board.Nails.size() <= 8999) {
      FUZZ_CHECK(nail.Number >= 1 && nail.Number <= 8999);
      FUZZ_CHECK(!nailNumber[static_cast<std::size_t>(nail.Number)]);
      nailNumber[static_cast<std::size_t>(nail.Number)] = 1;
    }
  }
  const std::size_t fileNails = board.Nails.size();
  const int added = ProposeProbes(board);
  FUZZ_CHECK(board.Nails.size() == fileNails + static_cast<std::size_t>(added));
  FUZZ_CHECK(ProposeProbes(board) == 0);
  if (!CapacityProblem(board).empty()) return;
  static kerrow::BoardData data;
  kerrow::ViewState view;
  FillBoardData(board, data, view);
  FUZZ_CHECK(data.PinCount == static_cast<int>(board.PinCount()));
  FUZZ_CHECK(data.PartLast + 1 == static_cast<int>(board.Parts.size()));
  std::string plain, problem, stored;
  if (!WriteKrwText(board, plain, problem)) {
    FUZZ_CHECK(!problem.empty());
    return;
  }
  if (!kerrow::EncodeBoardText(plain, stored)) return;  // a byte .krw cannot hold
  static kerrow::BoardData back;
  kerrow::ReadBoardSectionsFromBytes(stored, back, view);
  FUZZ_CHECK(back.PinCount == data.PinCount);
  FUZZ_CHECK(back.PartLast == data.PartLast);
  FUZZ_CHECK(back.NailCount == data.NailCount);
  FUZZ_CHECK(back.OutlineCount == data.OutlineCount);
}

}  // namespace fuzz
