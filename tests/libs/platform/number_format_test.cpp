#include "number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace platform {
namespace {

struct FormatCase {
  double value;
  const char* rate;    // "##0.#;;0"
  const char* extent;  // "#0.##;;0"
};

TEST(NumberFormat, Table) {
  const FormatCase cases[] = {
      {0, "0", "0"},
      {-0.0, "0", "0"},
      {1.5, "1.5", "1.5"},
      {2, "2", "2"},
      {1.44, "1.4", "1.44"},
      {0.04, "0", "0.04"},
      {0.004, "0", "0"},
      {0.005, "0", "0.01"},  // 0.005000000000000000104 rounds up
      {-0.04, "0", "-0.04"},
      {-0.004, "0", "0"},
      {123.456, "123.5", "123.46"},
      {-1.25, "-1.3", "-1.25"},
      {0.95, "0.9", "0.95"},  // 0.94999999999999996
      {9.96, "10", "9.96"},
      {99.999, "100", "100"},
      {10, "10", "10"},
      {100, "100", "100"},
      {1000000, "1000000", "1000000"},
      {1e20, "100000000000000000000", "100000000000000000000"},
      {0.25, "0.3", "0.25"},  // exact half: away from zero
      {-0.25, "-0.3", "-0.25"},
      {2.675, "2.7", "2.67"},  // 2.67499999999999982: the binary value decides
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatRate(c.value), c.rate);
    EXPECT_EQ(FormatExtent(c.value), c.extent);
  }
}

TEST(NumberFormat, FloatArgumentKeepsItsBinaryValue) {
  // 1.45f is 1.45000004768...: up. The double 1.45 is 1.44999999999999996: down.
  EXPECT_EQ(FormatRate(1.45f), "1.5");
  EXPECT_EQ(FormatRate(1.45), "1.4");
  EXPECT_EQ(FormatRate(0.15f), "0.2");   // 0.150000006
  EXPECT_EQ(FormatExtent(1.005f), "1");  // 1.00499999523
}

TEST(NumberFormat, SpecialValues) {
  EXPECT_EQ(FormatRate(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FormatRate(-std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(FormatRate(std::numeric_limits<double>::quiet_NaN()), "NAN");
}

TEST(NumberFormat, IndependentOfLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  std::string rate = FormatRate(1.5);
  std::string extent = FormatExtent(123.456);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(rate, "1.5");
  EXPECT_EQ(extent, "123.46");
}

}  // namespace
}  // namespace platform
