#include "colour_vision.h"

#include <algorithm>
#include <cmath>

namespace colour {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0, for linear RGB.
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

using Linear = std::array<double, 3>;

Linear LinearOf(Srgb c) {
  return {ToLinear(c.R), ToLinear(c.G), ToLinear(c.B)};
}

Linear SimulateLinear(const Linear& l, Vision vision) {
  const Matrix* m = nullptr;
  switch (vision) {
    case Vision::Normal:
      return l;
    case Vision::Deuteranopia:
      m = &kDeuteranopia;
      break;
    case Vision::Protanopia:
      m = &kProtanopia;
      break;
    case Vision::Tritanopia:
      m = &kTritanopia;
      break;
  }
  Linear out{};
  for (std::size_t i = 0; i < 3; ++i) {
    const double v = (*m)[i][0] * l[0] + (*m)[i][1] * l[1] + (*m)[i][2] * l[2];
    out[i] = std::clamp(v, 0.0, 1.0);
  }
  return out;
}

Lab LabOfLinear(const Linear& l) {
  // sRGB primaries, D65 white.
  const double x = 0.4124564 * l[0] + 0.3575761 * l[1] + 0.1804375 * l[2];
  const double y = 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
  const double z = 0.0193339 * l[0] + 0.1191920 * l[1] + 0.9503041 * l[2];
  const auto f = [](double t) {
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
  };
  const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Luminance(Srgb c) {
  const Linear l = LinearOf(c);
  return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

}  // namespace

const char* VisionName(Vision vision) {
  switch (vision) {
    case Vision::Normal:
      return "normal";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Tritanopia:
      return "tritanopia";
  }
  return "normal";
}

double ToLinear(std::uint8_t channel) {
  const double s = channel / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

std::uint8_t FromLinear(double linear) {
  const double l = std::clamp(linear, 0.0, 1.0);
  const double s = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::clamp(std::lround(s * 255.0), 0L, 255L));
}

Srgb Simulate(Srgb colour, Vision vision) {
  if (vision == Vision::Normal) return colour;
  const Linear l = SimulateLinear(LinearOf(colour), vision);
  return {FromLinear(l[0]), FromLinear(l[1]), FromLinear(l[2])};
}

Lab ToLab(Srgb colour) {
  return LabOfLinear(LinearOf(colour));
}

double DeltaE(Srgb a, Srgb b, Vision vision) {
  // Lab of the simulated linear values, not of their 8-bit rounding.
  const Lab la = LabOfLinear(SimulateLinear(LinearOf(a), vision));
  const Lab lb = LabOfLinear(SimulateLinear(LinearOf(b), vision));
  return std::sqrt((la.L - lb.L) * (la.L - lb.L) + (la.A - lb.A) * (la.A - lb.A) +
                   (la.B - lb.B) * (la.B - lb.B));
}

namespace {

constexpr double kPi = 3.14159265358979323846;
double Radians(double degrees) {
  return degrees * kPi / 180.0;
}
// Hue angle in degrees, 0..360; 0 for a grey.
double Hue(double b, double a) {
  if (a == 0 && b == 0) return 0;
  const double h = std::atan2(b, a) * 180.0 / kPi;
  return h < 0 ? h + 360.0 : h;
}

// Sharma, Wu and Dalal (2005), kL = kC = kH = 1.
double Ciede2000(const Lab& x, const Lab& y) {
  const double c1 = std::hypot(x.A, x.B), c2 = std::hypot(y.A, y.B);
  const double cMean7 = std::pow((c1 + c2) / 2, 7);
  const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * x.A, a2 = (1 + g) * y.A;
  const double cp1 = std::hypot(a1, x.B), cp2 = std::hypot(a2, y.B);
  const double h1 = Hue(x.B, a1), h2 = Hue(y.B, a2);
  const bool grey = cp1 * cp2 == 0;
  double dh = grey ? 0 : h2 - h1;
  if (dh > 180) dh -= 360;
  if (dh < -180) dh += 360;
  const double dL = y.L - x.L, dC = cp2 - cp1;
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));
  const double lMean = (x.L + y.L) / 2, cpMean = (cp1 + cp2) / 2;
  double hMean = h1 + h2;
  if (!grey) {
    if (std::abs(h1 - h2) <= 180)
      hMean = (h1 + h2) / 2;
    else
      hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                   0.32 * std::cos(Radians(3 * hMean + 6)) -
                   0.20 * std::cos(Radians(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cpMean7 = std::pow(cpMean, 7);
  const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
  const double sl =
      1 + 0.015 * (lMean - 50) * (lMean - 50) / std::sqrt(20 + (lMean - 50) * (lMean - 50));
  const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
  const double rt = -std::sin(Radians(2 * dTheta)) * rc;
  const double l = dL / sl, c = dC / sc, h = dH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

}  // namespace

double DeltaE2000(const Lab& a, const Lab& b) {
  return Ciede2000(a, b);
}

double DeltaE2000(Srgb a, Srgb b, Vision vision) {
  return Ciede2000(LabOfLinear(SimulateLinear(LinearOf(a), vision)),
                   LabOfLinear(SimulateLinear(LinearOf(b), vision)));
}

double Contrast(Srgb a, Srgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace colour
