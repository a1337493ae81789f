// The failure map over the drawn board: counted items in their step's
// colour on the shown side only, a legend of the steps, and a colour scale
// that reads on black and, after the paper mapping, on white.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "colour_vision.h"
#include "failure_map.h"
#include "canvas/picture_export.h"
#include "test_board.h"

namespace kerrow {
namespace {

namespace colors = platform::colors;
using test::AddNail;
using test::AddPart;
using test::Scene;

TEST(FailureScale, StepsSpreadTheCounts) {
  struct Case {
    std::int32_t max;
    std::vector<std::int32_t> starts;
  };
  const Case cases[] = {
      {0, {}},
      {1, {1}},
      {3, {1, 2, 3}},
      {5, {1, 2, 3, 4, 5}},
      {6, {1, 2, 3, 4, 5}},
      {100, {1, 3, 6, 16, 40}},
      {100000, {1, 10, 100, 1000, 10000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    const FailureScale scale(c.max);
    ASSERT_EQ(scale.Steps(), static_cast<int>(c.starts.size()));
    for (int k = 0; k < scale.Steps(); ++k) EXPECT_EQ(scale.Start(k), c.starts[static_cast<std::size_t>(k)]);
    if (c.max == 0) continue;
    EXPECT_EQ(scale.End(scale.Steps() - 1), c.max);
    // Every count from 1 to max falls in the step whose range holds it.
    for (std::int32_t n = 1; n <= std::min(c.max, 2000); ++n) {
      const int k = scale.StepOf(n);
      EXPECT_LE(scale.Start(k), n);
      EXPECT_GE(scale.End(k), n);
    }
    EXPECT_EQ(scale.StepOf(c.max), scale.Steps() - 1);
  }
}

TEST(FailureScale, ColoursReadOnBlackAndOnPaper) {
  std::set<platform::WinColor> screen, paper;
  for (int k = 0; k < kFailureSteps; ++k) {
    SCOPED_TRACE(k);
    const platform::WinColor c = FailureStepColor(k);
    // Contrast against black from the contrast against white: both come
    // from the same relative luminance.
    const double luminance = 1.05 / canvas::ContrastAgainstWhite(c) - 0.05;
    EXPECT_GE((luminance + 0.05) / 0.05, 3.0);
    const platform::WinColor p = canvas::PaperColor(c, colors::Black);
    EXPECT_GE(canvas::ContrastAgainstWhite(p), 3.0);
    screen.insert(c);
    paper.insert(p);
  }
  EXPECT_EQ(screen.size(), static_cast<std::size_t>(kFailureSteps));
  EXPECT_EQ(paper.size(), static_cast<std::size_t>(kFailureSteps));
}

// The old scale's yellow and orange steps, and its green and yellow, came
// out near-identical olive for a deuteranope. Neighbouring steps now stay
// at least 10 apart in every vision.
TEST(FailureScale, NeighbouringStepsDifferInEveryVision) {
  for (const colour::Vision vision : colour::kVisions) {
    SCOPED_TRACE(colour::VisionName(vision));
    for (int k = 0; k + 1 < kFailureSteps; ++k) {
      SCOPED_TRACE(k);
      const colour::Lab a =
          colour::ToLab(colour::Simulate(colour::FromWinColor(FailureStepColor(k)), vision));
      const colour::Lab b =
          colour::ToLab(colour::Simulate(colour::FromWinColor(FailureStepColor(k + 1)), vision));
      EXPECT_GE(colour::DeltaE2000(a, b), 10.0);
    }
  }
}

// U1 (T) with pins at 20/20 and 30/20 (window 35/35 and 45/35), R9 (B),
// nail 12 (T) at 40/80 (window 55/95).
void FailureBoard(KerrowState& s) {
  AddPart(s, "U1", "(T)", {{20, 20, 1, 0, "A"}, {30, 20, 2, 0, "B"}});
  AddPart(s, "R9", "(B)", {{60, 60, 1, 0, "A"}});
  AddNail(s, 12, "(T)", 40, 80, "A");
  s.Board.MinPinSpacing = 2;
}

TEST(FailureMap, CountedItemsOfTheShownSideInTheirStepColour) {
  struct Case {
    const char* what;
    int map;
    bool pins, nails;
  };
  const Case cases[] = {
      {"pin map", 3, true, false},
      {"nail map", 4, false, true},
      {"pin and nail map", 6, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene sc;
    KerrowState& s = sc.S();
    FailureBoard(s);
    s.View.MapLive_i = c.map;
    s.MapKindLetter = c.map == 4 ? 'n' : 'c';
    sc.Draw();
    const platform::WinColor plainPin = sc.At(35, 35);
    FailureMapCounts counts;
    counts.Parts = {2, 9};  // R9 on the other side: not shown, not the largest
    counts.Pins = {0, 1, 9};
    counts.Nails = {2};
    DrawFailureMap(s, counts);
    // Largest shown count 2: steps "1" and "2".
    EXPECT_EQ(sc.At(45, 35) == FailureStepColor(0), c.pins);
    EXPECT_EQ(sc.At(35, 35), plainPin);
    EXPECT_EQ(sc.At(55, 95) == FailureStepColor(1), c.nails);
    // U1's frame, pen width 2, d = 3 outside its pins: top edge at y 32.
    EXPECT_EQ(sc.At(40, 32) == FailureStepColor(1), c.pins);
    // The legend's swatches in the lower left corner.
    const int height = 2 * 16 + 12;
    const int top = 200 - 8 - height;
    EXPECT_EQ(sc.At(8 + 6 + 6, top + 6 + 6), FailureStepColor(0));
    EXPECT_EQ(sc.At(8 + 6 + 6, top + 6 + 16 + 6), FailureStepColor(1));
    EXPECT_EQ(s.Canvas->pen.Width, 1);
  }
}

TEST(FailureMap, NothingCountedDrawsNothing) {
  Scene sc;
  KerrowState& s = sc.S();
  FailureBoard(s);
  s.View.MapLive_i = 6;
  s.MapKindLetter = 'c';
  sc.Draw();
  const QImage before = sc.Canvas.Image().copy();
  DrawFailureMap(s, {});
  EXPECT_EQ(sc.Canvas.Image(), before);
}

}  // namespace
}  // namespace kerrow
