// A board file cut off in the middle of its last line opened without a word.
// It still opens as the file rules say, and status panel 2 says that the file
// looks cut off, in the window's language.
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

class CutOffOpenTest : public WindowTest {};

// The demo board with its last pin line cut after the pin's X.
std::string CutDemo() {
  const std::string plain = kDemoBoardPlain;
  return plain.substr(0, plain.rfind("2 B 810") + 7);
}

TEST_F(CutOffOpenTest, TheStatusBarSaysTheFileLooksCutOff) {
  const std::string plain = CutDemo();
  ASSERT_EQ(plain.substr(plain.rfind('\n') + 1), "2 B 810");
  OpenThroughDialog(WriteBoard(dir.filePath("cut.krw"), plain));
  EXPECT_TRUE(S().View.BoardShown);
  EXPECT_EQ(S().Board.PinCount, 7);  // the half line is read, as the rules say
  EXPECT_EQ(Panel(2),
            "The board file looks cut off: its last line, 27, ends after 3 of the 7 fields of a "
            "pin line.");
  EXPECT_TRUE(messages.isEmpty());

  form->ChineseItemClick();
  OpenThroughDialog(dir.filePath("cut.krw"));
  EXPECT_EQ(Panel(2),
            QString::fromUtf8(
                u8"板檔似乎被截斷：最後一行（第 27 行）只有 3 個欄位，腳位資料需要 7 個。"));
}

TEST_F(CutOffOpenTest, AWholeBoardSaysNothing) {
  OpenDemo();
  EXPECT_EQ(Panel(2), "");
}

}  // namespace
}  // namespace kerrow::ui::test
