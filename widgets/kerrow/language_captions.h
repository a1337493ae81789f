#pragma once
// Texts of the language switch that are not slots of
// LanguageTexts: the company prefix of the caption, and the rewriting of
// status panels 0 and 1 into the other language.
#include <QString>

#include "language_texts.h"

namespace kerrow::ui {

// "Tavira " or "澄岳 " (each ending with one space).
QString CompanyPrefix(int language);
// The caption before a board's path: the prefix, "Kerrow" and four spaces.
QString OpenCaptionText(int language);
// For ApplyLanguage: "Top View (Pin Map)" in the other language.
QString RewriteSidePanel(const QString& panel0, const LanguageTexts& texts);
// For ApplyLanguage: "Mirror,Rotate 90,Rate=1.5" in the other language.
QString RewriteModifierPanel(QString panel1, const LanguageTexts& texts);

}  // namespace kerrow::ui
