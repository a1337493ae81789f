// The mark colours measured, not guessed: for every pair of marks that can
// be seen together, the CIE76 difference for normal vision and for the
// three dichromacies, on the black picture and in paper colours. The
// colour-blind safe sets must keep the entries 30 apart and every other pair
// 15 apart, and every mark at 3:1 against its ground; the default sets are
// printed beside them (they are what the viewers always drew).

#include "mark_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "brd_mark_palette.h"
#include "brd_view.h"
#include "canvas/picture_export.h"
#include "colour/colour_vision.h"
#include "colour/mark_shape.h"
#include "colour/okabe_ito.h"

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

std::vector<Mark> R4Marks(colour::MarkSet set) {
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
  return g.Paper ? canvas::PaperColor(c, platform::colors::Black) : c;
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
      Measure("KerrowR4, colour-blind safe", R4Marks(colour::MarkSet::ColourBlindSafe), {});
  for (const std::string& f : failures) ADD_FAILURE() << f;
  Measure("KerrowR4, default", R4Marks(colour::MarkSet::Default), {});
}

// A marked item never looks like an unmarked item of its kind: for every
// mark of the colour-blind safe sets (shapes on, as choosing the set
// brings), on each side, in normal vision and the three simulations, the
// mark is 20 apart (CIEDE2000) from the unmarked items of its kind, or it
// carries an outline of its own (an entry's shape, a find's two rings, a
// double frame) that the unmarked glyph has not. The paint tests check that
// the outline is drawn.
enum class Kind { Frame, Pin, Nail };
const char* KindName(Kind k) {
  return k == Kind::Frame ? "part frame" : k == Kind::Pin ? "pin" : "nail";
}

struct KindMark {
  const char* Name;
  Kind Of;
  WinColor Color;
  bool Outlined;
};

struct Unmarked {
  const char* Side;
  Kind Of;
  WinColor Color;
};

std::vector<KindMark> KerrowKindMarks(const colour::MarkOptions& o) {
  const kerrow::MarkColors& m = kerrow::MarkColorsOf(o.Set);
  const bool outlines = colour::OutlinesOnMarks(o);
  const WinColor foundPart = kerrow::DefaultColors(o.Set).SearchDeviceBodyColor;
  std::vector<KindMark> marks;
  for (int k = 0; k < 3; ++k) {
    // Find Net frames the part round the net's pins and puts the entry's
    // shape round each pin and nail.
    marks.push_back({"net", Kind::Frame, m.Net[static_cast<std::size_t>(k)], outlines});
    marks.push_back({"net", Kind::Pin, m.Net[static_cast<std::size_t>(k)], o.Shapes});
    marks.push_back({"net", Kind::Nail, m.Net[static_cast<std::size_t>(k)], o.Shapes});
  }
  marks.push_back({"found or repair part", Kind::Frame, foundPart, outlines});
  marks.push_back({"found pin", Kind::Pin, m.FoundPin, outlines});
  marks.push_back({"found nail", Kind::Nail, m.FoundNail, outlines});
  marks.push_back({"repair pin", Kind::Pin, m.RepairPin, false});
  marks.push_back({"repair nail", Kind::Nail, m.RepairNail, false});
  return marks;
}

std::vector<Unmarked> KerrowUnmarked() {
  const kerrow::ColorSettings c;
  return {
      {"top", Kind::Frame, c.DeviceBodyColorTop}, {"bottom", Kind::Frame, c.DeviceBodyColorBottom},
      {"top", Kind::Pin, c.DevicePinColorTop},    {"bottom", Kind::Pin, c.DevicePinColorBottom},
      {"top", Kind::Nail, c.NailColorTop},        {"bottom", Kind::Nail, c.NailColorBottom}};
}

std::vector<KindMark> R4KindMarks(const colour::MarkOptions& o) {
  std::vector<KindMark> marks;
  for (int k = 1; k <= 3; ++k) {
    marks.push_back({"entry", Kind::Pin, kerrowr4::MarkColor(k, o.Set), o.Shapes});
    marks.push_back({"entry", Kind::Nail, kerrowr4::MarkColor(k, o.Set), o.Shapes});
  }
  marks.push_back({"selected part", Kind::Frame, kerrowr4::SelectedPartColor(o.Set), false});
  return marks;
}

// KerrowR4's drawing colours: teal part frames, blue pins on the top and
// green on the bottom, fuchsia nails.
std::vector<Unmarked> R4Unmarked() {
  namespace c = platform::colors;
  return {{"top", Kind::Frame, c::Teal},   {"bottom", Kind::Frame, c::Teal},
          {"top", Kind::Pin, c::Blue},     {"bottom", Kind::Pin, c::Green},
          {"top", Kind::Nail, c::Fuchsia}, {"bottom", Kind::Nail, c::Fuchsia}};
}

TEST(MarkColours, MarkedItemsStandApartFromUnmarkedOnesOfTheirKind) {
  const colour::MarkOptions safe = colour::OptionsOfSet(colour::MarkSet::ColourBlindSafe);
  const struct {
    const char* Viewer;
    std::vector<KindMark> Marks;
    std::vector<Unmarked> Plain;
  } viewers[] = {{"Kerrow", KerrowKindMarks(safe), KerrowUnmarked()},
                 {"KerrowR4", R4KindMarks(safe), R4Unmarked()}};
  for (const auto& v : viewers) {
    for (const KindMark& mark : v.Marks) {
      for (const Unmarked& plain : v.Plain) {
        if (plain.Of != mark.Of) continue;
        for (Vision vision : colour::kVisions) {
          const double d =
              colour::DeltaE2000(FromWinColor(mark.Color), FromWinColor(plain.Color), vision);
          EXPECT_TRUE(d >= 20.0 || mark.Outlined)
              << v.Viewer << ": " << mark.Name << " " << KindName(mark.Of) << " 0x" << std::hex
              << mark.Color << std::dec << " on the " << plain.Side << " side, "
              << colour::VisionName(vision) << ": " << d << " apart and no outline of its own";
        }
      }
    }
  }
}

// An entry is the same colour and the same shape in both viewers' safe sets.
TEST(MarkColours, SafeEntriesAgreeBetweenTheViewers) {
  const kerrow::MarkColors& k = kerrow::MarkColorsOf(colour::MarkSet::ColourBlindSafe);
  for (int entry = 0; entry < 3; ++entry) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(k.Net[static_cast<std::size_t>(entry)],
              kerrowr4::MarkColor(entry + 1, colour::MarkSet::ColourBlindSafe));
    EXPECT_EQ(k.Net[static_cast<std::size_t>(entry)], colour::kSafeEntries[entry]);
  }
  EXPECT_EQ(colour::ShapeOfEntry(0), colour::MarkShape::Ring);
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
    EXPECT_EQ(kerrowr4::MarkColor(k, colour::MarkSet::Default), kerrowr4::MarkColor(k)) << k;
  EXPECT_EQ(kerrowr4::SelectedPartColor(colour::MarkSet::Default), platform::colors::White);
}

}  // namespace
