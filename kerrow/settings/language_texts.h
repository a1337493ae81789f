#pragma once
// The texts of Kerrow that change with the language: 55 numbered
// slots, English or Traditional Chinese. Held as Unicode; the Big5 code page
// of the Windows program is a detail of that platform.
#include <QString>
#include <array>

#include "platform/language.h"

namespace kerrow {

constexpr int kLanguageSlotCount = 55;
using platform::kLanguageChinese;
using platform::kLanguageEnglish;

// Slot numbers. 45, 46, 47 and 50 are not used and stay empty.
enum TextSlot : int {
  kTextReadPinData = 0,
  kTextReadNalData = 1,
  kTextReadForData = 2,
  kTextPleaseWait = 3,
  kTextNowLoading = 4,
  kTextFile = 5,
  kTextOpen = 6,
  kTextSaveToBeInitialState = 7,
  kTextExit = 8,
  kTextView = 9,
  kTextShowPinMap = 10,
  kTextShowNailMap = 11,
  kTextShowPinNailMap = 12,
  kTextShowHidePartName = 13,
  kTextShowHideNailNumber = 14,
  kTextClearSelect = 15,
  kTextFind = 16,
  kTextFindNailByNailNumber = 17,
  kTextFindNailByNetName = 18,
  kTextFindComponentPart = 19,
  kTextFindComponentPin = 20,
  kTextFindNetByNetName = 21,
  kTextFindNetByNailNumber = 22,
  kTextMotion = 23,
  kTextMirror = 24,
  kTextRotate = 25,
  kTextRotateRight = 26,
  kTextRotateLeft = 27,
  kTextFlip = 28,
  kTextTop = 29,
  kTextBottom = 30,
  kTextFit = 31,
  kTextZoomIn = 32,
  kTextZoomOut = 33,
  kTextMoveUp = 34,
  kTextMoveDown = 35,
  kTextMoveLeft = 36,
  kTextMoveRight = 37,
  kTextClearInformation = 38,
  kTextSetup = 39,
  kTextSetColor = 40,
  kTextLanguage = 41,
  kTextChinese = 42,
  kTextEnglish = 43,
  kTextRate = 44,
  kTextTopView = 48,
  kTextBottomView = 49,
  kTextInputNailNumber = 51,
  kTextInputNetName = 52,
  kTextInputComponentPartName = 53,
  kTextInputComponentNameAndPinNumber = 54,
};

struct LanguageTexts {
  LanguageTexts();  // the English column, CurrentLanguage 0

  std::array<QString, kLanguageSlotCount> Slots;
  // 0 English, 1 Chinese: always the language the slots hold.
  int CurrentLanguage = kLanguageEnglish;

  // An empty text for a slot number outside 0..54.
  const QString& operator[](int slot) const;
};

// Fills every slot with the column of the language and sets CurrentLanguage;
// any language other than 0 or 1 changes nothing.
void SetLanguageTexts(LanguageTexts& texts, int language);

// The text of one slot in one language; empty for unused slots and bad
// numbers.
QString LanguageText(int language, int slot);

// The not-found text of status panel 2 in the current language.
QString NotFoundText(int language);

// The standard dialog buttons OK and Cancel (input boxes, message boxes,
// the open and colour dialogs), which follow the chosen language too.
QString OkButtonText(int language);
QString CancelButtonText(int language);

// The texts of exports and printing are the export's own, shared with
// KerrowR4 (canvas/export_texts.h), numbered by the same language constants.

}  // namespace kerrow
