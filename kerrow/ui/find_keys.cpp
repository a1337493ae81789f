#include "find_keys.h"

#include <algorithm>
#include <climits>

#include "field_conversions.h"
#include "search_inputs.h"
#include "view_text.h"

namespace kerrow::ui {

namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trimmed(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

}  // namespace

std::int32_t LeadingNumber(std::string_view text) {
  const std::int64_t value = ConvertListNumber(text);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::int32_t WholeNumberOrZero(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return 0;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return 0;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<std::int64_t>(INT32_MAX) + 1) return 0;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return static_cast<std::int32_t>(value);
}

std::string AsciiUpperBytes(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return UpperCopy(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string TrimBlanks(std::string_view text) {
  return std::string(Trimmed(text));
}

std::string PartKey(const QString& typed) {
  return AsciiUpperBytes(typed.left(14));
}

std::string CutPartKey(const std::string& key) {
  const std::size_t cut = key.find_first_of(":._-/\\");
  std::string out = cut == std::string::npos ? key : key.substr(0, cut);
  if (out.size() > static_cast<std::size_t>(kSearchNameMax)) out.resize(kSearchNameMax);
  return out;
}

PinKey SplitPinKey(const QString& typed) {
  PinKey key;
  const QString kept = typed.left(20);
  if (kept.isEmpty()) return key;
  const qsizetype dot = kept.indexOf('.');
  if (dot < 0) return key;
  key.Valid = true;
  key.PinNumber = WholeNumberOrZero(kept.mid(dot + 1).toLatin1().toStdString());
  key.PartName = AsciiUpperBytes(kept.left(dot));
  if (key.PartName.size() > static_cast<std::size_t>(kSearchNameMax))
    key.PartName.resize(kSearchNameMax);
  key.KeptUpper = QString::fromLatin1(AsciiUpperBytes(kept).c_str());
  return key;
}

}  // namespace kerrow::ui
