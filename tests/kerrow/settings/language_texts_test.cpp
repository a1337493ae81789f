#include "language_texts.h"

#include <gtest/gtest.h>

namespace kerrow {
namespace {

TEST(LanguageTexts, StartsInEnglish) {
  LanguageTexts texts;
  EXPECT_EQ(texts.CurrentLanguage, kLanguageEnglish);
  EXPECT_EQ(texts[kTextReadNalData], QStringLiteral("Read Nal Data"));
  EXPECT_EQ(texts[kTextReadForData], QStringLiteral("Read For Data"));
  EXPECT_EQ(texts[kTextTopView], QStringLiteral("Top View"));
  EXPECT_EQ(texts[kTextRate], QStringLiteral("Rate"));
}

TEST(LanguageTexts, UnusedSlotsAndBadNumbersAreEmpty) {
  LanguageTexts texts;
  for (int slot : {45, 46, 47, 50, -1, 55}) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(texts[slot].isEmpty());
  }
}

struct SlotCase {
  int slot;
  const char* english;
  const char* chinese;  // UTF-8
};

TEST(LanguageTexts, BothColumnsAsListed) {
  const SlotCase cases[] = {
      {0, "Read Pin Data", u8"讀取 Pin 資料"},
      {4, "Now Loading...", u8"正在載入中…"},
      {3, "Please Wait!", u8"請稍待！"},
      {12, "Show Pin+Nail Map", u8"顯示 Pin+Nail 圖"},
      {21, "Find Net (By Net Name)", u8"尋找相連之零件及針點 (By Net Name)"},
      {24, "Mirror", u8"左右鏡射"},
      {25, "Rotate", u8"旋轉"},
      {28, "Flip", u8"上下翻轉"},
      {44, "Rate", u8"比率"},
      {48, "Top View", u8"上視圖"},
      {49, "Bottom View", u8"下視圖"},
      {53, "Input Component Part Name", u8"輸入零件名稱"},
      {54, "Input ComponentName And PinNumber (ex: U1.10)",
       u8"輸入零件名稱及腳位號碼(ex:U1.100)           "},
  };
  LanguageTexts texts;
  SetLanguageTexts(texts, kLanguageChinese);
  EXPECT_EQ(texts.CurrentLanguage, kLanguageChinese);
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(texts[c.slot], QString::fromUtf8(c.chinese));
    EXPECT_EQ(LanguageText(kLanguageEnglish, c.slot), QString::fromUtf8(c.english));
  }
}

TEST(LanguageTexts, ChineseThenEnglishRestoresEveryText) {
  const LanguageTexts english;
  LanguageTexts texts;
  SetLanguageTexts(texts, kLanguageChinese);
  SetLanguageTexts(texts, kLanguageEnglish);
  EXPECT_EQ(texts.CurrentLanguage, kLanguageEnglish);
  for (int slot = 0; slot < kLanguageSlotCount; ++slot) EXPECT_EQ(texts[slot], english[slot]);
  EXPECT_EQ(texts[1], QStringLiteral("Read Nal Data"));
  EXPECT_EQ(texts[2], QStringLiteral("Read For Data"));
}

TEST(LanguageTexts, Slot54TrailingSpaces) {
  const QString chinese = LanguageText(kLanguageChinese, 54);
  EXPECT_TRUE(chinese.endsWith(QString(11, QLatin1Char(' '))));
  EXPECT_FALSE(chinese.endsWith(QString(12, QLatin1Char(' '))));
  EXPECT_FALSE(LanguageText(kLanguageEnglish, 54).endsWith(QLatin1Char(' ')));
}

TEST(LanguageTexts, EveryUsedSlotIsFilledInBothLanguages) {
  for (int slot = 0; slot < kLanguageSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    const bool unused = slot == 45 || slot == 46 || slot == 47 || slot == 50;
    EXPECT_EQ(LanguageText(kLanguageEnglish, slot).isEmpty(), unused);
    EXPECT_EQ(LanguageText(kLanguageChinese, slot).isEmpty(), unused);
  }
}

TEST(LanguageTexts, OtherLanguageValuesChangeNothing) {
  LanguageTexts texts;
  SetLanguageTexts(texts, kLanguageChinese);
  SetLanguageTexts(texts, 2);
  SetLanguageTexts(texts, -1);
  EXPECT_EQ(texts.CurrentLanguage, kLanguageChinese);
  EXPECT_EQ(texts[kTextTopView], QString::fromUtf8(u8"上視圖"));
}

TEST(LanguageTexts, NotFoundTexts) {
  EXPECT_EQ(NotFoundText(kLanguageEnglish), QStringLiteral("Not Find"));
  EXPECT_EQ(NotFoundText(kLanguageChinese), QString::fromUtf8(u8"查無此點(零件)"));
}

}  // namespace
}  // namespace kerrow
