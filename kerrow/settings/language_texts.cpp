#include "language_texts.h"

namespace kerrow {
namespace {

// Both language columns exactly as listed ("Nal" in slot 1, "For" in slot 2,
// eleven trailing spaces in the Chinese slot 54). Empty entries are unused slots.
struct SlotTexts {
  const char* English;
  const char* Chinese;
};

constexpr SlotTexts kSlotTexts[kLanguageSlotCount] = {
    /*  0 */ {u8"Read Pin Data", u8"讀取 Pin 資料"},
    /*  1 */ {u8"Read Nal Data", u8"讀取 Nal 資料"},
    /*  2 */ {u8"Read For Data", u8"讀取 For 資料"},
    /*  3 */ {u8"Please Wait!", u8"請稍待！"},
    /*  4 */ {u8"Now Loading...", u8"正在載入中…"},
    /*  5 */ {u8"File", u8"檔案"},
    /*  6 */ {u8"Open", u8"開啟"},
    /*  7 */ {u8"Save to be Initial State", u8"存成初始狀態"},
    /*  8 */ {u8"Exit", u8"離開"},
    /*  9 */ {u8"View", u8"檢視"},
    /* 10 */ {u8"Show Pin Map", u8"顯示 Pin 圖"},
    /* 11 */ {u8"Show Nail Map", u8"顯示 Nail 圖"},
    /* 12 */ {u8"Show Pin+Nail Map", u8"顯示 Pin+Nail 圖"},
    /* 13 */ {u8"Show/Hide Part Name", u8"顯示/隱藏零件名稱"},
    /* 14 */ {u8"Show/Hide Nail Number", u8"顯示/隱藏針點號碼"},
    /* 15 */ {u8"Clear Select", u8"清除選擇"},
    /* 16 */ {u8"Find", u8"尋找"},
    /* 17 */ {u8"Find Nail (By Nail Number)", u8"尋找針點位置 (By Nail Number)"},
    /* 18 */ {u8"Find Nail (By Net Name)", u8"尋找針點位置 (By Net Name)"},
    /* 19 */ {u8"Find Component Part", u8"尋找零件位置"},
    /* 20 */ {u8"Find Component Pin", u8"尋找零件腳位"},
    /* 21 */ {u8"Find Net (By Net Name)", u8"尋找相連之零件及針點 (By Net Name)"},
    /* 22 */ {u8"Find Net (By Nail Number)", u8"尋找相連之零件及針點 (By Nail Number)"},
    /* 23 */ {u8"Motion", u8"動作"},
    /* 24 */ {u8"Mirror", u8"左右鏡射"},
    /* 25 */ {u8"Rotate", u8"旋轉"},
    /* 26 */ {u8"Rotate (Right)", u8"向右旋轉"},
    /* 27 */ {u8"Rotate (Left)", u8"向左旋轉"},
    /* 28 */ {u8"Flip", u8"上下翻轉"},
    /* 29 */ {u8"Top", u8"上層"},
    /* 30 */ {u8"Bottom", u8"底層"},
    /* 31 */ {u8"Fit", u8"回復"},
    /* 32 */ {u8"Zoom In", u8"放大"},
    /* 33 */ {u8"Zoom Out", u8"縮小"},
    /* 34 */ {u8"Move Up", u8"上移"},
    /* 35 */ {u8"Move Down", u8"下移"},
    /* 36 */ {u8"Move Left", u8"左移"},
    /* 37 */ {u8"Move Right", u8"右移"},
    /* 38 */ {u8"Clear Information", u8"清除資訊"},
    /* 39 */ {u8"Setup", u8"設定"},
    /* 40 */ {u8"Set Color", u8"設定顏色"},
    /* 41 */ {u8"Language", u8"語言"},
    /* 42 */ {u8"Chinese", u8"中文"},
    /* 43 */ {u8"English", u8"英文"},
    /* 44 */ {u8"Rate", u8"比率"},
    /* 45 */ {"", ""},
    /* 46 */ {"", ""},
    /* 47 */ {"", ""},
    /* 48 */ {u8"Top View", u8"上視圖"},
    /* 49 */ {u8"Bottom View", u8"下視圖"},
    /* 50 */ {"", ""},
    /* 51 */ {u8"Input Nail Number", u8"輸入針點號碼"},
    /* 52 */ {u8"Input Net Name", u8"輸入 Net 名稱"},
    /* 53 */ {u8"Input Component Part Name", u8"輸入零件名稱"},
    /* 54 */
    {u8"Input ComponentName And PinNumber (ex: U1.10)",
     u8"輸入零件名稱及腳位號碼(ex:U1.100)           "},
};

QString FromUtf8Literal(const char* text) {
  // u8 literals are char8_t in C++20 but char in C++17, which this project uses.
  return QString::fromUtf8(text);
}

}  // namespace

LanguageTexts::LanguageTexts() {
  SetLanguageTexts(*this, kLanguageEnglish);
}

const QString& LanguageTexts::operator[](int slot) const {
  static const QString empty;
  if (slot < 0 || slot >= kLanguageSlotCount) return empty;
  return Slots[static_cast<std::size_t>(slot)];
}

QString LanguageText(int language, int slot) {
  if (slot < 0 || slot >= kLanguageSlotCount) return {};
  if (language == kLanguageEnglish) return FromUtf8Literal(kSlotTexts[slot].English);
  if (language == kLanguageChinese) return FromUtf8Literal(kSlotTexts[slot].Chinese);
  return {};
}

void SetLanguageTexts(LanguageTexts& texts, int language) {
  if (language != kLanguageEnglish && language != kLanguageChinese) return;
  for (int slot = 0; slot < kLanguageSlotCount; ++slot)
    texts.Slots[static_cast<std::size_t>(slot)] = LanguageText(language, slot);
  texts.CurrentLanguage = language;
}

QString NotFoundText(int language) {
  if (language == kLanguageChinese) return QString::fromUtf8(u8"查無此點(零件)");
  return QStringLiteral("Not Find");
}

QString OkButtonText(int language) {
  if (language == kLanguageChinese) return QString::fromUtf8(u8"確定");
  return QStringLiteral("OK");
}

QString CancelButtonText(int language) {
  if (language == kLanguageChinese) return QString::fromUtf8(u8"取消");
  return QStringLiteral("Cancel");
}

}  // namespace kerrow
