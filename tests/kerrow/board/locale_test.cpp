// Board files write "." as the decimal point on every system. Under a locale
// with a decimal comma the C library's atof would read "100.5" as 100; the
// readers must not.
#include <gtest/gtest.h>

#include <cstdlib>

#include "board_fixtures.h"
#include "comma_locale.h"
#include "field_conversions.h"
#include "sample_board.h"
#include "section_readers.h"

namespace kerrow {
namespace {

TEST(CommaLocale, ReadersStillReadDecimalPoints) {
  const std::string stored = test::Krw(test::kSampleBoard);
  KERROW_REQUIRE_COMMA_LOCALE(locale);
  // The guard really changed what the C library does.
  ASSERT_EQ(std::atof("100.5"), 100.0);

  BoardData board;
  ViewState view;
  ReadBoardSectionsFromBytes(stored, board, view);
  ASSERT_EQ(board.OutlineCount, 4);
  EXPECT_EQ(board.Outline[1].X, 100.5f);
  EXPECT_EQ(board.Outline[2].Y, 80.25f);
  ASSERT_EQ(board.NailCount, 3);
  EXPECT_EQ(board.Nails[1].X, 20.5f);
  EXPECT_EQ(board.Nails[2].Y, 40.75f);
  ASSERT_EQ(board.PinCount, 5);
  EXPECT_EQ(board.MinPinSpacing, 1.0f);
}

TEST(CommaLocale, ConversionsIgnoreTheLocale) {
  KERROW_REQUIRE_COMMA_LOCALE(locale);
  EXPECT_EQ(ConvertDecimal("1.5"), 1.5f);
  EXPECT_EQ(ConvertDecimal("1,5"), 1.0f);
  EXPECT_EQ(ParseWholeDecimal("2.25").value(), 2.25);
  EXPECT_FALSE(ParseWholeDecimal("2,25"));
}

}  // namespace
}  // namespace kerrow
