// The five searches: marks, sides and result lines.
#include <gtest/gtest.h>

#include "brd_core_fixture.h"
#include "brd_writer.h"

using namespace kerrowr4;
using r4test::CoreTest;
using Lines = std::vector<std::string>;

namespace {

// One net of `pins` pins on part U1 (net 1 "BUS"), a nail-less net 2 "NC"
// with one pin of U2, a pin before the first part on net 1, and lower-case
// names that can never be found.
std::string NetBoard(int pins) {
  BrdBoard b;
  b.FileWidth = b.BoardWidth = 1000;
  b.FileHeight = b.BoardHeight = 800;
  b.Outline = {{0, 0}, {1000, 800}};
  b.NetNames = {"", "BUS", "NC", "low"};
  b.Pins.push_back({10, 10, 1, 1, 0, false});  // row 0: no part
  for (int i = 0; i < pins; ++i) b.Pins.push_back({100 + 10 * i, 100, 1, 1, 0, false});
  b.Pins.push_back({500, 500, 2, 2, 0, false});
  b.Parts.push_back({"U1", 90, 90, 400, 110, 1, 1, false});
  b.Parts.push_back({"U2", 490, 490, 510, 510, 1 + pins, 2, false});
  b.Parts.push_back({"lower", 600, 600, 610, 610, 2 + pins, 1, false});
  b.Nails.push_back({3, 1, 0, 100, 100, 2, false});
  SetValidCheck(b);
  return WriteBrd(b);
}

std::string UList(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "U1." + std::to_string(i) + ",";
  return s;
}

}  // namespace

class SearchTest : public CoreTest {
 protected:
  CommandStatus Search(int kind, SearchEntries entries) {
    last = entries;
    CommandStatus status = core.RunSearch(kind, last);
    return status;
  }
  const BrdPin& Pin(int i) { return core.Board().Pins[static_cast<std::size_t>(i)]; }
  const BrdNail& Nail(int i) { return core.Board().Nails[static_cast<std::size_t>(i)]; }
  const BrdPart& Part(int i) { return core.Board().Parts[static_cast<std::size_t>(i)]; }
  SearchEntries last;
};

TEST_F(SearchTest, CaptionsOfTheDialogs) {
  EXPECT_STREQ(SearchCaption(kSearchOpen), "OPEN");
  EXPECT_STREQ(SearchCaption(kSearchShort), "SHORT");
  EXPECT_STREQ(SearchCaption(kSearchComponentPin), "COMPONENT PIN");
  EXPECT_STREQ(SearchCaption(kSearchNetName), "NET NAME");
  EXPECT_STREQ(SearchCaption(kSearchDevice), "Search Device");
}

TEST_F(SearchTest, OpenAndShortMarkNailsAndNets) {
  OpenBoard(r4test::SmallBoard());
  for (int kind : {kSearchOpen, kSearchShort}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(Search(kind, {"2", "1", "99"}).Ok());
    EXPECT_EQ(Memo(), (Lines{"$2 ,Net #2 VCC  %U1.2,J3.1,", "$1 ,Net #1 GND  %U1.1,R2.1,",
                             "Search $99 not found !"}));
    // Entry 1's nail lies on the bottom.
    EXPECT_EQ(core.View().ViewSide, 2);
    EXPECT_TRUE(Nail(1).Selected);
    EXPECT_EQ(Nail(1).Mark, 1);
    EXPECT_EQ(Pin(1).Mark, 1);
    EXPECT_EQ(Pin(5).Mark, 1);
    EXPECT_EQ(Nail(0).Mark, 2);
    EXPECT_EQ(Pin(0).Mark, 2);
    EXPECT_EQ(Pin(3).Mark, 2);
    EXPECT_FALSE(Pin(2).Selected);
    EXPECT_FALSE(Nail(2).Selected);
    EXPECT_TRUE(Part(0).Selected && Part(1).Selected && Part(2).Selected);
    EXPECT_EQ(core.View().MarkColour, 2);
    EXPECT_FALSE(core.View().Found);  // the last entry found nothing
  }
}

TEST_F(SearchTest, TwoNailsWithOneNumberAreBothMarked) {
  const std::string text =
      r4test::WithCheck(1000, 800, 0, 0, 0,
                        "BRDOUT: 0 1000 800\nNETS: 2\n1 A\n2 B\nPINS: 2\n1 1 1 1\n2 2 2 1\n"
                        "PARTS: 1\nU1 0 0 5 5 0 1\nNAILS: 2\n5 1 1 1 2\n5 2 2 2 1\n");
  OpenBoard(text);
  ASSERT_TRUE(Search(kSearchOpen, {"5", "", ""}).Ok());
  EXPECT_TRUE(Nail(0).Selected);
  EXPECT_TRUE(Nail(1).Selected);
  // The later nail decides net and side.
  EXPECT_EQ(Memo(), (Lines{"$5 ,Net #2 B  %U1.2,"}));
  EXPECT_EQ(core.View().ViewSide, 1);
  EXPECT_FALSE(Pin(0).Selected);
}

TEST_F(SearchTest, NonNumericEntryEndsTheCommand) {
  OpenBoard(r4test::SmallBoard());
  ASSERT_TRUE(Search(kSearchOpen, {"7", "", ""}).Ok());
  core.KeyPan(PanDirection::Left);
  const std::int32_t xo = core.View().XOffset;
  const CommandStatus status = Search(kSearchShort, {"1", "abc", "2"});
  EXPECT_EQ(status.Error, "'abc' is not a valid integer value");
  // Entry 1 was handled, entry 3 never; no view reset followed.
  EXPECT_EQ(Memo(), (Lines{"$1 ,Net #1 GND  %U1.1,R2.1,"}));
  EXPECT_FALSE(Nail(1).Selected);
  EXPECT_FALSE(Nail(2).Selected);
  EXPECT_EQ(core.View().XOffset, xo);
}

TEST_F(SearchTest, ComponentPin) {
  OpenBoard(r4test::SmallBoard());
  ASSERT_TRUE(Search(kSearchComponentPin, {"u1.3", "r2.9", "X9.1"}).Ok());
  EXPECT_EQ(last[0], "U1.3");
  EXPECT_EQ(last[1], "R2.9");
  EXPECT_EQ(Memo(), (Lines{"U1.3 ,Net #3 SIG ,$7  %U1.3,R2.2,", "Search pin R2.9 not found !",
                           "Search pin X9.1 not found !"}));
  EXPECT_EQ(Pin(2).Mark, 1);
  EXPECT_EQ(Pin(4).Mark, 1);
  EXPECT_TRUE(Nail(2).Selected);
  EXPECT_EQ(core.View().ViewSide, 1);
}

TEST_F(SearchTest, ThroughHolePinShowsTheOtherSide) {
  OpenBoard(r4test::SmallBoard());
  ASSERT_TRUE(Search(kSearchComponentPin, {"J3.1", "", ""}).Ok());
  EXPECT_EQ(core.View().ViewSide, 2);
  EXPECT_EQ(Memo(), (Lines{"J3.1 ,Net #2 VCC ,$2  %U1.2,J3.1,"}));
  EXPECT_EQ(core.StatusPanel(0), "BOTTOM");
  // Only entry 1 switches the side.
  ASSERT_TRUE(Search(kSearchComponentPin, {"U1.1", "J3.1", ""}).Ok());
  EXPECT_EQ(core.View().ViewSide, 1);
}

TEST_F(SearchTest, PinNumberOutsideThePartIsNotFoundButTheSideSwitches) {
  OpenBoard(r4test::SmallBoard());
  const struct {
    const char* entry;
    std::int32_t side;
  } cases[] = {{"R2.0", 2}, {"R2.3", 2}, {"U1.4", 1}, {"R2.-1", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    core.SwitchSide();
    ASSERT_TRUE(Search(kSearchComponentPin, {c.entry, "", ""}).Ok());
    EXPECT_EQ(Memo(), (Lines{std::string("Search pin ") + c.entry + " not found !"}));
    EXPECT_EQ(core.View().ViewSide, c.side);
  }
}

TEST_F(SearchTest, ComponentPinWithoutDotUsesTheTextAsPinNumber) {
  OpenBoard(r4test::SmallBoard());
  EXPECT_EQ(Search(kSearchComponentPin, {"U1", "", ""}).Error, "'U1' is not a valid integer value");
  EXPECT_EQ(Search(kSearchComponentPin, {"U1.x", "", ""}).Error,
            "'X' is not a valid integer value");  // converted to upper case first
  EXPECT_TRUE(Search(kSearchComponentPin, {"5", "", ""}).Ok());
  EXPECT_EQ(Memo(), (Lines{"Search pin 5 not found !"}));
}

TEST_F(SearchTest, NetName) {
  OpenBoard(r4test::SmallBoard());
  ASSERT_TRUE(Search(kSearchNetName, {"sig", "GND", "nope"}).Ok());
  EXPECT_EQ(last[0], "SIG");
  EXPECT_EQ(last[2], "NOPE");
  // No blank ends this format: one blank before the "%".
  EXPECT_EQ(Memo(), (Lines{"Net #3 SIG ,$7 %U1.3,R2.2,", "Net #1 GND ,$1 %U1.1,R2.1,",
                           "Search Net NOPE not found !"}));
  EXPECT_EQ(Nail(2).Mark, 1);
  EXPECT_EQ(Nail(0).Mark, 2);
  EXPECT_EQ(core.View().ViewSide, 1);
}

TEST_F(SearchTest, NetWithoutNailsReports9999) {
  OpenBoard(NetBoard(3));
  ASSERT_TRUE(Search(kSearchNetName, {"nc", "", ""}).Ok());
  EXPECT_EQ(Memo(), (Lines{"Net #2 NC ,$9999 %U2.1,"}));
}

TEST_F(SearchTest, NamesWithLowerCaseLettersAreFoundWhateverTheCaseTyped) {
  // Searches upper-cased the entry and compared it byte for byte, so a net
  // "Vcc3" or a part "Lx7" was "not found" however it was typed. Both sides
  // are now compared without regard to ASCII case; the memo names the item
  // as the file writes it, the edit shows the entry upper-cased.
  BrdBoard b;
  b.FileWidth = b.BoardWidth = 1000;
  b.FileHeight = b.BoardHeight = 800;
  b.Outline = {{0, 0}, {1000, 800}};
  b.NetNames = {"", "Vcc3", "GND"};
  b.Pins.push_back({100, 100, 1, 1, 0, false});
  b.Pins.push_back({200, 100, 2, 1, 0, false});
  b.Pins.push_back({300, 300, 1, 2, 0, false});
  b.Parts.push_back({"Lx7", 90, 90, 210, 110, 0, 1, false});
  b.Parts.push_back({"U2", 290, 290, 310, 310, 2, 2, false});
  b.Nails.push_back({5, 1, 0, 100, 100, 1, false});
  SetValidCheck(b);
  OpenBoard(WriteBrd(b));

  ASSERT_TRUE(Search(kSearchNetName, {"vcc3", "gnd", "Vcc4"}).Ok());
  EXPECT_EQ(last[0], "VCC3");
  EXPECT_EQ(Memo(), (Lines{"Net #1 Vcc3 ,$5 %Lx7.1,U2.1,", "Net #2 GND ,$9999 %Lx7.2,",
                           "Search Net VCC4 not found !"}));
  EXPECT_EQ(Pin(0).Mark, 1);

  ASSERT_TRUE(Search(kSearchComponentPin, {"lx7.1", "LX7.2", "u2.1"}).Ok());
  EXPECT_EQ(last[0], "LX7.1");
  EXPECT_EQ(Memo(), (Lines{"Lx7.1 ,Net #1 Vcc3 ,$5  %Lx7.1,U2.1,",
                           "Lx7.2 ,Net #2 GND ,$9999  %Lx7.2,",
                           "U2.1 ,Net #1 Vcc3 ,$5  %Lx7.1,U2.1,"}));

  ASSERT_TRUE(Search(kSearchDevice, {"lX7", "lx8", ""}).Ok());
  EXPECT_EQ(Memo(), (Lines{"Device Lx7 .", "Search device LX8 not found !"}));
  EXPECT_TRUE(Part(0).Selected);
}

TEST_F(SearchTest, NamesBeyondAsciiAreFoundByTheTextTheyShow) {
  // Typed entries went in as Latin-1 ("Search Net ?? not found !"), and a
  // result line mixed UTF-8 and Latin-1 bytes. Net 電源 and part 電1 are
  // UTF-8 here, net RéF and part Ré one Latin-1 byte each; entries arrive
  // as UTF-8, result lines are UTF-8 throughout.
  const std::string power = "\xE9\x9B\xBB\xE6\xBA\x90";
  BrdBoard b;
  b.FileWidth = b.BoardWidth = 1000;
  b.FileHeight = b.BoardHeight = 800;
  b.Outline = {{0, 0}, {1000, 800}};
  b.NetNames = {"", power,
                "R\xE9"
                "F"};
  b.Pins.push_back({100, 100, 1, 1, 0, false});
  b.Pins.push_back({200, 100, 2, 2, 0, false});
  b.Parts.push_back(
      {"\xE9\x9B\xBB"
       "1",
       90, 90, 110, 110, 0, 1, false});
  b.Parts.push_back({"R\xE9", 190, 90, 210, 110, 1, 2, false});
  b.Nails.push_back({3, 1, 0, 100, 100, 1, false});
  SetValidCheck(b);
  OpenBoard(WriteBrd(b));
  const std::string powerUtf8 = power;
  const std::string latinUtf8 = "R\xC3\xA9";
  ASSERT_TRUE(Search(kSearchNetName, {power, latinUtf8 + "f", "\xC3\xA9"}).Ok());
  EXPECT_EQ(Memo(), (Lines{"Net #1 " + power +
                               " ,$3 %\xE9\x9B\xBB"
                               "1.1,",
                           "Net #2 " + latinUtf8 + "F ,$9999 %" + latinUtf8 + ".1,",
                           "Search Net \xC3\xA9 not found !"}));
  EXPECT_EQ(Nail(0).Mark, 1);
  ASSERT_TRUE(Search(kSearchComponentPin, {"\xE9\x9B\xBB"
                                           "1.1",
                                           "r\xC3\xA9.1", ""})
                  .Ok());
  EXPECT_EQ(Memo(),
            (Lines{"\xE9\x9B\xBB"
                   "1.1 ,Net #1 " +
                       power +
                       " ,$3  %\xE9\x9B\xBB"
                       "1.1,",
                   latinUtf8 + ".1 ,Net #2 " + latinUtf8 + "F ,$9999  %" + latinUtf8 + ".1,"}));
  ASSERT_TRUE(Search(kSearchDevice, {"r\xC3\xA9", "", ""}).Ok());
  EXPECT_EQ(Memo(), (Lines{"Device " + latinUtf8 + " ."}));
  EXPECT_TRUE(Part(1).Selected);
  // Command-line keys are bytes: one that is no UTF-8 reads as Latin-1.
  ASSERT_TRUE(Search(kSearchDevice, {"R\xE9", "", ""}).Ok());
  EXPECT_EQ(Memo(), (Lines{"Device " + latinUtf8 + " ."}));
  // The stored bytes never change.
  EXPECT_EQ(core.Board().NetNames[2],
            "R\xE9"
            "F");
}

TEST_F(SearchTest, NamesBeyondAsciiAreFoundWhateverTheCaseTyped) {
  // Only a-z were compared without regard to case: "\u00F6lf3" did not find
  // "\u00D6lf3", nor "\u03C9net" "\u03A9NET", although the README says any
  // case. Names are compared by their Unicode case folding; ASCII as before.
  const std::string olf = "\xC3\x96lf3";    // Ölf3 in UTF-8
  const std::string omega = "\xCE\xA9NET";  // ΩNET
  const std::string latin = "R\xC9";        // RÉ as one Latin-1 byte
  BrdBoard b;
  b.FileWidth = b.BoardWidth = 1000;
  b.FileHeight = b.BoardHeight = 800;
  b.Outline = {{0, 0}, {1000, 800}};
  b.NetNames = {"", omega, "GND"};
  b.Pins.push_back({100, 100, 1, 1, 0, false});
  b.Pins.push_back({200, 100, 2, 2, 0, false});
  b.Parts.push_back({olf, 90, 90, 110, 110, 0, 1, false});
  b.Parts.push_back({latin, 190, 90, 210, 110, 1, 2, false});
  b.Nails.push_back({3, 1, 0, 100, 100, 1, false});
  SetValidCheck(b);
  OpenBoard(WriteBrd(b));
  const struct {
    int Kind;
    std::string Typed;
    int Part;  // the part selected, or the net's pin marked; -1 none
  } cases[] = {
      {kSearchDevice, "\xC3\xB6lf3", 0},  // ölf3
      {kSearchDevice, "\xC3\xB6LF3", 0},  // öLF3
      {kSearchDevice, "r\xC3\xA9", 1},    // ré finds the Latin-1 RÉ
      {kSearchDevice, "\xC3\xB6lf4", -1},  {kSearchNetName, "\xCF\x89net", 0},  // ωnet
      {kSearchNetName, "\xCF\x89NEX", -1}, {kSearchComponentPin, "\xC3\xB6lf3.1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    core.ClearAllSelected();
    ASSERT_TRUE(Search(c.Kind, {c.Typed, "", ""}).Ok());
    if (c.Kind == kSearchDevice) {
      EXPECT_EQ(Part(0).Selected, c.Part == 0);
      EXPECT_EQ(Part(1).Selected, c.Part == 1);
    } else {
      EXPECT_EQ(Pin(0).Selected, c.Part == 0);
    }
  }
}

TEST_F(SearchTest, NetListStopsAfterTwentyOneEntries) {
  const struct {
    int pins;
    std::string list;
  } cases[] = {
      {20, UList(1, 20)}, {21, UList(1, 21) + "........"}, {25, UList(1, 21) + "........"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pins);
    core.Close();
    OpenBoard(NetBoard(c.pins));
    ASSERT_TRUE(Search(kSearchNetName, {"BUS", "", ""}).Ok());
    EXPECT_EQ(Memo(), (Lines{"Net #1 BUS ,$3 %" + c.list}));
    // Every pin of the net is marked, also the one of no part (not listed).
    for (int i = 0; i <= c.pins; ++i) EXPECT_EQ(Pin(i).Mark, 1) << i;
    EXPECT_FALSE(Pin(c.pins + 1).Selected);
  }
}

TEST_F(SearchTest, Device) {
  OpenBoard(r4test::SmallBoard());
  core.ToggleAllPartNames();
  ASSERT_TRUE(Search(kSearchOpen, {"7", "", ""}).Ok());
  ASSERT_TRUE(Search(kSearchDevice, {"u1", "zz", "r2"}).Ok());
  EXPECT_EQ(last[0], "U1");
  EXPECT_EQ(Memo(), (Lines{"Device U1 .", "Search device ZZ not found !", "Device R2 ."}));
  EXPECT_FALSE(core.View().ShowAllPartNames);
  EXPECT_TRUE(Part(0).Selected);
  EXPECT_TRUE(Part(1).Selected);
  EXPECT_FALSE(Part(2).Selected);
  // The earlier marks are gone; devices mark no pins or nails.
  EXPECT_FALSE(Nail(2).Selected);
  EXPECT_FALSE(Pin(2).Selected);
  EXPECT_EQ(core.View().ViewSide, 2);  // the last device found decides
}

TEST_F(SearchTest, EmptyDialogClearsMarksAndMemoAndResetsTheView) {
  OpenBoard(r4test::SmallBoard());
  ASSERT_TRUE(Search(kSearchOpen, {"7", "", ""}).Ok());
  core.KeyPan(PanDirection::Right);
  core.MouseMove(10, 10);
  core.ZoomIn();
  pointer.Moves.clear();
  ASSERT_TRUE(Search(kSearchNetName, {"", "", ""}).Ok());
  EXPECT_TRUE(Memo().empty());
  for (const BrdPin& p : core.Board().Pins) EXPECT_FALSE(p.Selected);
  EXPECT_EQ(core.View().ZoomLevel, core.View().DefaultSize);
  EXPECT_EQ(core.View().Scale, 0.1f);
  ASSERT_EQ(pointer.Moves.size(), 1u);
  EXPECT_EQ(pointer.Moves[0].X, 400);
  EXPECT_EQ(pointer.Moves[0].Y, 300);
}

TEST_F(SearchTest, NothingWithoutABoard) {
  SearchEntries entries{"1", "", ""};
  EXPECT_TRUE(core.RunSearch(kSearchOpen, entries).Ok());
  EXPECT_TRUE(Memo().empty());
  EXPECT_FALSE(core.BeginSearch(kSearchNetName));
  EXPECT_EQ(core.View().SearchKind, kSearchNetName);
}

TEST_F(SearchTest, ClearAllSelected) {
  OpenBoard(r4test::SmallBoard());
  core.ToggleAllNailNumbers();
  ASSERT_TRUE(Search(kSearchNetName, {"GND", "VCC", ""}).Ok());
  core.ClearAllSelected();
  EXPECT_EQ(Memo(), (Lines{"Clear all selected."}));
  EXPECT_FALSE(core.View().ShowAllNailNumbers);
  for (const BrdPin& p : core.Board().Pins) EXPECT_TRUE(!p.Selected && p.Mark == 0);
  for (const BrdNail& n : core.Board().Nails) EXPECT_TRUE(!n.Selected && n.Mark == 0);
  for (const BrdPart& p : core.Board().Parts) EXPECT_FALSE(p.Selected);
}
