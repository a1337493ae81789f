#pragma once
// The two languages both viewers' texts come in. A language is a plain
// number: it is what the settings store and what the Windows program kept.
namespace platform {

constexpr int kLanguageEnglish = 0;
constexpr int kLanguageChinese = 1;

}  // namespace platform
