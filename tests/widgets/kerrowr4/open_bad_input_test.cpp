// Bad files opened in the real KerrowR4 window: the memo says what went
// wrong, no board is drawn, File > Open stays enabled and the next good
// board opens as usual. The core's table of cases is in
// tests/kerrowr4/core/brd_bad_input_test.cpp; these are the few the window adds.
#include <QDir>

#include "ui_fixture.h"

using namespace kerrowr4_ui_test;

namespace {

TEST_F(R4UiTest, RefusedFilesAreToldInTheMemoAndLeaveOpenEnabled) {
  QDir().mkpath(QString::fromStdString(Path("folder.brd")));
  const std::string wrong =
      Write("wrong.brd", "5" + SmallBoard().substr(SmallBoard().find('\n')));
  const std::string cut = Write("cut.brd", SmallBoard().substr(0, SmallBoard().find("1000 800")));
  struct Case {
    std::string path;
    QString told;
  };
  const Case cases[] = {
      {Path("missing.brd"), "Can not open board file !!"},
      {Path("folder.brd"), "Can not open board file !!"},
      {wrong, QString::fromStdString("Specified file " + wrong + " is not a Kerrow Brd File.")},
      {cut, QString::fromStdString("Specified file " + cut + " is not a Kerrow Brd File.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    OpenThroughSeam(c.path);
    EXPECT_FALSE(form->Core().Loaded());
    ASSERT_FALSE(MemoLines().isEmpty());
    EXPECT_EQ(MemoLines().back(), c.told);
    EXPECT_TRUE(form->Open1->isEnabled());
    EXPECT_FALSE(form->Close1->isEnabled());
    EXPECT_FALSE(form->Open2->isEnabled());  // the searches need a board
  }
  OpenSmallBoard();
  EXPECT_TRUE(form->Core().Loaded());
  EXPECT_EQ(MemoLines().back(), "OK.");
  EXPECT_FALSE(form->Open1->isEnabled());
}

TEST_F(R4UiTest, ABoardWithHugeCountsAndNamesOpensAndSearches) {
  // Counts of 2 000 000 000 with a few records, a part name and a net name
  // of 5000 characters: the board opens, and a net search lists the pins.
  const std::string longNet(5000, 'N');
  const std::string longPart(5000, 'P');
  // Each huge count is followed by a word that is no number, which ends the
  // section's records; NETS: comes last, as a name takes any word.
  const std::string body = "BRDOUT: 4 1000 800\n0 0\n1000 0\n1000 800\n0 800\n"
                           "PINS: 2000000000\n100 100 1 1\n200 100 1 1\n"
                           "PARTS: 1\n" + longPart + " 80 80 220 120 0 1\n"
                           "NAILS: 2000000000\n1 100 100 1 1\n"
                           "NETS: 2000000000\n1 " + longNet + "\n";
  const std::string path = Write("huge.brd", WithCheck(1000, 800, 4, 0, 0, body));
  Write("huge.con", "10");
  OpenThroughSeam(path);
  ASSERT_TRUE(form->Core().Loaded());
  // The counts promise more than the file holds: the memo says so after "OK.".
  EXPECT_TRUE(MemoLines().contains("OK."));
  EXPECT_EQ(MemoLines().back(),
            "File ends early in section NETS: 2000000000 records promised, 1 held.");
  EXPECT_EQ(Board().PinCount(), 2);
  kerrowr4::SearchEntries entries = {"1", "", ""};
  EXPECT_TRUE(form->Core().RunSearch(kerrowr4::kSearchOpen, entries).Ok());
  ASSERT_EQ(form->Core().MemoLines().size(), 1u);
  EXPECT_NE(form->Core().MemoLines()[0].find(longPart + ".1," + longPart + ".2,"), std::string::npos);
  EXPECT_TRUE(Board().Pins[0].Selected && Board().Pins[1].Selected);
}

}  // namespace
