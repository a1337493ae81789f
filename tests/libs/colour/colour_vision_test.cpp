#include "colour/colour_vision.h"

#include <gtest/gtest.h>

#include "colour/mark_shape.h"
#include "canvas/qimage_canvas.h"

namespace colour {
namespace {

constexpr Srgb kRed{255, 0, 0};
constexpr Srgb kLime{0, 255, 0};
constexpr Srgb kOrange{255, 128, 64};  // Find Net's third entry
constexpr Srgb kYellow{0xF0, 0xE4, 0x42};
constexpr Srgb kVermilion{0xD5, 0x5E, 0x00};

// Figures measured with the published matrices: they pin the matrices, the
// linearisation and the Lab conversion together.
TEST(DeltaE, KnownPairsUnderEachVision) {
  const struct {
    Srgb A, B;
    Vision V;
    double Expected;
  } cases[] = {
      {kRed, kOrange, Vision::Normal, 40.4},
      {kRed, kOrange, Vision::Deuteranopia, 12.7},
      {kRed, kLime, Vision::Deuteranopia, 27.8},
      {kRed, kLime, Vision::Protanopia, 65.9},
      {kRed, kLime, Vision::Normal, 170.6},
      {kYellow, kVermilion, Vision::Deuteranopia, 33.6},
      {kYellow, kVermilion, Vision::Tritanopia, 65.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(VisionName(c.V));
    EXPECT_NEAR(DeltaE(c.A, c.B, c.V), c.Expected, 0.15);
    EXPECT_DOUBLE_EQ(DeltaE(c.A, c.B, c.V), DeltaE(c.B, c.A, c.V));
  }
}

// Pairs from Sharma, Wu and Dalal's test data (they catch the hue wrap at
// 180 degrees and the grey's missing hue), then the mark colours the
// operators measured: sky blue beside the cyan of unmarked parts.
TEST(DeltaE2000, PublishedPairsAndMeasuredMarks) {
  const struct {
    Lab A, B;
    double Expected;
  } published[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
      {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
  };
  for (const auto& c : published) {
    EXPECT_NEAR(DeltaE2000(c.A, c.B), c.Expected, 1e-4);
    EXPECT_NEAR(DeltaE2000(c.B, c.A), c.Expected, 1e-4);
  }
  constexpr Srgb kSkyBlue{0x56, 0xB4, 0xE9};
  constexpr Srgb kPartCyan{0x00, 0xC8, 0xFF};
  EXPECT_NEAR(DeltaE2000(kSkyBlue, kPartCyan), 6.8, 0.05);
  EXPECT_NEAR(DeltaE2000(kSkyBlue, kPartCyan, Vision::Deuteranopia), 3.9, 0.05);
  EXPECT_EQ(DeltaE2000(kSkyBlue, kSkyBlue, Vision::Tritanopia), 0.0);
}

TEST(Lab, WhiteBlackAndGreysHaveNoHue) {
  const Lab white = ToLab({255, 255, 255});
  EXPECT_NEAR(white.L, 100.0, 0.01);
  EXPECT_NEAR(white.A, 0.0, 0.01);
  EXPECT_NEAR(white.B, 0.0, 0.01);
  EXPECT_NEAR(ToLab({0, 0, 0}).L, 0.0, 1e-9);
  // Every matrix keeps white white, so a grey looks the same to everyone.
  for (Vision v : kVisions) {
    SCOPED_TRACE(VisionName(v));
    EXPECT_LT(DeltaE({153, 153, 153}, {153, 153, 153}, v), 1e-9);
    EXPECT_EQ(Simulate({153, 153, 153}, v), (Srgb{153, 153, 153}));
    EXPECT_NEAR(DeltaE({0, 0, 0}, {255, 255, 255}, v), 100.0, 0.01);
  }
}

TEST(Simulate, RedAndGreenMeetForADeuteranope) {
  // Red and lime are 170 apart for normal vision; the simulation brings
  // them within reach of each other, and leaves normal vision alone.
  EXPECT_EQ(Simulate(kRed, Vision::Normal), kRed);
  const Srgb red = Simulate(kRed, Vision::Deuteranopia);
  const Srgb lime = Simulate(kLime, Vision::Deuteranopia);
  EXPECT_LT(DeltaE(red, lime), 30.0);
  EXPECT_NEAR(DeltaE(red, lime), DeltaE(kRed, kLime, Vision::Deuteranopia), 1.0);
}

TEST(Contrast, WcagRatios) {
  EXPECT_NEAR(Contrast({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(Contrast({255, 255, 255}, {255, 255, 255}), 1.0, 1e-9);
  EXPECT_NEAR(Contrast({0x00, 0x72, 0xB2}, {0, 0, 0}), 4.05, 0.01);
  EXPECT_DOUBLE_EQ(Contrast(kRed, kLime), Contrast(kLime, kRed));
}

TEST(WinColor, RoundTripsRedInTheLowByte) {
  EXPECT_EQ(FromWinColor(0x0000FFu), kRed);
  EXPECT_EQ(ToWinColor(kVermilion), 0x005ED5u);
  EXPECT_EQ(FromLinear(ToLinear(200)), 200);
}

// The shapes by key pixels: each is drawn where only it reaches.
TEST(MarkShape, RingSquareAndDiamondAtTheirOwnPixels) {
  const struct {
    MarkShape Shape;
    canvas::Point On, Off;  // relative to the centre, r = 10
  } cases[] = {
      {MarkShape::Ring, {10, 0}, {10, 10}},
      {MarkShape::Square, {10, 10}, {0, 15}},
      {MarkShape::Diamond, {0, 15}, {10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(MarkShapeName(c.Shape));
    canvas::QImageCanvas canvas(60, 60);
    canvas.pen.Color = platform::colors::White;
    canvas.brush.Color = platform::colors::Black;
    DrawMarkShape(canvas, c.Shape, 30, 30, 10);
    EXPECT_EQ(canvas.brush.Style, canvas::BrushStyle::Solid);  // kept
    const QImage& image = canvas.Image();
    EXPECT_EQ(image.pixel(30 + c.On.X, 30 + c.On.Y), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(30 + c.Off.X, 30 + c.Off.Y), 0xFF000000u);
    EXPECT_EQ(image.pixel(30, 30), 0xFF000000u);  // the inside stays as it was
  }
  canvas::QImageCanvas canvas(20, 20);
  DrawMarkShape(canvas, MarkShape::None, 10, 10, 5);
  EXPECT_EQ(canvas.Image().pixel(15, 10), 0xFF000000u);
}

TEST(MarkShape, EntriesInOrderAndExtremeCentresClip) {
  EXPECT_EQ(ShapeOfEntry(0), MarkShape::Ring);
  EXPECT_EQ(ShapeOfEntry(1), MarkShape::Square);
  EXPECT_EQ(ShapeOfEntry(2), MarkShape::Diamond);
  EXPECT_EQ(ShapeOfEntry(-1), MarkShape::Diamond);
  canvas::QImageCanvas canvas(10, 10);
  for (MarkShape s : {MarkShape::Ring, MarkShape::Square, MarkShape::Diamond})
    DrawMarkShape(canvas, s, 2147483000, -2147483000, 1000000);
}

}  // namespace
}  // namespace colour
