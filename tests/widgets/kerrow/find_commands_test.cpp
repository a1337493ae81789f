// The four find commands through the window: guards, input boxes,
// key rules, map switch, side, fit and status panel 2.
#include <QAction>
#include <QToolButton>

#include "find_keys.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

class FindCommandsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    OpenDemo();
  }
};

TEST(FindGuardsTest, WithoutSectionsTheFindsShowTheirMessages) {
  TGraphicForm form;
  QStringList messages;
  int inputs = 0;
  form.Seams().Message = [&](const QString& t) { messages << t; };
  form.Seams().InputBox = [&](const QString&, const QString&, const QString&,
                              const QStringList&) -> std::optional<QString> {
    ++inputs;
    return std::nullopt;
  };
  form.FindNailByNailNumberItemClick();
  form.FindNailByNetNameItemClick();
  form.FindComponentPartItemClick();
  form.FindComponentPinItemClick();
  EXPECT_EQ(messages, (QStringList{"No Nails Data !!", "No Nails Data !!", "No Pins Data !!",
                                   "No Pins Data !!"}));
  EXPECT_EQ(inputs, 0);
}

TEST_F(FindCommandsTest, NailNumberFindMarksTheNailTurnsToItsSideAndFits) {
  form->IncreaseTBClick();
  inputAnswers.push_back(QString("5abc"));
  form->FindNailByNailNumberItemClick();
  EXPECT_EQ(inputTitles, QStringList{"Find Nail (By Nail Number)"});
  EXPECT_EQ(inputPrompts, QStringList{"Input Nail Number"});
  EXPECT_EQ(S().Search.NailSearchNumber, 5);
  EXPECT_TRUE(form->ShowNailMapItem->isChecked());
  EXPECT_FALSE(form->ShowPinMapItem->isChecked());
  EXPECT_FALSE(S().View.Top_fg);  // nail 5 is on the bottom
  EXPECT_TRUE(form->BottomTB->isChecked());
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.0f);
  EXPECT_EQ(Panel(0), "Bottom View (Nail Map)");
  EXPECT_EQ(Panel(2), "5 , SIG");
  EXPECT_TRUE(S().Board.Nails[2].Selected);
}

TEST_F(FindCommandsTest, NailNumberFindFailures) {
  struct Case {
    std::optional<QString> typed;
    const char* why;
  };
  const Case cases[] = {
      {std::nullopt, "cancel"}, {QString("abc"), "no digits"}, {QString("0"), "zero"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    inputAnswers.push_back(c.typed);
    form->FindNailByNailNumberItemClick();
    EXPECT_TRUE(form->ShowPinMapItem->isChecked());
    EXPECT_EQ(S().View.MapLive_i, 2);
  }
}

TEST_F(FindCommandsTest, NetNameFindUpperCasesTrimsAndMarksTheNetsNails) {
  inputAnswers.push_back(QString("  gnd "));
  form->FindNailByNetNameItemClick();
  EXPECT_EQ(inputTitles.last(), "Find Nail (By Net Name)");
  EXPECT_EQ(inputPrompts.last(), "Input Net Name");
  EXPECT_EQ(S().Search.NailSearchNumber, 12);
  EXPECT_TRUE(S().Search.NailNetSearchText.empty());  // one drawing only
  EXPECT_TRUE(S().Board.Nails[0].Selected);
  EXPECT_TRUE(S().Board.Nails[3].Selected);  // nail 9, GND too
  EXPECT_EQ(Panel(0), "Top View (Nail Map)");
}

TEST_F(FindCommandsTest, NetNameFindCancelledLeavesTheTextEmpty) {
  S().Search.NailNetSearchText = "OLD";
  inputAnswers.push_back(std::nullopt);
  form->FindNailByNetNameItemClick();
  EXPECT_TRUE(S().Search.NailNetSearchText.empty());
  EXPECT_EQ(S().View.MapLive_i, 2);
}

TEST_F(FindCommandsTest, PartFindFramesThePartAndNamesItInPanel2) {
  inputAnswers.push_back(QString("r1-a"));
  form->FindComponentPartItemClick();
  EXPECT_EQ(inputTitles.last(), "Find Component Part");
  EXPECT_EQ(inputPrompts.last(), "Input Component Part Name");
  EXPECT_FALSE(S().Search.PinSearchMode);
  EXPECT_EQ(S().Search.FoundPartList, ";1;");
  EXPECT_FALSE(S().View.Top_fg);
  EXPECT_EQ(Panel(2), "R1");
  EXPECT_EQ(S().View.MapLive_i, 3);
  EXPECT_TRUE(form->ShowPinMapItem->isChecked());
}

TEST_F(FindCommandsTest, PartFindOfAnUnknownPartSaysNotFind) {
  inputAnswers.push_back(QString("X9"));
  form->FindComponentPartItemClick();
  EXPECT_EQ(Panel(2), "Not Find");
}

TEST_F(FindCommandsTest, PinFindMarksThePinAndShowsTheKeptText) {
  inputAnswers.push_back(QString("u1.2"));
  form->FindComponentPinItemClick();
  EXPECT_EQ(inputTitles.last(), "Find Component Pin");
  EXPECT_EQ(inputPrompts.last(), "Input ComponentName And PinNumber (ex: U1.10)");
  EXPECT_TRUE(S().Search.PinSearchMode);
  EXPECT_EQ(S().Search.PinSearchNumber, 2);
  EXPECT_TRUE(S().Board.Pins[1].Selected);
  EXPECT_EQ(Panel(2), "U1.2");
  EXPECT_TRUE(S().View.Top_fg);
}

TEST_F(FindCommandsTest, PinFindWithoutSuchAPinFramesThePart) {
  inputAnswers.push_back(QString("U1.10"));
  form->FindComponentPinItemClick();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(S().Board.Pins[static_cast<size_t>(i)].Selected);
  EXPECT_EQ(S().Search.FoundPartList, ";0;");
  EXPECT_EQ(Panel(2), "U1.10");
}

TEST_F(FindCommandsTest, PinFindWithoutADotDoesNothing) {
  inputAnswers.push_back(QString("U1"));
  form->FindComponentPinItemClick();
  EXPECT_FALSE(S().Search.PinSearchMode);
  EXPECT_EQ(S().View.MapLive_i, 2);
}

TEST_F(FindCommandsTest, TwoFindsKeepBothMarksUntilClearSelect) {
  inputAnswers.push_back(QString("U1.1"));
  form->FindComponentPinItemClick();
  inputAnswers.push_back(QString("C1.2"));
  form->FindComponentPinItemClick();
  EXPECT_TRUE(S().Board.Pins[0].Selected);
  EXPECT_TRUE(S().Board.Pins[6].Selected);
  form->ClearSelectItemClick();
  EXPECT_FALSE(S().Board.Pins[0].Selected);
  EXPECT_FALSE(S().Board.Pins[6].Selected);
  EXPECT_TRUE(S().Search.PinSearchMode);
}

TEST_F(FindCommandsTest, TheInputBoxesOfferTheBoardsNames) {
  QStringList offered;
  form->Seams().InputBox = [&](const QString&, const QString&, const QString&,
                               const QStringList& completions) -> std::optional<QString> {
    offered = completions;
    return std::nullopt;
  };
  form->FindComponentPartItemClick();
  EXPECT_EQ(offered, (QStringList{"C1", "R1", "U1"}));
  form->FindComponentPinItemClick();
  EXPECT_TRUE(offered.contains("U1.3"));
  EXPECT_TRUE(offered.contains("U1.C"));
  EXPECT_EQ(offered.size(), 17);  // 3 parts, 7 pins by number and by name
  form->FindNailByNetNameItemClick();
  EXPECT_EQ(offered, (QStringList{"GND", "SIG", "TP", "VCC"}));
}

TEST_F(FindCommandsTest, NamesBeyondAsciiAreOfferedAndFoundAsTheyRead) {
  // Typed keys went in as Latin-1: a net named 電源 in a UTF-8 board could
  // not be found. Part 電1 and net 電源 are UTF-8 here, part Ré one Latin-1
  // byte.
  const char kBoard[] =
      "names\n<<format.asc>>\nX Y Radius\n0 0 0\n400 300 0\n<<nails.asc>>\nNail X Y\n"
      "$3 100 100 0 0 (T) #1 \xE9\x9B\xBB\xE6\xBA\x90\n"
      "$4 300 200 0 0 (B) #2 R\xE9"
      "F\nend\n<<pins.asc>>\n"
      "Part \xE9\x9B\xBB"
      "1 (T)\n1 A 100 100 0 \xE9\x9B\xBB\xE6\xBA\x90 3,\n2 B 120 110 0 X 0,\n"
      "Part R\xE9 (B)\n1 A 300 200 0 R\xE9"
      "F 4,\n2 B 320 210 0 Y 0,\n";
  OpenThroughDialog(WriteBoard(dir.filePath("names.krw"), kBoard));
  QStringList offered;
  form->Seams().InputBox = [&](const QString&, const QString&, const QString&,
                               const QStringList& completions) -> std::optional<QString> {
    offered = completions;
    return inputAnswers.empty() ? std::nullopt : inputAnswers.front();
  };
  const QString power = QString::fromUtf8("電源");
  const QString part = QString::fromUtf8("電1");
  const QString latin = QString::fromLatin1("R\xE9");

  inputAnswers = {power};
  form->FindNailByNetNameItemClick();
  EXPECT_EQ(offered, (QStringList{latin + "F", power}));
  EXPECT_EQ(Panel(2), "3 , " + power);
  EXPECT_TRUE(S().Board.Nails[0].Selected);

  inputAnswers = {QString::fromLatin1("r\xE9")};
  form->FindComponentPartItemClick();
  EXPECT_EQ(offered, (QStringList{latin, part}));
  EXPECT_EQ(Panel(2), latin);
  EXPECT_FALSE(S().View.Top_fg);

  inputAnswers = {part + ".1"};
  form->FindComponentPinItemClick();
  EXPECT_TRUE(offered.contains(part + ".1"));
  EXPECT_EQ(Panel(2), part + ".1");
  EXPECT_TRUE(S().View.Top_fg);
  EXPECT_TRUE(S().Board.Pins[0].Selected);

  // The stored bytes never change.
  EXPECT_EQ(S().Board.Parts[1].Name, "R\xE9");
  EXPECT_EQ(S().Board.Nails[1].NetName,
            "R\xE9"
            "F");
}

TEST(FindKeysTest, KeyRules) {
  EXPECT_EQ(LeadingNumber("  -12abc"), -12);
  EXPECT_EQ(LeadingNumber("+7"), 7);
  EXPECT_EQ(LeadingNumber("abc"), 0);
  EXPECT_EQ(LeadingNumber("99999999999"), 2147483647);
  EXPECT_EQ(WholeNumberOrZero(" 10 "), 10);
  EXPECT_EQ(WholeNumberOrZero("x"), 0);
  EXPECT_EQ(WholeNumberOrZero("1x"), 0);
  for (const char* typed : {"U1-A", "U1_A", "U1/A", "U1\\A", "U1:A", "U1.A", "u1"})
    EXPECT_EQ(CutPartKey(PartKey(typed)), "U1") << typed;
  EXPECT_EQ(PartKey("ABCDEFGHIJKLMNOPQ"), "ABCDEFGHIJKLMN");
  PinKey k = SplitPinKey("u1.x");
  EXPECT_TRUE(k.Valid);
  EXPECT_EQ(k.PartName, "U1");
  EXPECT_EQ(k.PinNumber, 0);
  k = SplitPinKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ.1");
  EXPECT_FALSE(k.Valid);  // the dot lies beyond the 20 kept characters
  k = SplitPinKey("ABCDEFGHIJKLMNOPQRST.1");
  EXPECT_FALSE(k.Valid);
  k = SplitPinKey("ABCDEFGHIJKLMNOPQRS.1");
  EXPECT_TRUE(k.Valid);
  EXPECT_EQ(k.PartName.size(), 19u);
  EXPECT_EQ(k.PinNumber, 0);  // "." then nothing: the kept text ends there
}

// The nail number typed: atol's rules (C white space only, one sign), held
// at the 32-bit ends rather than wrapped.
TEST(FindKeysTest, LeadingNumberReadsLikeAtolHeldTo32Bits) {
  const struct {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"\t\n\v\f\r 42", 42},
      {"\x01"
       "42",
       0},  // a control character is not C white space
      {"- 5", 0},
      {"+-5", 0},
      {"0007x", 7},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", -2147483647 - 1},
      {"-99999999999999999999999999", -2147483647 - 1},
      {"99999999999999999999999999", 2147483647},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.expected) << c.text;
}

// The pin number: the whole trimmed text must be the number.
TEST(FindKeysTest, WholeNumberOrZeroTakesOnlyAWholeNumber) {
  const struct {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"\x01\t-2147483648 \x1f", -2147483647 - 1},
      {"2147483648", 0},
      {"+", 0},
      {"", 0},
      {"   ", 0},
      {"- 1", 0},
      {"1 2", 0},
      {"+12", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeNumberOrZero(c.text), c.expected) << c.text;
}

TEST(FindKeysTest, UpperCasingAndTrimmingLeaveLettersBeyondAsciiAlone) {
  // Typed text goes in as UTF-8; it went in as Latin-1, which turned every
  // character beyond it into '?'.
  EXPECT_EQ(AsciiUpperBytes(QString::fromLatin1("\xe9tz\xff")), "\xC3\xA9TZ\xC3\xBF");
  EXPECT_EQ(AsciiUpperBytes(QString::fromUtf8("u電1")),
            "U\xE9\x9B\xBB"
            "1");
  EXPECT_EQ(TrimBlanks("\x01 a b\t\x1f"), "a b");
  EXPECT_EQ(TrimBlanks("\xa0"
                       "a"),
            "\xa0"
            "a");  // blanks are bytes up to the space only
}

}  // namespace
TEST(FindKeysTest, LengthLimitsCountBytesAndNeverSplitACharacter) {
  // 電 and 源 take three bytes each: 14 bytes hold four of them.
  const QString power = QString::fromUtf8("電源電源電源");
  EXPECT_EQ(PartKey(power), power.left(4).toUtf8().toStdString());
  EXPECT_EQ(PartKey(QString::fromUtf8("AB電源")), "AB\xE9\x9B\xBB\xE6\xBA\x90");
  // The stored key keeps 19 bytes: six characters, not six and a third.
  EXPECT_EQ(CutPartKey(power.toUtf8().toStdString() + "\xE9\x9B\xBB"),
            power.toUtf8().toStdString());
  // The pin key keeps 20 bytes: "電源電源電源." is 19, so ".1" loses its 1.
  PinKey k = SplitPinKey(power + ".12");
  ASSERT_TRUE(k.Valid);
  EXPECT_EQ(k.PartName, power.toUtf8().toStdString());
  EXPECT_EQ(k.PinNumber, 1);
  EXPECT_EQ(k.KeptUpper, power + ".1");
  k = SplitPinKey(QString::fromUtf8("電源.10"));
  EXPECT_EQ(k.PartName, "\xE9\x9B\xBB\xE6\xBA\x90");
  EXPECT_EQ(k.PinNumber, 10);
  EXPECT_EQ(k.KeptUpper, QString::fromUtf8("電源.10"));
}

}  // namespace kerrow::ui::test
