#include "board_text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// 電源 in UTF-8, and é as UTF-8 and as a Latin-1 byte.
const char kPower[] = "\xE9\x9B\xBB\xE6\xBA\x90";
const char kEUtf8[] = "\xC3\xA9";
const char kELatin1[] = "\xE9";

TEST(BoardText, ValidUtf8ReadsAsUtf8AndAnyOtherBytesAsLatin1) {
  struct Case {
    const char* what;
    std::string bytes;
    QString shown;
  };
  const Case cases[] = {
      {"ascii", "GND", "GND"},
      {"utf-8 name", kPower, QString::fromUtf8(kPower)},
      {"latin-1 byte", std::string("R") + kELatin1, QString::fromLatin1("R\xE9")},
      // One stray byte makes the whole text Latin-1: never a mix of the two.
      {"utf-8 with a stray byte", std::string(kPower) + "\xFF",
       QString::fromLatin1("\xE9\x9B\xBB\xE6\xBA\x90\xFF")},
      {"cut character", std::string(kPower, 5), QString::fromLatin1(kPower, 5)},
      {"overlong slash", "\xC0\xAF", QString::fromLatin1("\xC0\xAF")},
      {"surrogate", "\xED\xA0\x80", QString::fromLatin1("\xED\xA0\x80")},
      {"past U+10FFFF", "\xF4\x90\x80\x80", QString::fromLatin1("\xF4\x90\x80\x80")},
      {"four-byte character", "\xF0\x9F\x94\x8C", QString::fromUtf8("\xF0\x9F\x94\x8C")},
      {"long ascii then utf-8", std::string("ABCDEFGHIJ") + kEUtf8,
       QString::fromUtf8("ABCDEFGHIJ\xC3\xA9")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BoardText(c.bytes), c.shown);
    EXPECT_EQ(BoardTextUtf8(c.bytes), c.shown.toUtf8().toStdString());
  }
}

TEST(BoardText, PrefixNeverCutsACharacterInTwo) {
  EXPECT_EQ(BoardTextPrefix(kPower, 6), kPower);
  EXPECT_EQ(BoardTextPrefix(kPower, 5), std::string(kPower, 3));
  EXPECT_EQ(BoardTextPrefix(kPower, 2), "");
  EXPECT_EQ(BoardTextPrefix("ABCDEFGHIJKLMNOP", 14), "ABCDEFGHIJKLMN");
  // A Latin-1 text has one character per byte.
  EXPECT_EQ(BoardTextPrefix("\xE9\xE9\xE9\xE9", 3), "\xE9\xE9\xE9");
}

TEST(BoardTextKey, FindsWhatIsShown) {
  struct Case {
    const char* what;
    QString typed;
    std::string stored;
    bool matches;
  };
  const Case cases[] = {
      {"utf-8 name", QString::fromUtf8(kPower), kPower, true},
      {"latin-1 name typed", QString::fromLatin1("R\xE9"), std::string("R") + kELatin1, true},
      {"utf-8 accent typed", QString::fromLatin1("R\xE9"), std::string("R") + kEUtf8, true},
      // Bytes that read as UTF-8 show another text than their Latin-1 reading.
      {"latin-1 form of a utf-8 text", QString::fromLatin1("\xC3\xA9"), kEUtf8, false},
      {"no latin-1 form", QString::fromUtf8(kPower), "\xE9\x9B\xBB\xE6\xBA\x90\xFF", false},
      {"ascii", "VCC", "VCC", true},
      {"ascii differs", "VCC", "VCC1", false},
      {"empty", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BoardTextKey key(c.typed.toUtf8().toStdString());
    EXPECT_EQ(key.Matches(c.stored), c.matches);
    EXPECT_EQ(c.matches, BoardText(c.stored) == c.typed);
  }
}

TEST(BoardTextKey, UpperCaseMatchIsAsciiOnly) {
  const BoardTextKey key(std::string("U\xC3\xA9") + "1");  // "Ué1"
  EXPECT_TRUE(
      key.MatchesUpper("u\xE9"
                       "1"));
  EXPECT_TRUE(
      key.MatchesUpper("u\xC3\xA9"
                       "1"));
  EXPECT_FALSE(
      key.MatchesUpper("u\xC9"
                       "1"));  // É is not é upper-cased
  EXPECT_FALSE(
      key.Matches("u\xE9"
                  "1"));
}

TEST(BoardTextKey, KeyBytesThatAreNoUtf8ReadAsLatin1) {
  // krwtool takes keys from the command line as bytes.
  const BoardTextKey key("R\xE9");
  EXPECT_EQ(key.Utf8(), std::string("R") + kEUtf8);
  EXPECT_TRUE(key.Matches("R\xE9"));
  EXPECT_TRUE(key.Matches(std::string("R") + kEUtf8));
}

}  // namespace
}  // namespace platform
