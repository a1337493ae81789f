#include "field_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kerrow {
namespace {

struct IntegerCase {
  const char* text;
  std::int32_t fallback;
  std::int32_t expected;
};

TEST(ConvertInteger, WholeFieldRules) {
  const IntegerCase cases[] = {
      {"12", 0, 12},
      {"  12", 0, 12},
      {"+7", 0, 7},
      {"-7", 0, -7},
      {"$1A", 0, 26},
      {"x1a", 0, 26},
      {"X10", 0, 16},
      {"0x10", 0, 16},
      {"0X7fffffff", 0, 2147483647},
      {"-$10", 0, -16},
      {"2147483647", 0, 2147483647},
      {"-2147483648", 0, -2147483647 - 1},
      {"2147483648", 5, 5},  // outside the 32-bit range
      {"-2147483649", 5, 5},
      {"0x80000000", 5, 5},
      {"", 2, 2},  // empty
      {"  ", 2, 2},
      {"-", 2, 2},
      {"$", 2, 2},
      {"0x", 2, 2},
      {"12\n", 2, 2},  // a line feed after the digits
      {"12 ", 2, 2},   // a trailing space
      {"1.5", 2, 2},
      {"\t12", 2, 2},  // only spaces are skipped
      {"1e3", 2, 2},
      {"0012", 0, 12},
      {"$G", 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(ConvertInteger(c.text, c.fallback), c.expected);
  }
  EXPECT_FALSE(TryConvertInteger("abc").has_value());
  EXPECT_EQ(TryConvertInteger("0").value(), 0);
}

TEST(ConvertIntegerAfterPrefix, DropsTheFirstByte) {
  EXPECT_EQ(ConvertIntegerAfterPrefix("$123"), 123);
  EXPECT_EQ(ConvertIntegerAfterPrefix("#7"), 7);
  EXPECT_EQ(ConvertIntegerAfterPrefix("$"), 0);
  EXPECT_EQ(ConvertIntegerAfterPrefix("$abc"), 0);   // $ then "abc": not decimal
  EXPECT_EQ(ConvertIntegerAfterPrefix("$$1A"), 26);  // hexadecimal after the prefix
  EXPECT_EQ(ConvertIntegerAfterPrefix(""), 0);
  EXPECT_EQ(ConvertIntegerAfterPrefix("", 9), 9);
  EXPECT_EQ(ConvertIntegerAfterPrefix("12"), 2);
}

struct DecimalCase {
  const char* text;
  double expected;
};

TEST(ConvertDecimal, AtofRules) {
  const DecimalCase cases[] = {
      {"1.5", 1.5}, {"  -2.25", -2.25}, {"\t+3", 3},   {"1.5\n", 1.5}, {"12abc", 12},
      {".5", 0.5},  {"5.", 5},          {"1e3", 1000}, {"1E-2", 0.01}, {"1e", 1},
      {"1e+", 1},   {"2.5e2x", 250},    {"", 0},       {".", 0},       {"-", 0},
      {"abc", 0},   {"1,5", 1},                         // a comma is not a decimal point
      {"inf", 0},                                       // no words, no hexadecimal
      {"nan", 0},   {"0x10", 0},        {"1e-400", 0},  // underflow gives zero
      {"-0", -0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(ConvertDecimalDouble(c.text), c.expected);
  }
  EXPECT_EQ(ConvertDecimalDouble("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ConvertDecimalDouble("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ConvertDecimalDouble("0.000000000000000000001e330"),
            std::numeric_limits<double>::infinity());
  EXPECT_EQ(ConvertDecimalDouble("1000e-320"), 1e-317);  // a subnormal double
  // Stored as 32-bit floats: atof's double rounded once more.
  EXPECT_EQ(ConvertDecimal("0.1"), 0.1f);
  EXPECT_TRUE(std::isinf(ConvertDecimal("1e39")));
}

TEST(ConvertListNumber, AtolRules) {
  EXPECT_EQ(ConvertListNumber("12,7"), 12);
  EXPECT_EQ(ConvertListNumber("  -3x"), -3);
  EXPECT_EQ(ConvertListNumber("+8"), 8);
  EXPECT_EQ(ConvertListNumber(""), 0);
  EXPECT_EQ(ConvertListNumber(",5"), 0);
  EXPECT_EQ(ConvertListNumber("\n9"), 9);
  EXPECT_EQ(ConvertListNumber("99999999999999999999999"), std::numeric_limits<std::int64_t>::max());
}

TEST(ParseWholeDecimal, WholeTextOnly) {
  EXPECT_EQ(ParseWholeDecimal("1.5").value(), 1.5);
  EXPECT_EQ(ParseWholeDecimal("-2").value(), -2);
  EXPECT_EQ(ParseWholeDecimal("1e2").value(), 100);
  EXPECT_FALSE(ParseWholeDecimal("1,5"));
  EXPECT_FALSE(ParseWholeDecimal(""));
  EXPECT_FALSE(ParseWholeDecimal(" 1"));
  EXPECT_FALSE(ParseWholeDecimal("1 "));
  EXPECT_FALSE(ParseWholeDecimal("abc"));
  EXPECT_FALSE(ParseWholeDecimal("1e"));
  EXPECT_FALSE(ParseWholeDecimal("inf"));
}

}  // namespace
}  // namespace kerrow
