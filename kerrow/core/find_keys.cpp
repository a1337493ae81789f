#include "find_keys.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "board_data.h"
#include "field_conversions.h"
#include "platform/board_text.h"
#include "search_inputs.h"
#include "view_text.h"

namespace kerrow {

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
  return WholeNumber(text).value_or(0);
}

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return std::nullopt;
  // from_chars takes a minus but no plus, and one sign only.
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') ++first;
  if (first == last || (*first == '-' && first != text.data())) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec == std::errc() && end == last) return value;
  return std::nullopt;
}

std::string AsciiUpperBytes(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return UpperCopy(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string TrimBlanks(std::string_view text) {
  return std::string(Trimmed(text));
}

std::string PartKey(const QString& typed) {
  return std::string(platform::BoardTextPrefix(AsciiUpperBytes(typed), 14));
}

std::string CutPartKey(const std::string& key) {
  const std::size_t cut = key.find_first_of(":._-/\\");
  const std::string_view before =
      std::string_view(key).substr(0, cut == std::string::npos ? key.size() : cut);
  return std::string(platform::BoardTextPrefix(before, kSearchNameMax));
}

PinKey SplitPinKey(const QString& typed) {
  PinKey key;
  const std::string upper = AsciiUpperBytes(typed);
  const std::string_view kept = platform::BoardTextPrefix(upper, 20);
  if (kept.empty()) return key;
  const std::size_t dot = kept.find('.');
  if (dot == std::string_view::npos) return key;
  key.Valid = true;
  const std::string_view pin = kept.substr(dot + 1);
  const std::optional<std::int32_t> number = WholeNumber(pin);
  key.PinNumber = number.value_or(0);
  if (!number) key.PinName = std::string(Trimmed(pin));
  key.PartName = std::string(platform::BoardTextPrefix(kept.substr(0, dot), kSearchNameMax));
  key.KeptUpper = platform::BoardText(kept);
  return key;
}

std::int32_t PinSearchNumberOf(const BoardData& board, const PinKey& key) {
  if (key.PinName.empty()) return key.PinNumber;
  const platform::BoardTextKey part(key.PartName);
  const platform::BoardTextKey name(key.PinName);
  const std::int32_t pins = std::min(board.PinCount, kPinCapacity);
  for (std::int32_t i = 0; i < pins; ++i) {
    const PinRecord& pin = board.Pins[static_cast<std::size_t>(i)];
    if (name.MatchesUpper(pin.PinName) && part.MatchesUpper(pin.PartName)) return pin.PinNumber;
  }
  return key.PinNumber;
}

}  // namespace kerrow
