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
}

}  // namespace
}  // namespace kerrow
