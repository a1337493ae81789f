#pragma once
// Texts of the language switch that are not slots of LanguageTexts: the
// company prefix of the caption (the core rewrites status panels 0 and 1).
#include <QString>

#include "language_texts.h"

namespace kerrow::ui {

// "Tavira " or "澄岳 " (each ending with one space).
QString CompanyPrefix(int language);
// The caption before a board's path: the prefix, "Kerrow" and four spaces.
QString OpenCaptionText(int language);

}  // namespace kerrow::ui
