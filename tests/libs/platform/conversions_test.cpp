#include "conversions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace platform {
namespace {

struct IntCase {
  const char* text;
  bool ok;
  std::int32_t value;
};

TEST(StrToInt, Table) {
  const IntCase cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"  42  ", true, 42},
      {"\t-17", true, -17},
      {"+8", true, 8},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"$1F", true, 31},
      {"0x10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"abc", false, 0},
      {"12abc", false, 0},
      {"1 2", false, 0},
      {"1.0", false, 0},
      {"1e3", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error = "untouched";
    std::optional<std::int32_t> v = StrToInt(c.text, &error);
    ASSERT_EQ(v.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(*v, c.value);
      EXPECT_EQ(error, "untouched");
    } else {
      EXPECT_EQ(error, std::string("'") + c.text + "' is not a valid integer value");
    }
  }
}

TEST(StrToInt, MessageText) {
  std::string error;
  EXPECT_FALSE(StrToInt("abc", &error));
  EXPECT_EQ(error, "'abc' is not a valid integer value");
  EXPECT_FALSE(StrToInt("abc"));  // no error pointer is fine
}

struct FloatCase {
  const char* text;
  bool ok;
  double value;
};

TEST(StrToFloat, Table) {
  const FloatCase cases[] = {
      {"0", true, 0},          {"1.5", true, 1.5},   {" 1.5 ", true, 1.5}, {"-2.25", true, -2.25},
      {"+3", true, 3},         {"5.", true, 5},      {".5", true, 0.5},    {"1e3", true, 1000},
      {"1.5E-2", true, 0.015}, {"-4e+1", true, -40}, {"1e-400", true, 0},  {"1e400", false, 0},
      {"1,5", false, 0},       {"abc", false, 0},    {"", false, 0},       {".", false, 0},
      {"1e", false, 0},        {"1.2.3", false, 0},  {"inf", false, 0},    {"nan", false, 0},
      {"0x10", false, 0},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::optional<double> v = StrToFloat(c.text, &error);
    ASSERT_EQ(v.has_value(), c.ok);
    if (c.ok)
      EXPECT_DOUBLE_EQ(*v, c.value);
    else
      EXPECT_EQ(error, std::string("'") + c.text + "' is not a valid floating point value");
  }
}

TEST(StrToFloat, IgnoresCommaDecimalLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  std::optional<double> v = StrToFloat("1234.5");
  std::optional<double> w = StrToFloat("1234,5");
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(*v, 1234.5);
  EXPECT_FALSE(w);
  if (!switched) GTEST_SKIP() << "de_DE.UTF-8 locale not installed; checked under C only";
}

}  // namespace
}  // namespace platform
