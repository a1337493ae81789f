// Boards from CAD data as KerrowR4 shows them: every pin on its part and
// inside the outline on both views, the top view as the CAD top view, and
// a pin search for REF.N landing on the pin the CAD data names N.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "board_data.h"
#include "brd_loader.h"
#include "brd_search.h"
#include "brd_view.h"
#include "brd_writer.h"
#include "cad_brd.h"
#include "cad_test_support.h"

namespace kerrow::cad::test {
namespace {

using kerrowr4::BrdBoard;
using kerrowr4::BrdViewState;

std::int64_t Mils(double mm) {
  return std::llround(mm / 0.0254);
}

// The .brd text as KerrowR4 reads it back.
BrdBoard Loaded(const CadBoard& board, std::vector<std::string>* warnings = nullptr) {
  const kerrowr4::BrdParseResult read =
      kerrowr4::ParseBrd(kerrowr4::WriteBrd(krwtool::BrdFromCad(board, warnings)));
  EXPECT_TRUE(read.Accepted);
  return read.Board;
}

BrdViewState ViewAtScaleOne(std::int32_t side) {
  BrdViewState view;
  view.Loaded = true;
  view.Scale = 1.0f;
  view.ViewSide = side;
  return view;
}

struct Box {
  std::int64_t X1, Y1, X2, Y2;
  bool Holds(canvas::Point p) const { return p.X >= X1 && p.X <= X2 && p.Y >= Y1 && p.Y <= Y2; }
};

Box BoxOf(canvas::Point a, canvas::Point b) {
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Where the CAD data puts a point on each view at scale 1, worked out
// from the CAD coordinates alone: the top view as the CAD top view (Y up),
// the bottom view turned over about the horizontal axis.
struct CadView {
  std::int64_t MinX = 0, MinY = 0, Axis = 0;
  explicit CadView(const CadBoard& board) {
    std::int64_t maxY = 0;
    MinX = MinY = std::numeric_limits<std::int64_t>::max();
    maxY = std::numeric_limits<std::int64_t>::min();
    for (const CadPoint& p : board.Outline) {
      MinX = std::min(MinX, Mils(p.X));
      MinY = std::min(MinY, Mils(p.Y));
      maxY = std::max(maxY, Mils(p.Y));
    }
    Axis = 2 * ((maxY - MinY) / 2);
  }
  canvas::Point On(std::int32_t side, double x, double y) const {
    const std::int64_t b = Mils(y) - MinY;
    return {static_cast<int>(Mils(x) - MinX), static_cast<int>(side == kerrowr4::kSideTop ? Axis - b : b)};
  }
};

class FixtureOnBrd : public ::testing::TestWithParam<const char*> {};

TEST_P(FixtureOnBrd, PinsLieOnTheirPartsAndSearchesFindTheNamedPin) {
  const CadBoard board = MustRead(Fixture(GetParam()));
  ASSERT_FALSE(board.Parts.empty());
  ASSERT_FALSE(board.Outline.empty());
  BrdBoard brd = Loaded(board);
  const CadView cad(board);
  const kerrowr4::BrdTrig trig = kerrowr4::TrigFor(0.0f);

  for (const std::int32_t side : {kerrowr4::kSideTop, kerrowr4::kSideBottom}) {
    SCOPED_TRACE(side == kerrowr4::kSideTop ? "top view" : "bottom view");
    const BrdViewState view = ViewAtScaleOne(side);
    Box outline{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const kerrowr4::BrdOutlinePoint& p : brd.Outline) {
      const canvas::Point at =
          kerrowr4::TransformPoint(kerrowr4::OutlineTransform(view), p.X, p.Y, trig, brd, view);
      outline = {std::min<std::int64_t>(outline.X1, at.X), std::min<std::int64_t>(outline.Y1, at.Y),
                 std::max<std::int64_t>(outline.X2, at.X), std::max<std::int64_t>(outline.Y2, at.Y)};
    }
    for (int k = 0; k < brd.PartCount(); ++k) {
      const kerrowr4::BrdPart& part = brd.Parts[static_cast<std::size_t>(k)];
      const std::int64_t end =
          k + 1 < brd.PartCount() ? brd.Parts[static_cast<std::size_t>(k) + 1].FirstPin : brd.PinCount();
      const kerrowr4::BrdTransform partTransform = kerrowr4::PartTransform(view);
      const Box frame = BoxOf(
          kerrowr4::TransformPoint(partTransform, part.X1, part.Y1, trig, brd, view),
          kerrowr4::TransformPoint(partTransform, part.X2, part.Y2, trig, brd, view));
      for (std::int64_t row = part.FirstPin; row < end; ++row) {
        const kerrowr4::BrdPin& pin = brd.Pins[static_cast<std::size_t>(row)];
        if (pin.Side != side && pin.Side != kerrowr4::kSideBoth) continue;
        const canvas::Point at = kerrowr4::TransformPoint(kerrowr4::PinTransform(view, pin.Side),
                                                          pin.X, pin.Y, trig, brd, view);
        EXPECT_TRUE(outline.Holds(at)) << part.Name << " pin " << row - part.FirstPin + 1;
        if (part.Side == side) {
          EXPECT_TRUE(frame.Holds(at)) << part.Name << " pin " << row - part.FirstPin + 1 << " at "
                                       << at.X << "," << at.Y << " outside " << frame.X1 << ","
                                       << frame.Y1 << " " << frame.X2 << "," << frame.Y2;
        }
      }
    }
  }

  // REF.N finds the pin the CAD data names N, where the CAD data has it.
  std::set<std::string> searched;
  std::size_t checked = 0;
  for (const CadPart& part : board.Parts) {
    std::string upper = kerrowr4::UpperCase(part.Name);
    if (part.Pins.empty() || part.Name.find('.') != std::string::npos ||
        !searched.insert(upper).second)
      continue;
    std::vector<std::int32_t> numbers = PinNumbers(part);
    // A part whose numbers leave too many gaps to fill is written in number
    // order: there REF.N is the N-th pin (and a warning says so).
    const std::int64_t largest = *std::max_element(numbers.begin(), numbers.end());
    if (largest - static_cast<std::int64_t>(numbers.size()) > krwtool::kMaxFillersPerPart) {
      std::vector<std::int32_t> sorted = numbers;
      std::sort(sorted.begin(), sorted.end());
      for (std::int32_t& n : numbers)
        n = static_cast<std::int32_t>(std::lower_bound(sorted.begin(), sorted.end(), n) - sorted.begin()) + 1;
    }
    for (std::size_t k = 0; k < part.Pins.size(); ++k) {
      const CadPin& pin = part.Pins[k];
      const std::string query = part.Name + "." + std::to_string(numbers[k]);
      SCOPED_TRACE(query + " (named " + pin.Name + ")");
      kerrowr4::ClearMarks(brd);
      BrdViewState view = ViewAtScaleOne(kerrowr4::kSideTop);
      kerrowr4::MemoLines memo;
      std::string text = query;
      kerrowr4::SearchComponentPinEntry(brd, view, 1, text, memo);
      ASSERT_TRUE(view.Found);
      // The search marks the pin's whole net; the pin itself is the marked
      // one the viewer labels REF.N.
      const kerrowr4::BrdPin* marked = nullptr;
      for (int row = 0; row < brd.PinCount() && !marked; ++row) {
        const kerrowr4::BrdPin& p = brd.Pins[static_cast<std::size_t>(row)];
        const kerrowr4::PinOwnerResult owner = kerrowr4::PartOfPin(brd, row);
        if (p.Selected && owner.Found() && owner.PinNumber == numbers[k] &&
            kerrowr4::UpperCase(brd.Parts[static_cast<std::size_t>(owner.Part)].Name) == upper)
          marked = &p;
      }
      ASSERT_NE(marked, nullptr);
      // Drilled pins are drawn as the bottom view draws them, on both views.
      const std::int32_t frame = pin.ThroughHole || !part.Top ? kerrowr4::kSideBottom : kerrowr4::kSideTop;
      const canvas::Point want = cad.On(frame, pin.X, pin.Y);
      EXPECT_EQ(marked->X, want.X);
      EXPECT_EQ(marked->Y, want.Y);
      EXPECT_EQ(kerrowr4::NetName(brd, marked->Net), board.IsNet(pin.Net) ? board.NetName(pin.Net) : "");
      ++checked;
    }
  }
  EXPECT_GT(checked, 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryExporter, FixtureOnBrd,
                         ::testing::Values("ecc83-pp.cad", "ecc83-pp.d356", "eagle-dmx.ipc",
                                           "allegro-d356.ipc", "altium-d356.ipc", "easyeda-pro.cad",
                                           "kicad-pads.cad", "kicad-stackchan.ipc"));

// The top view shows the nails and the outline as the CAD top view does:
// an edge tab drawn at the CAD bottom stays at the bottom of the top view.
TEST(CadOnBrd, TopViewIsTheCadTopView) {
  const CadBoard board = MustRead(Fixture("kicad-pads.cad"));
  BrdBoard brd = Loaded(board);
  const CadView cad(board);
  const kerrowr4::BrdTrig trig = kerrowr4::TrigFor(0.0f);
  for (const std::int32_t side : {kerrowr4::kSideTop, kerrowr4::kSideBottom}) {
    const BrdViewState view = ViewAtScaleOne(side);
    for (std::size_t i = 0; i < board.Outline.size(); ++i) {
      const kerrowr4::BrdOutlinePoint& p = brd.Outline[i];
      const canvas::Point at =
          kerrowr4::TransformPoint(kerrowr4::OutlineTransform(view), p.X, p.Y, trig, brd, view);
      const canvas::Point want = cad.On(side, board.Outline[i].X, board.Outline[i].Y);
      EXPECT_EQ(at.X, want.X);
      EXPECT_EQ(at.Y, want.Y) << "outline point " << i;
    }
  }
}

// Wrong before: a .brd pin's number is its row in the part, and the rows
// followed the file, so R29.1 of an Allegro file (pin 2 written first)
// marked pin 2; KiCad's "none" pads took numbers real pins have.
TEST(PinNumbers, WholeNumbersKeepTheirsOthersFollowTheLargest) {
  struct Case {
    std::vector<std::string> Names;
    std::vector<std::int32_t> Numbers;
  };
  const Case cases[] = {
      {{"2", "1"}, {2, 1}},
      {{"1", "2", "none", "none_0", "0_0"}, {1, 2, 3, 4, 5}},
      {{"none", "3", "1"}, {4, 3, 1}},
      {{"0", "1"}, {2, 1}},
      {{"2", "2", "1"}, {2, 3, 1}},
      {{"A1", "B1", "A2"}, {1, 2, 3}},
      {{"MP", "1", "MP"}, {2, 1, 3}},
      {{"007", "2"}, {7, 2}},
      {{"999999999", "x"}, {999999999, 1000000000}},
      {{"99999999999", "1"}, {2, 1}},
  };
  for (const Case& c : cases) {
    CadPart part;
    for (const std::string& name : c.Names) part.Pins.push_back({name, kNoNetId, 0, 0, false});
    EXPECT_EQ(PinNumbers(part), c.Numbers) << ::testing::PrintToString(c.Names);
  }
}

// Wrong before: U12 of a KiCad board had two pins numbered 1 in Kerrow.
TEST(PinNumbers, KerrowNumbersNoPinTwice) {
  const CadBoard board = MustRead(Fixture("kicad-pads.cad"));
  auto data = std::make_unique<BoardData>();
  auto view = std::make_unique<ViewState>();
  FillBoardData(board, *data, *view);
  std::map<std::string, std::set<std::int32_t>> seen;
  for (int i = 0; i < data->PinCount; ++i) {
    const PinRecord& pin = data->Pins[static_cast<std::size_t>(i)];
    EXPECT_TRUE(seen[pin.PartName].insert(pin.PinNumber).second)
        << pin.PartName << "." << pin.PinNumber << " twice";
  }
  std::string text, problem;
  ASSERT_TRUE(WriteKrwText(board, text, problem)) << problem;
  EXPECT_NE(text.find("\n5 none_0 "), std::string::npos) << text;
}

TEST(CadOnBrd, GapsAreFilledInsideThePartOnNoNet) {
  CadBoard board;
  board.Format = "IPC-D-356";
  CadPart u;
  u.Name = "U1";
  u.Pins = {{"4", board.NetId("A"), 10, 10, false}, {"1", board.NetId("B"), 10, 0, false},
            {"6", board.NetId("C"), 0, 10, false}};
  CadPart wide;
  wide.Name = "J9";
  wide.Top = false;
  wide.Pins = {{"1", board.NetId("A"), 20, 0, false}, {"100", board.NetId("B"), 30, 0, false}};
  board.Parts = {u, wide};
  board.Outline = {{-5, -5}, {40, -5}, {40, 20}, {-5, 20}, {-5, -5}};
  std::vector<std::string> warnings;
  const BrdBoard brd = Loaded(board, &warnings);
  ASSERT_EQ(brd.PartCount(), 2);
  EXPECT_EQ(brd.Parts[1].FirstPin, 6);  // U1 holds rows for 1..6
  const kerrowr4::BrdPart& p = brd.Parts[0];
  for (const int filler : {1, 2, 4}) {
    const kerrowr4::BrdPin& pin = brd.Pins[static_cast<std::size_t>(filler)];
    EXPECT_EQ(pin.Net, 0);
    EXPECT_EQ(pin.Side, kerrowr4::kSideTop);
    EXPECT_TRUE(pin.X >= p.X1 && pin.X <= p.X2 && pin.Y >= p.Y1 && pin.Y <= p.Y2);
    for (const int real : {0, 3, 5}) {
      const kerrowr4::BrdPin& other = brd.Pins[static_cast<std::size_t>(real)];
      EXPECT_FALSE(other.X == pin.X && other.Y == pin.Y);
    }
  }
  EXPECT_EQ(kerrowr4::NetName(brd, brd.Pins[3].Net), "A");
  EXPECT_EQ(kerrowr4::NetName(brd, brd.Pins[5].Net), "C");
  // 98 gaps: J9 is written in number order, without fillers, and named.
  EXPECT_EQ(brd.PinCount(), 8);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("J9"), std::string::npos);
}

// Wrong before: a pin 83 km away made the writer's int arithmetic overflow.
TEST(CadOnBrd, FarCoordinatesStayWithinTheFile) {
  CadBoard board;
  CadPart part;
  part.Name = "R1";
  part.Pins = {{"1", kNoNetId, -8.3e7, 0, false}, {"2", kNoNetId, 8.3e7, 1e300, false}};
  board.Parts = {part};
  board.Outline = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
  const BrdBoard brd = Loaded(board);
  ASSERT_EQ(brd.PinCount(), 2);
  EXPECT_LE(brd.Pins[0].X, 0);
  EXPECT_GE(brd.Pins[1].X, 0);
}

}  // namespace
}  // namespace kerrow::cad::test
