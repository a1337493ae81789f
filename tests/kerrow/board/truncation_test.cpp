// Every parser gets every truncated prefix of a good file: it must never
// crash, and the tables stay within their capacities.
#include <gtest/gtest.h>

#include <string>

#include "board_fixtures.h"
#include "field_conversions.h"
#include "line_primitives.h"
#include "sample_board.h"
#include "section_readers.h"
#include "text_line_reader.h"

namespace kerrow {
namespace {

void ExpectSane(const BoardData& board) {
  EXPECT_GE(board.OutlineCount, 0);
  EXPECT_LE(board.OutlineCount, kOutlineCapacity);
  EXPECT_GE(board.NailCount, 0);
  EXPECT_LE(board.NailCount, kNailCapacity);
  EXPECT_GE(board.PinCount, 0);
  EXPECT_LE(board.PinCount, kPinCapacity);
  EXPECT_GE(board.PartLast, -1);
  EXPECT_LT(board.PartLast, kPartCapacity);
}

TEST(Truncation, SectionReadersOnEveryPrefix) {
  const std::string stored = test::Krw(test::kSampleBoard);
  BoardData board;
  ViewState view;
  for (std::size_t n = 0; n <= stored.size(); ++n) {
    const std::string prefix = stored.substr(0, n);
    ReadBoardSectionsFromBytes(prefix, board, view);
    ExpectSane(board);
  }
  // The whole file reads completely.
  EXPECT_EQ(board.OutlineCount, 4);
  EXPECT_EQ(board.NailCount, 3);
  EXPECT_EQ(board.PinCount, 5);
}

TEST(Truncation, PlainPrefixesAndCrLfPrefixes) {
  // The same prefixes unscrambled (a file of another kind) and with CR LF.
  const std::string plain = test::kSampleBoard;
  std::string crlf;
  for (char c : test::Krw(plain)) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  BoardData board;
  ViewState view;
  for (const std::string* text : {&plain, static_cast<const std::string*>(&crlf)}) {
    for (std::size_t n = 0; n <= text->size(); ++n) {
      ReadBoardSectionsFromBytes(std::string_view(*text).substr(0, n), board, view);
      ExpectSane(board);
    }
  }
}

TEST(Truncation, PrimitivesOnEveryPrefix) {
  const std::string stored = test::Krw(test::kSampleBoard);
  OpenFile_CS store;
  ExtractString_CS fields;
  char buffer[256];
  for (std::size_t n = 0; n <= stored.size(); ++n) {
    const std::string_view prefix = std::string_view(stored).substr(0, n);
    store.LoadBytes(prefix);
    for (int i = 0; i <= store.GetCount() + 1; ++i) fields.Split(store.GetLine(i), ' ');
    TextLineReader in(prefix, 254);
    while (in.Next(buffer) > 0) {
    }
  }
  const std::string line = "1 1 10.5e3 -2.25 0x1F GND 0,12,7\n";
  for (std::size_t n = 0; n <= line.size(); ++n) {
    const std::string_view prefix = std::string_view(line).substr(0, n);
    fields.Split(prefix, ' ');
    for (int i = 0; i <= fields.GetCount() + 1; ++i) {
      const std::string_view f = fields.GetField(i);
      ConvertInteger(f);
      ConvertIntegerAfterPrefix(f);
      ConvertDecimal(f);
      ConvertListNumber(f);
      ParseWholeDecimal(f);
    }
  }
}

}  // namespace
}  // namespace kerrow
