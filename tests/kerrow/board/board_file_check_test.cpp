#include "board_file_check.h"

#include <gtest/gtest.h>

#include <string>

#include "board_fixtures.h"
#include "board_json.h"
#include "sample_board.h"
#include "section_readers.h"

namespace kerrow {
namespace {

using test::Krw;

TEST(ClassifyBoardFile, TellsBoardFilesFromOthers) {
  EXPECT_EQ(ClassifyBoardFile(Krw(test::kSampleBoard)), BoardFileKind::Krw);
  EXPECT_EQ(ClassifyBoardFile(test::kSampleBoard), BoardFileKind::Plain);
  EXPECT_EQ(ClassifyBoardFile(""), BoardFileKind::Empty);
  EXPECT_EQ(ClassifyBoardFile("\x7f"
                              "ELF\x02\x01\x01"),
            BoardFileKind::Other);
}

// The opening's check stops at the first header it meets, line by line; the
// decoding one reads the whole text. Both must tell the same files apart,
// wherever the header stands and whatever comes before it.
TEST(ClassifyBoardFile, TheLineByLineCheckAgreesWithTheWholeText) {
  const std::string late = std::string(300, '\n') + "junk line\r\n" + test::kSampleBoard;
  const std::string cases[] = {Krw(test::kSampleBoard), Krw(late), late, "no header\n",
                               Krw("no header\nnor here")};
  for (const std::string& bytes : cases) {
    std::string decoded;
    EXPECT_EQ(ClassifyBoardFile(bytes), ClassifyBoardFile(bytes, &decoded)) << bytes.substr(0, 40);
  }
  EXPECT_EQ(ClassifyBoardFile(Krw(late)), BoardFileKind::Krw);
}

TEST(CheckBoardFile, SampleBoardHasNoBreaches) {
  EXPECT_TRUE(CheckBoardFile(Krw(test::kSampleBoard), "s.krw").empty());
}

TEST(CheckBoardFile, NailLineAtTheEndOfAFileWithoutPins) {
  const auto breaches =
      CheckBoardFile(Krw("<<format.asc>>\n<<nails.asc>>\n$1 0 0 a b (T) #1 N\n"), "n.krw");
  ASSERT_EQ(breaches.size(), 2u);
  EXPECT_EQ(breaches[0], "n.krw: no <<pins.asc>> header: the board has no parts or pins");
  EXPECT_EQ(breaches[1],
            "n.krw:3: a nail line at the end of a file without <<pins.asc>>; the nails reader "
            "never reads the last line");
}

TEST(CheckBoardFile, LoneCarriageReturnAndZeroBytes) {
  std::string stored = Krw("<<format.asc>>\nabc\n<<nails.asc>>\n<<pins.asc>>\n");
  stored[stored.find('\n') + 2] = '\r';
  const auto breaches = CheckBoardFile(stored, "c.krw");
  ASSERT_EQ(breaches.size(), 1u);
  EXPECT_EQ(breaches[0],
            "c.krw:2: column 2: a carriage return inside the line; the nails reader cuts the line "
            "there");
  stored[stored.find('\n') + 2] = '\0';
  EXPECT_NE(CheckBoardFile(stored, "c.krw")[0].find("a zero byte"), std::string::npos);
  // A stored byte that descrambles to zero (159 + k on line k).
  stored[stored.find('\n') + 2] = static_cast<char>(161);
  EXPECT_NE(CheckBoardFile(stored, "c.krw")[0].find("descrambles to a zero byte"),
            std::string::npos);
}

// Every prefix of a good file through the check, the classifier and the
// dump's JSON: none may crash.
TEST(Truncation, CheckAndJsonOnEveryPrefix) {
  const std::string stored = Krw(test::kSampleBoard);
  BoardData board;
  ViewState view;
  for (std::size_t n = 0; n <= stored.size(); ++n) {
    const std::string_view prefix = std::string_view(stored).substr(0, n);
    ClassifyBoardFile(prefix);
    CheckBoardFile(prefix, "p.krw");
    ReadBoardSectionsFromBytes(prefix, board, view);
    const std::string json = BoardJson(board);
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
  }
}

}  // namespace
}  // namespace kerrow
