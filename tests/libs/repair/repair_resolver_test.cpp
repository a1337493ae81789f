// How report tokens resolve on a board: the order pin, part, net, nail with
// the first match winning, ASCII-only case folding, pins by number or by
// pin name, every matching row once; and where an item lies for zooming.
#include "repair_resolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repair_board.h"

namespace kerrow::repair {
namespace {

using test::AddNail;
using test::AddPart;

std::unique_ptr<BoardData> ResolverBoard() {
  auto b = test::EmptyBoard();
  AddPart(*b, "U1", "(T)",
          {{1, "1", "GND", 10, 10}, {2, "A15", "VCC", 12, 10}, {3, "2", "N1", 14, 11}});
  AddPart(*b, "u1", "(B)", {{1, "1", "gnd", 50, 50}});                           // pins 3; part 1
  AddPart(*b, "R12", "(B)", {{1, "1", "N1", 30, 20}, {2, "2", "GND", 32, 20}});  // pins 4, 5
  AddPart(*b, "X", "(T)", {{1, "1", "N2", 40, 40}});                             // pin 6
  AddPart(*b, "X.1", "(T)", {{1, "1", "N2", 42, 40}, {5, "5", "N2", 44, 40}});   // pins 7, 8
  AddPart(*b, "Y.2", "(B)", {{1, "1", "N3", 60, 60}});                           // pin 9
  AddPart(*b, "C5", "(T)", {{1, "1", "C5", 70, 70}});  // pin 10: net named like a part
  AddPart(*b, "TP1", "(B)", {});                       // part 7, no pins
  AddPart(*b,
          "\xDC"
          "1",
          "(T)", {{1, "1", "N4", 80, 80}});  // Latin-1 name, pin 11
  AddPart(*b,
          "\xC3\x9C"
          "2",
          "(T)", {{1, "1", "7", 82, 80}});  // UTF-8 name, net "7", pin 12
  AddNail(*b, 12, "(B)", "GND", 11, 11);
  AddNail(*b, 7, "(T)", "N1", 15, 15);
  AddNail(*b, 12, "(T)", "N3", 61, 61);
  AddNail(*b, 30, "(B)", "ONLYNAIL", 90, 5);
  return b;
}

std::string Describe(const BoardIndex& index, const RepairElement& e) {
  switch (e.Kind) {
    case ElementKind::Pin:
      return "pin:" + std::to_string(e.Row);
    case ElementKind::Part:
      return "part:" + std::to_string(e.Row);
    case ElementKind::Net:
      return "net:" + index.Nets()[e.Row].Name;
    case ElementKind::Nail:
      return "nail:" + std::to_string(e.Row);
  }
  return "?";
}

struct TokenCase {
  const char* token;
  std::vector<std::string> expected;  // empty: stays as context
  const char* why;
};

TEST(RepairResolver, OrderAndCaseRules) {
  const auto board = ResolverBoard();
  const BoardIndex index(*board);
  const TokenCase cases[] = {
      {"U1.2", {"pin:1", "pin:2"}, "pin 2 by number and the pin named 2, in table order"},
      {"u1.1", {"pin:0", "pin:3"}, "parts U1 and u1 both match without regard to case"},
      {"U1.a15", {"pin:1"}, "a pin by its pin name, case folded"},
      {"U1.9", {}, "the part has no such pin; no part, net or nail is called U1.9"},
      {"U1", {"part:0", "part:1"}, "every part row of that name"},
      {"r12", {"part:2"}, "a part"},
      {"X.1", {"pin:6"}, "a pin of X comes before the part named X.1"},
      {"X.1.5", {"pin:8"}, "split at the last dot"},
      {"y.2", {"part:5"}, "no part Y: the whole token names a part"},
      {"C5", {"part:6"}, "a part comes before a net of the same name"},
      {"n1", {"net:N1"}, "a net"},
      {"GND", {"net:GND", "net:gnd"}, "nets differing only in case are both named"},
      {"onlynail", {"net:ONLYNAIL"}, "a net only nails carry"},
      {"7", {"net:7"}, "a net comes before a nail of the same number"},
      {"#7", {"nail:1"}, "a nail by number with #"},
      {"12", {"nail:0", "nail:2"}, "every nail row of that number"},
      {"0012", {"nail:0", "nail:2"}, "leading zeros"},
      {"4294967308", {}, "12 plus 2^32 is no nail"},
      {"U1.4294967298", {}, "2 plus 2^32 is no pin number"},
      {"TP1", {"part:7"}, "a part without pins"},
      {"\xDC"
       "1",
       {"part:8"},
       "bytes beyond ASCII compare as themselves"},
      {"\xFC"
       "1",
       {},
       "only ASCII letters are folded (Latin-1 \xFC is no \xDC)"},
      {"\xC3\x9C"
       "2",
       {"part:9"},
       "UTF-8 names match the same bytes"},
      {"\xC3\xBC"
       "2",
       {},
       "UTF-8 lower case is not folded"},
      {"U1.", {}, "no pin after the dot"},
      {".1", {}, "no part before the dot"},
      {"#", {}, "no number"},
      {"##12", {}, "one # only"},
      {"-12", {}, "no sign"},
      {"12.3k", {}, "context"},
      {"OPEN", {}, "context"},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(std::string(c.token) + ": " + c.why);
    std::vector<RepairElement> out;
    const bool matched = index.Resolve(c.token, 3, out);
    EXPECT_EQ(matched, !c.expected.empty());
    std::vector<std::string> got;
    for (const RepairElement& e : out) {
      got.push_back(Describe(index, e));
      EXPECT_EQ(e.Token, 3);
    }
    EXPECT_EQ(got, c.expected);
  }
}

// "SHORT U1.A15 to U9.2" showed only U1.A15: U9.2, which names nothing on
// the board, was dropped without a word.
TEST(RepairResolver, NamesThatMatchNothingAreMissing) {
  const auto board = ResolverBoard();
  const BoardIndex index(*board);
  const struct {
    const char* line;
    std::vector<std::string> found;
    std::vector<std::string> missing;
  } cases[] = {
      {"SHORT U1.A15 to U9.2", {"pin:1"}, {"U9.2"}},
      {"OPEN R12 R55", {"part:2"}, {"R55"}},
      {"TP104 #99 #x x9 9x open 12.", {}, {"TP104", "#99", "x9"}},
      {"R12/R13 short", {"part:2"}, {"R13"}},
      {"12/7", {"nail:0", "nail:2", "net:7"}, {}},
      // Pieces naming what an earlier piece named add nothing twice.
      {"12/12", {"nail:0", "nail:2"}, {}},
      {"R12/r12/R13", {"part:2"}, {"R13"}},
      {"R98/R99", {}, {"R98", "R99"}},
      {"/SHEET/N9", {}, {"N9"}},
      {"Z1.9/Z2.9", {}, {"Z1.9", "Z2.9"}},
      // "R12 value low 12.3k" marked 12.3k as a missing name: values with a
      // unit or multiplier letter are context.
      {"R12 value low 12.3k", {"part:2"}, {}},
      {"R12 3.3V 4u7 100nF 2.2uF 0R1 4k7 10.5ohm", {"part:2"}, {}},
      {"R12 1.2 12.3x 4.7u7", {"part:2"}, {"1.2", "12.3x", "4.7u7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    RepairReport report;
    ASSERT_TRUE(ParseRepairReport(c.line, report).Ok());
    ResolveReport(index, report);
    const RepairItem& item = report.Items.at(0);
    std::vector<std::string> found, missing;
    for (const RepairElement& e : item.Elements) found.push_back(Describe(index, e));
    for (const TokenSpan& span : item.Missing) missing.emplace_back(item.Span(span));
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(missing, c.missing);
    EXPECT_EQ(item.PartlyFound(), !c.found.empty() && !c.missing.empty());
  }
}

TEST(RepairResolver, AWholeTokenWithSlashesMatchesBeforeItsPieces) {
  auto board = ResolverBoard();
  AddPart(*board, "Q1", "(T)", {{1, "1", "/SHEET/N1", 5, 5}});
  const BoardIndex index(*board);
  RepairReport report;
  ASSERT_TRUE(ParseRepairReport("/sheet/n1", report).Ok());
  ResolveReport(index, report);
  const RepairItem& item = report.Items.at(0);
  ASSERT_EQ(item.Elements.size(), 1u);
  EXPECT_EQ(Describe(index, item.Elements[0]), "net:/SHEET/N1");
  EXPECT_TRUE(item.Missing.empty());
}

TEST(RepairResolver, NetsCountPinsAndNailsOnBothSides) {
  const auto board = ResolverBoard();
  const BoardIndex index(*board);
  for (const NetInfo& net : index.Nets()) {
    if (net.Name == "GND") {
      EXPECT_EQ(net.Pins, 2);
      EXPECT_EQ(net.Nails, 1);
      EXPECT_EQ(net.FirstSide, BoardSide::Top);
    }
    if (net.Name == "ONLYNAIL") {
      EXPECT_EQ(net.Pins, 0);
      EXPECT_EQ(net.Nails, 1);
      EXPECT_EQ(net.FirstSide, BoardSide::Bottom);
    }
  }
}

TEST(RepairResolver, ItemsKeepTokenOrderAndTheirContext) {
  const auto board = ResolverBoard();
  const BoardIndex index(*board);
  RepairReport report;
  ASSERT_TRUE(ParseRepairReport("SHORT #7 r12; value low\nnothing here at all\n", report).Ok());
  ResolveReport(index, report);
  ASSERT_EQ(report.Items.size(), 2u);
  const RepairItem& first = report.Items[0];
  ASSERT_EQ(first.Elements.size(), 2u);
  EXPECT_EQ(first.Elements[0].Kind, ElementKind::Nail);
  EXPECT_EQ(first.Elements[0].Token, 1);
  EXPECT_EQ(first.Elements[1].Kind, ElementKind::Part);
  EXPECT_EQ(first.Elements[1].Token, 2);
  EXPECT_EQ(first.Unresolved, (std::vector<std::int32_t>{0, 3, 4}));
  EXPECT_FALSE(first.NotOnBoard());
  EXPECT_TRUE(report.Items[1].NotOnBoard());
  EXPECT_EQ(report.Items[1].Unresolved.size(), 4u);
}

TEST(RepairResolver, WhereAnItemLies) {
  const auto board = ResolverBoard();
  const BoardIndex index(*board);
  RepairReport report;
  ASSERT_TRUE(ParseRepairReport("R12 U1.A15\nN2\nTP1\nbogus\n", report).Ok());
  ResolveReport(index, report);
  // The first element's side decides; each side's box holds what lies there.
  const RepairItem& mixed = report.Items[0];
  EXPECT_EQ(ItemSide(*board, index, mixed), BoardSide::Bottom);
  const BoardBox bottom = ItemBox(*board, index, mixed, BoardSide::Bottom);
  EXPECT_EQ(bottom.MinX, 30);
  EXPECT_EQ(bottom.MaxX, 32);
  // A pin brings its whole part.
  const BoardBox top = ItemBox(*board, index, mixed, BoardSide::Top);
  EXPECT_EQ(top.MinX, 10);
  EXPECT_EQ(top.MaxX, 14);
  EXPECT_EQ(top.MinY, 10);
  EXPECT_EQ(top.MaxY, 11);
  // A net: all its pins on that side.
  const BoardBox net = ItemBox(*board, index, report.Items[1], BoardSide::Top);
  EXPECT_EQ(net.MinX, 40);
  EXPECT_EQ(net.MaxX, 44);
  EXPECT_TRUE(ItemBox(*board, index, report.Items[1], BoardSide::Bottom).Empty());
  // A part without pins has a side but nothing to zoom to.
  EXPECT_EQ(ItemSide(*board, index, report.Items[2]), BoardSide::Bottom);
  EXPECT_TRUE(ItemBox(*board, index, report.Items[2], BoardSide::Bottom).Empty());
  EXPECT_EQ(ItemSide(*board, index, report.Items[3]), BoardSide::None);
}

TEST(RepairResolver, LabelsNameWhatWasFound) {
  const auto board = ResolverBoard();
  const BoardIndex index(*board);
  RepairReport report;
  ASSERT_TRUE(ParseRepairReport("u1.a15 U1.1 r12 n1 #7", report).Ok());
  ResolveReport(index, report);
  std::vector<std::string> labels;
  for (const RepairElement& e : report.Items[0].Elements) {
    labels.push_back(ElementLabel(*board, index, e));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"U1.2 (A15)", "U1.1", "u1.1", "R12", "N1", "7"}));
}

TEST(RepairResolver, EmptyBoardMatchesNothing) {
  const auto board = test::EmptyBoard();
  const BoardIndex index(*board);
  std::vector<RepairElement> out;
  for (const char* token : {"U1", "U1.1", "GND", "12", "#12", ""}) {
    EXPECT_FALSE(index.Resolve(token, 0, out)) << token;
  }
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace kerrow::repair
