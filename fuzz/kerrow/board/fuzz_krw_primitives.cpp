// The .krw container's primitives on any bytes: the line store OpenFile_CS
// (from memory and from a file), the field splitter ExtractString_CS on
// every line with a space and with the input's first byte as delimiter, the
// line scrambling, and the field conversions on every field. Also the
// whole-file codec: whatever EncodeBoardText accepts decodes back.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "field_conversions.h"
#include "fuzz_support.h"
#include "krw_codec.h"
#include "line_primitives.h"

namespace {

using namespace kerrow;

bool IsCSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// atof rules as the C library applies them, for texts whose number part has
// none of the forms our reader leaves out on purpose (inf, nan, hexadecimal).
bool ComparableWithStrtod(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size()) {
    const char c = text[i];
    if (c == 'i' || c == 'I' || c == 'n' || c == 'N') return false;
    if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) return false;
  }
  return true;
}

void CheckConversions(std::string_view field) {
  const auto tried = TryConvertInteger(field);
  FUZZ_CHECK(ConvertInteger(field, 12345) == (tried ? *tried : 12345));
  if (!field.empty()) {
    const auto afterPrefix = TryConvertInteger(field.substr(1));
    FUZZ_CHECK(ConvertIntegerAfterPrefix(field, -7) == (afterPrefix ? *afterPrefix : -7));
  }

  const std::string z(field);  // a C string: the C library stops at a zero byte
  const double mine = ConvertDecimalDouble(field);
  if (ComparableWithStrtod(z.c_str())) {
    const double theirs = std::strtod(z.c_str(), nullptr);
    FUZZ_CHECK((std::isnan(mine) && std::isnan(theirs)) || mine == theirs);
  }
  (void)ConvertDecimal(field);

  const long long atol = std::strtoll(z.c_str(), nullptr, 10);
  // Below -2^63 the C library gives its lowest value, ours the negated
  // highest; both are far outside every range a reader accepts.
  const std::int64_t list = ConvertListNumber(field);
  FUZZ_CHECK(list == atol || (atol == LLONG_MIN && list == -LLONG_MAX));

  if (const auto whole = ParseWholeDecimal(field)) {
    // A whole decimal number is also what atof reads from the same text.
    FUZZ_CHECK(*whole == ConvertDecimalDouble(field) || std::isnan(*whole));
  }
}

void CheckSplit(ExtractString_CS& fields, std::string_view text, char delimiter) {
  fields.Split(text, delimiter);
  const bool hasDelimiter = text.find(delimiter) != std::string_view::npos;
  if (!hasDelimiter) {
    FUZZ_CHECK(fields.GetStatus() == kStatusNoData && fields.GetCount() == 0);
    return;
  }
  FUZZ_CHECK(fields.GetStatus() == kStatusOk);
  FUZZ_CHECK(fields.GetCount() >= 1);
  FUZZ_CHECK(static_cast<std::size_t>(fields.GetCount()) <= text.size() / 2 + 1);
  std::size_t total = 0;
  for (std::int32_t i = 1; i <= fields.GetCount(); ++i) {
    const std::string_view f = fields.GetField(i);
    FUZZ_CHECK(f.find(delimiter) == std::string_view::npos);
    FUZZ_CHECK(f.empty() == (fields.GetCount() == 1 && total == 0 &&
                             text.find_first_not_of(delimiter) == std::string_view::npos));
    total += f.size();
    CheckConversions(f);
  }
  FUZZ_CHECK(fields.GetStatus() == kStatusOk);
  FUZZ_CHECK(fields.GetField(0).empty() && fields.GetStatus() == kStatusIndexOutOfRange);
  FUZZ_CHECK(fields.GetField(fields.GetCount() + 1).empty());
  FUZZ_CHECK(fields.GetField(INT32_MIN).empty() && fields.GetField(INT32_MAX).empty());
}

void CheckStore(OpenFile_CS& store, std::string_view bytes) {
  if (bytes.empty()) {
    FUZZ_CHECK(store.GetStatus() == kStatusNoData && store.GetCount() == 0);
    return;
  }
  FUZZ_CHECK(store.GetStatus() == kStatusOk);
  std::size_t lineFeeds = 0;
  for (char c : bytes) lineFeeds += c == '\n';
  FUZZ_CHECK(static_cast<std::size_t>(store.GetCount()) <= lineFeeds + 1);
  FUZZ_CHECK(store.GetCount() >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);

  OpenFile_CS store;
  store.LoadBytes(input);
  CheckStore(store, input);

  static const std::string path = fuzz::ScratchPath("lines.krw");
  fuzz::WriteFile(path, input);
  OpenFile_CS fromFile(path);
  CheckStore(fromFile, input);
  FUZZ_CHECK(fromFile.GetCount() == store.GetCount());

  const char delimiter = size > 0 ? static_cast<char>(data[0]) : ' ';
  ExtractString_CS fields;
  std::string buffer;
  for (std::int32_t i = 0; i <= store.GetCount() + 1; ++i) {
    const std::string_view line = store.GetLine(i);
    if (i < 1 || i > store.GetCount()) {
      FUZZ_CHECK(line.empty() && store.GetStatus() == kStatusIndexOutOfRange);
      continue;
    }
    FUZZ_CHECK(line == fromFile.GetLine(i));
    FUZZ_CHECK(line.find('\n') == std::string_view::npos);
    FUZZ_CHECK(line.find('\r') == std::string_view::npos);
    FUZZ_CHECK(line.find('\0') == std::string_view::npos);

    // DescrambleLine on a C string and DescrambleText on the bytes agree.
    buffer.assign(line.data(), line.size());
    buffer.push_back('\0');
    std::string copy = buffer;
    DescrambleLine(buffer.data(), i);
    const std::size_t length = DescrambleText(copy.data(), line.size(), i);
    FUZZ_CHECK(length <= line.size());
    FUZZ_CHECK(std::strlen(buffer.c_str()) >= length);
    FUZZ_CHECK(std::memcmp(buffer.data(), copy.data(), length) == 0);
    // The transform is its own inverse up to where the second pass stops: a
    // byte that became a zero or a line feed.
    const std::size_t stop = std::strcspn(buffer.c_str(), "\n");
    DescrambleLine(buffer.data(), i);
    FUZZ_CHECK(std::memcmp(buffer.data(), line.data(), stop) == 0);

    CheckSplit(fields, line, ' ');
    CheckSplit(fields, std::string_view(copy.data(), length), ' ');
    CheckSplit(fields, line, delimiter);
    (void)TrimControl(line);
    (void)BeforeLineFeed(line);
  }
  FUZZ_CHECK(store.GetLine(INT32_MIN).empty() && store.GetLine(INT32_MAX).empty());

  // The codec: a plain text it accepts decodes to itself, CR LF read as LF.
  std::string stored;
  EncodeProblem problem;
  if (EncodeBoardText(input, stored, &problem)) {
    std::string expected;
    for (std::size_t i = 0; i < input.size(); ++i) {
      if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') continue;
      expected.push_back(input[i]);
    }
    FUZZ_CHECK(DecodeBoardText(stored) == expected);
    FUZZ_CHECK(stored.size() == expected.size());
  } else {
    FUZZ_CHECK(problem.Line >= 1);
    FUZZ_CHECK(!problem.What.empty());
  }
  (void)DecodeBoardText(input);
  return 0;
}
