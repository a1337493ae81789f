// The mark colours measured, not guessed: for every pair of marks that can
// be seen together, the CIE76 difference for normal vision and for the
// three dichromacies, on the black picture and in paper colours. The
// colour-blind safe sets must keep the entries 30 apart and every other pair
// 15 apart, and every mark at 3:1 against its ground; the default sets are
// printed beside them (they are what the viewers always drew).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "brd_mark_palette.h"
#include "brd_view.h"
#include "canvas/picture_export.h"
#include "colour/colour_vision.h"
#include "mark_palette.h"

namespace {

using colour::DeltaE;
using colour::FromWinColor;
using colour::Vision;
using platform::WinColor;

struct Mark {
  const char* Name;
  WinColor Color;
  bool Net;      // one of the three entries
  bool OnPaper;  // also drawn into exports and prints
};

struct Apart {
  const char *A, *B;  // never in one picture
};

// Pairs that never share a picture, and why.
constexpr Apart kKerrowApart[] = {
    {"found pin", "found nail"},    // a pin find shows the pin map, a nail find the nail map
    {"found part", "found nail"},   // the nail map lays out no parts
    {"repair pin", "repair nail"},  // both the shown item's own mark
};

std::vector<Mark> KerrowMarks(kerrow::MarkSet set) {
  const kerrow::MarkColors& m = kerrow::MarkColorsOf(set);
  return {
      {"net 1", m.Net[0], true, true},
      {"net 2", m.Net[1], true, true},
      {"net 3", m.Net[2], true, true},
      {"found part", kerrow::DefaultColors(set).SearchDeviceBodyColor, false, true},
      {"found pin", m.FoundPin, false, true},
      {"found nail", m.FoundNail, false, true},
      {"repair pin", m.RepairPin, false, true},
      {"repair nail", m.RepairNail, false, true},
      // Painted over the window's picture, never into it: exports and
      // prints have no locator.
      {"locator", m.Locator, false, false},
  };
}

std::vector<Mark> R4Marks(kerrowr4::BrdMarkSet set) {
  return {
      {"entry 1", kerrowr4::MarkColor(1, set), true, true},
      {"entry 2", kerrowr4::MarkColor(2, set), true, true},
      {"entry 3", kerrowr4::MarkColor(3, set), true, true},
      {"selected part", kerrowr4::SelectedPartColor(set), false, true},
  };
}

bool NeverTogether(const Mark& a, const Mark& b, const std::vector<Apart>& apart) {
  return std::any_of(apart.begin(), apart.end(), [&](const Apart& p) {
    return (std::string(p.A) == a.Name && std::string(p.B) == b.Name) ||
           (std::string(p.A) == b.Name && std::string(p.B) == a.Name);
  });
}

struct Ground {
  const char* Name;
  bool Paper;
};
constexpr Ground kGrounds[] = {{"black", false}, {"paper", true}};

WinColor OnGround(WinColor c, const Ground& g) {
  return g.Paper ? platform::PaperColor(c, platform::colors::Black) : c;
}

// Prints the table of a set and returns the failures against the goal.
std::vector<std::string> Measure(const char* title, const std::vector<Mark>& marks,
                                 const std::vector<Apart>& apart) {
  std::vector<std::string> failures;
  std::printf("\n%s\n%-26s %-5s  normal  deuter  protan  tritan\n", title, "pair", "ground");
  for (const Ground& g : kGrounds) {
    const WinColor background = g.Paper ? platform::colors::White : platform::colors::Black;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      for (std::size_t j = i + 1; j < marks.size(); ++j) {
        const Mark& a = marks[i];
        const Mark& b = marks[j];
        if (NeverTogether(a, b, apart) || (g.Paper && (!a.OnPaper || !b.OnPaper))) continue;
        const double goal = a.Net && b.Net ? 30.0 : 15.0;
        const std::string pair = std::string(a.Name) + " / " + b.Name;
        std::printf("%-26s %-5s ", pair.c_str(), g.Name);
        for (Vision v : colour::kVisions) {
          const double d =
              DeltaE(FromWinColor(OnGround(a.Color, g)), FromWinColor(OnGround(b.Color, g)), v);
          std::printf(" %6.1f%s", d, d < goal ? "*" : " ");
          if (d < goal)
            failures.push_back(pair + " on " + g.Name + " for " + colour::VisionName(v) + ": " +
                               std::to_string(d));
        }
        std::printf("\n");
      }
    }
    for (const Mark& m : marks) {
      if (g.Paper && !m.OnPaper) continue;
      const double contrast =
          colour::Contrast(FromWinColor(OnGround(m.Color, g)), FromWinColor(background));
      std::printf("%-26s %-5s  contrast %.2f:1%s\n", m.Name, g.Name, contrast,
                  contrast < 3.0 ? "*" : "");
      if (contrast < 3.0)
        failures.push_back(std::string(m.Name) + " on " + g.Name + ": contrast " +
                           std::to_string(contrast));
    }
  }
  std::printf("(* below the goal: entries 30, other pairs 15, contrast 3:1)\n");
  std::fflush(stdout);
  return failures;
}

TEST(MarkColours, KerrowColourBlindSafeSetKeepsEveryPairApart) {
  const std::vector<Apart> apart(std::begin(kKerrowApart), std::end(kKerrowApart));
  const std::vector<std::string> failures =
      Measure("Kerrow, colour-blind safe", KerrowMarks(kerrow::MarkSet::ColourBlindSafe), apart);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  // The default set beside it, for the record: red and orange are 13 apart
  // for a deuteranope.
  const std::vector<std::string> standard =
      Measure("Kerrow, default", KerrowMarks(kerrow::MarkSet::Default), apart);
  EXPECT_FALSE(standard.empty());
}

TEST(MarkColours, KerrowR4ColourBlindSafeSetKeepsEveryPairApart) {
  const std::vector<std::string> failures =
      Measure("KerrowR4, colour-blind safe", R4Marks(kerrowr4::BrdMarkSet::ColourBlindSafe), {});
  for (const std::string& f : failures) ADD_FAILURE() << f;
  Measure("KerrowR4, default", R4Marks(kerrowr4::BrdMarkSet::Default), {});
}

// The default sets are the colours the viewers always drew.
TEST(MarkColours, DefaultSetsAreTheViewersOwnColours) {
  const kerrow::MarkColors& m = kerrow::MarkColorsOf(kerrow::MarkSet::Default);
  EXPECT_EQ(m.Net[0], platform::colors::Red);
  EXPECT_EQ(m.Net[1], platform::colors::Lime);
  EXPECT_EQ(m.Net[2], 4227327u);
  EXPECT_EQ(m.FoundPin, platform::colors::Fuchsia);
  EXPECT_EQ(m.FoundNail, platform::colors::Lime);
  EXPECT_EQ(m.RepairPin, platform::colors::Fuchsia);
  EXPECT_EQ(m.RepairNail, platform::colors::Lime);
  EXPECT_EQ(m.Locator, platform::colors::Aqua);
  const kerrow::ColorSettings standard = kerrow::DefaultColors(kerrow::MarkSet::Default);
  for (const kerrow::ColorSettingInfo& info : kerrow::ColorSettingInfos())
    EXPECT_EQ(standard.*info.Field, info.Default) << info.FieldName;
  for (int k = 0; k <= 4; ++k)
    EXPECT_EQ(kerrowr4::MarkColor(k, kerrowr4::BrdMarkSet::Default), kerrowr4::MarkColor(k)) << k;
  EXPECT_EQ(kerrowr4::SelectedPartColor(kerrowr4::BrdMarkSet::Default), platform::colors::White);
}

}  // namespace
