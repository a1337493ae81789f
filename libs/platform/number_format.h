#pragma once
// The display patterns of the status bar and the extents message, with the
// platform's rounding (half away from zero), independent of the locale.
#include <string>

namespace platform {

// "##0.#;;0": at most one decimal, no trailing zero, zero written as "0".
std::string FormatRate(double value);
// "#0.##;;0": at most two decimals, no trailing zeros, zero written as "0".
std::string FormatExtent(double value);

}  // namespace platform
