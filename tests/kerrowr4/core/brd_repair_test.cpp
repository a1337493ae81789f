// The repair list on a .brd board: the shared resolver reading KerrowR4's
// rows (pins by number, names without regard to ASCII case, through-hole
// pins on their part's side), and an item shown on KerrowR4's marks and view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brd_loader.h"
#include "brd_repair_rows.h"
#include "brd_repair_show.h"
#include "brd_test_util.h"
#include "brd_view.h"
#include "repair_report.h"
#include "repair_resolver.h"

namespace {

using kerrow::repair::BoardIndex;
using kerrow::repair::BoardSide;
using kerrow::repair::ElementKind;
using kerrow::repair::RepairReport;
using kerrowr4::BrdBoard;
using kerrowr4::BrdRepairRows;

BrdBoard SmallBrd() {
  kerrowr4::BrdParseResult parsed = kerrowr4::ParseBrd(r4test::SmallBoard());
  EXPECT_TRUE(parsed.Accepted);
  return parsed.Board;
}

RepairReport Resolved(const BoardIndex& index, const std::string& text) {
  RepairReport report;
  EXPECT_TRUE(kerrow::repair::ParseRepairReport(text, report).Ok());
  kerrow::repair::ResolveReport(index, report);
  return report;
}

struct Named {
  ElementKind Kind;
  std::int32_t Row;
};

TEST(BrdRepairRows, TheResolverFindsPinsPartsNetsAndNailsOfABrdBoard) {
  const BrdBoard board = SmallBrd();
  const BrdRepairRows rows(board);
  const BoardIndex index(rows.Rows());
  struct Case {
    const char* Token;
    std::vector<Named> Expected;
  };
  const Case cases[] = {
      {"U1.3", {{ElementKind::Pin, 2}}},  // by number within the part
      {"u1.3", {{ElementKind::Pin, 2}}},  // lower case, as KerrowR4's searches
      {"R2.2", {{ElementKind::Pin, 4}}},  // the second part's rows start at its FirstPin
      {"r2.02", {{ElementKind::Pin, 4}}},
      {"J3.1", {{ElementKind::Pin, 5}}},
      {"r2", {{ElementKind::Part, 1}}},
      {"J3", {{ElementKind::Part, 2}}},
      {"sig", {{ElementKind::Net, 2}}},  // nets in the order pins name them: GND, VCC, SIG
      {"GND", {{ElementKind::Net, 0}}},
      {"7", {{ElementKind::Nail, 2}}},
      {"#2", {{ElementKind::Nail, 1}}},
      {"U1.4", {}},  // U1 has three pins
      {"U9", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Token);
    std::vector<kerrow::repair::RepairElement> found;
    index.Resolve(c.Token, 0, found);
    ASSERT_EQ(found.size(), c.Expected.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].Kind, c.Expected[k].Kind);
      EXPECT_EQ(found[k].Row, c.Expected[k].Row);
    }
  }
  // Labels as Kerrow's list shows them; a .brd pin's name is its number.
  const auto label = [&](ElementKind kind, std::int32_t row) {
    return kerrow::repair::ElementLabel(rows.Rows(), index, {kind, 0, row});
  };
  EXPECT_EQ(label(ElementKind::Pin, 4), "R2.2");
  EXPECT_EQ(label(ElementKind::Part, 2), "J3");
  EXPECT_EQ(label(ElementKind::Net, 2), "SIG");
  EXPECT_EQ(label(ElementKind::Nail, 2), "7");
}

TEST(BrdRepairRows, ThroughHolePinsLieOnTheirPartsSideAndOrphanPinsHaveNoName) {
  // Pin 0 before the first part's run belongs to no part; J3, made a bottom part, has a
  // through-hole pin.
  BrdBoard board = SmallBrd();
  board.Parts[0].FirstPin = 1;  // U1 now holds rows 1 and 2 only
  board.Parts[2].Side = kerrowr4::kSideBottom;
  const BrdRepairRows rows(board);
  const BoardIndex index(rows.Rows());
  const RepairReport report = Resolved(index, "J3.1\nU1.1\nU1.3\n");
  EXPECT_EQ(kerrow::repair::ItemSide(rows.Rows(), index, report.Items[0]), BoardSide::Bottom);
  ASSERT_EQ(report.Items[1].Elements.size(), 1u);
  EXPECT_EQ(report.Items[1].Elements[0].Row, 1);  // row 1 is U1's first pin now
  EXPECT_TRUE(report.Items[2].Elements.empty());
  EXPECT_EQ(rows.Rows().Pins[0].PartName, "");
}

struct ShownItem : ::testing::Test {
  BrdBoard board = SmallBrd();
  kerrowr4::BrdViewState view;
  BrdRepairRows rows{board};
  BoardIndex index{rows.Rows()};
  static constexpr int kWidth = 400, kHeight = 300;

  void SetUp() override {
    view.Loaded = true;
    view.DefaultSize = 2;
    kerrowr4::ResetViewValues(board, view, kWidth, kHeight);
  }
  bool Show(const std::string& line) {
    report = Resolved(index, line);
    return kerrowr4::ShowBrdRepairItem(board, view, rows.Rows(), index, report.Items[0], kWidth,
                                       kHeight);
  }
  RepairReport report;
};

TEST_F(ShownItem, MarksWhatItNamesAndItsNetsInTheSearchColours) {
  board.Pins[3].Selected = true;  // an earlier search's mark goes
  board.Pins[3].Mark = 3;
  ASSERT_TRUE(Show("U1.1 open, sig short to vcc\n"));
  EXPECT_EQ(view.ViewSide, kerrowr4::kSideTop);
  // U1.1 white; SIG (entry 1) white, VCC (entry 2) red, with their parts.
  EXPECT_TRUE(board.Pins[0].Selected);
  EXPECT_EQ(board.Pins[0].Mark, 1);
  EXPECT_EQ(board.Pins[2].Mark, 1);
  EXPECT_EQ(board.Pins[4].Mark, 1);
  EXPECT_EQ(board.Pins[1].Mark, 2);
  EXPECT_EQ(board.Pins[5].Mark, 2);
  EXPECT_FALSE(board.Pins[3].Selected);
  EXPECT_EQ(board.Pins[3].Mark, 0);
  EXPECT_TRUE(board.Parts[1].Selected);  // R2 holds a SIG pin
  EXPECT_EQ(board.Nails[2].Mark, 1);     // $7 on SIG
  EXPECT_EQ(board.Nails[1].Mark, 2);     // $2 on VCC
  // Every redraw numbers the marked pins through their owners: the index
  // is there, not a walk over the parts per pin.
  EXPECT_EQ(board.PinOwner.size(), board.Pins.size());
}

TEST_F(ShownItem, TurnsToTheItemsSideAndZoomsOntoIt) {
  ASSERT_TRUE(Show("R2 cracked\n"));
  EXPECT_EQ(view.ViewSide, kerrowr4::kSideBottom);
  EXPECT_GT(view.Scale, 0.02f);
  EXPECT_LE(view.Scale, 1.0f);
  EXPECT_GT(view.ZoomLevel, view.DefaultSize);  // zooming out works again
  // The part's centre lies at the paint box's centre (to a pixel or two).
  const kerrowr4::BrdTrig trig = kerrowr4::TrigFor(view.Angle);
  const canvas::Point c =
      kerrowr4::TransformPoint(kerrowr4::PartTransform(view), 550, 500, trig, board, view);
  EXPECT_NEAR(c.X, kWidth / 2, 2);
  EXPECT_NEAR(c.Y, kHeight / 2, 2);
  const kerrowr4::BrdRepairFocus focus =
      kerrowr4::BrdRepairItemFocus(board, view, index, report.Items[0], kWidth, kHeight);
  EXPECT_TRUE(focus.Visible);
  EXPECT_NEAR(focus.X, kWidth / 2, 2);
  EXPECT_GT(focus.Radius, 0);
}

TEST_F(ShownItem, AnItemNotOnTheBoardClearsTheMarksAndKeepsTheView) {
  board.Nails[0].Selected = true;
  const kerrowr4::BrdViewState before = view;
  EXPECT_FALSE(Show("U99.1 open\n"));
  EXPECT_FALSE(board.Nails[0].Selected);
  EXPECT_EQ(view.Scale, before.Scale);
  EXPECT_EQ(view.ViewSide, before.ViewSide);
}

}  // namespace
