#pragma once
// How far apart two colours look, to people with normal colour vision and
// to people with one of the three dichromacies. Colours are 8-bit sRGB.
//
// The deficiencies are simulated as Machado, Oliveira and Fernandes (2009)
// do it: one 3 x 3 matrix per deficiency at full severity, applied to
// linear RGB, the result clamped to the displayable range. Differences are
// CIE76 (the Euclidean distance in CIE Lab, D65 white) or CIEDE2000.
#include <array>
#include <cstdint>

namespace colour {

struct Srgb {
  std::uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(Srgb a, Srgb b) { return a.R == b.R && a.G == b.G && a.B == b.B; }
};

struct Lab {
  double L = 0, A = 0, B = 0;
};

enum class Vision { Normal, Deuteranopia, Protanopia, Tritanopia };
constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Deuteranopia,
                                            Vision::Protanopia, Vision::Tritanopia};
const char* VisionName(Vision vision);  // "normal", "deuteranopia", ...

// 0..1 linear light of one 8-bit sRGB channel, and back (rounded, clamped).
double ToLinear(std::uint8_t channel);
std::uint8_t FromLinear(double linear);

// The colour as a person with the deficiency sees it, as the sRGB colour a
// person with normal vision would see the same way. Normal returns it as is.
Srgb Simulate(Srgb colour, Vision vision);
Lab ToLab(Srgb colour);
// CIE76 difference of the two colours as seen with the given vision.
double DeltaE(Srgb a, Srgb b, Vision vision = Vision::Normal);
// CIEDE2000 difference of the two colours as seen with the given vision:
// closer than CIE76 to what people judge, above all between saturated
// colours and among blues.
double DeltaE2000(Srgb a, Srgb b, Vision vision = Vision::Normal);
double DeltaE2000(const Lab& a, const Lab& b);
// WCAG contrast ratio, 1 (same luminance) to 21 (black on white).
double Contrast(Srgb a, Srgb b);

// 0x00BBGGRR (a Windows RGB value, red in the low byte) and back.
constexpr Srgb FromWinColor(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c & 0xFFu), static_cast<std::uint8_t>((c >> 8) & 0xFFu),
          static_cast<std::uint8_t>((c >> 16) & 0xFFu)};
}
constexpr std::uint32_t ToWinColor(Srgb c) {
  return std::uint32_t{c.R} | (std::uint32_t{c.G} << 8) | (std::uint32_t{c.B} << 16);
}

}  // namespace colour
