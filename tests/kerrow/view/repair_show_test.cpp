// Showing a repair item on the board state alone: what it marks, the map
// and side it turns to, and where the locator then points.
#include <gtest/gtest.h>

#include "repair_show.h"
#include "test_board.h"

namespace kerrow {
namespace {

using test::AddNail;
using test::AddPart;
using test::Scene;

// U1 (T) on GND and VCC, R9 (B), nail 12 (T, GND) and nail 7 (B, SIG).
void ShowBoard(KerrowState& s) {
  AddPart(s, "U1", "(T)", {{20, 20, 1, 12, "GND"}, {30, 20, 2, 0, "VCC"}});
  AddPart(s, "R9", "(B)", {{60, 60, 1}, {70, 60, 2}});
  AddNail(s, 12, "(T)", 40, 80, "GND");
  AddNail(s, 7, "(B)", 80, 30, "SIG");
  s.Board.MinPinSpacing = 2;
}

repair::RepairItem Resolved(const repair::BoardIndex& index, const char* line) {
  repair::RepairReport report;
  EXPECT_TRUE(repair::ParseRepairReport(line, report).Ok());
  repair::ResolveReport(index, report);
  return report.Items.at(0);
}

TEST(RepairShow, ItemTurnsToItsMapAndSideAndIsMarked) {
  struct Case {
    const char* line;
    int map;    // MapLive_i after the drawing
    bool top;   // side shown
    FocusKind focus;
  };
  const Case cases[] = {
      {"OPEN U1.2", 3, true, FocusKind::Pin},
      {"R9 value low", 3, false, FocusKind::Part},
      {"#7 no contact", 4, false, FocusKind::Nail},
      {"SHORT U1.1 12", 6, true, FocusKind::Pin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Scene sc;
    KerrowState& s = sc.S();
    ShowBoard(s);
    s.View.MapLive_i = 3;
    const repair::BoardIndex index(s.Board);
    const repair::RepairItem item = Resolved(index, c.line);
    ASSERT_TRUE(PrepareRepairItem(s, index, item));
    sc.Draw();
    EXPECT_EQ(s.View.MapLive_i, c.map);
    EXPECT_EQ(s.View.Top_fg, c.top);
    EXPECT_EQ(s.Checks.TopTBDown, c.top);
    EXPECT_TRUE(s.Search.Repair.Shown);
    EXPECT_GE(s.View.Rate_f, 1.0f);
    EXPECT_EQ(RepairItemFocus(s, item).Kind, c.focus);
  }
}

TEST(RepairShow, NetsTakeFindNetEntriesAndTheirPinsAndNails) {
  Scene sc;
  KerrowState& s = sc.S();
  ShowBoard(s);
  const repair::BoardIndex index(s.Board);
  const repair::RepairItem item = Resolved(index, "SHORT GND VCC");
  const RepairMarkedKinds kinds = MarkRepairItem(s, index, item);
  EXPECT_TRUE(kinds.Pins);
  EXPECT_TRUE(kinds.Nails);
  ASSERT_EQ(RepairItemNets(item).size(), 2u);
  const RepairMarks& m = s.Search.Repair;
  ASSERT_EQ(m.NetPins.size(), 2u);
  EXPECT_EQ(m.NetPins[0].PinIndex, 0);  // U1.1 on GND, entry 0
  EXPECT_EQ(m.NetPins[0].Entry, 0);
  EXPECT_EQ(m.NetPins[1].PinIndex, 1);  // U1.2 on VCC, entry 1
  EXPECT_EQ(m.NetPins[1].Entry, 1);
  ASSERT_EQ(m.NetNails.size(), 1u);
  EXPECT_TRUE(s.Board.Nails[0].Selected);
}

TEST(RepairShow, AnItemNotOnTheBoardOnlyClearsEarlierMarks) {
  Scene sc;
  KerrowState& s = sc.S();
  ShowBoard(s);
  const repair::BoardIndex index(s.Board);
  ASSERT_TRUE(PrepareRepairItem(s, index, Resolved(index, "OPEN U1.2")));
  const float rate = s.View.Rate_f;
  EXPECT_FALSE(PrepareRepairItem(s, index, Resolved(index, "R99 missing")));
  EXPECT_FALSE(s.Search.Repair.Shown);
  EXPECT_TRUE(s.Search.Repair.Pins.empty());
  EXPECT_FALSE(s.Board.Pins[1].Selected);
  EXPECT_EQ(s.View.Rate_f, rate);
}

}  // namespace
}  // namespace kerrow
