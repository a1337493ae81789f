#include "brd_loader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "conversions.h"
#include "file_bytes.h"

namespace kerrowr4 {
namespace {

// Blanks as the C library's isspace sees them in the "C" locale.
inline bool IsSpace(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

enum class NumberRead { Ok, End, Malformed };

// The file as a stream of words separated by any white space. Sections are
// looked for from the current position (or from the start after Rewind).
class WordReader {
 public:
  explicit WordReader(std::string_view text)
      : begin_(text.data()), cur_(text.data()), end_(text.data() + text.size()) {}

  void Rewind() { cur_ = begin_; }
  bool AtEnd() const { return SkipSpace(cur_) == end_; }
  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - cur_); }

  bool Next(std::string_view& word) {
    const char* p = SkipSpace(cur_);
    if (p == end_) {
      cur_ = p;
      return false;
    }
    const char* const start = p;
    while (p < end_ && !IsSpace(static_cast<unsigned char>(*p))) ++p;
    word = std::string_view(start, static_cast<std::size_t>(p - start));
    cur_ = p;
    return true;
  }

  // A signed decimal 32-bit integer as a word of its own, read in one pass
  // (most words of a board are numbers). A word that is not one is consumed
  // and reported as Malformed.
  NumberRead NextNumber(std::int32_t& value) {
    const char* p = SkipSpace(cur_);
    if (p == end_) {
      cur_ = p;
      return NumberRead::End;
    }
    const bool negative = *p == '-';
    const bool signed_ = negative || *p == '+';
    p += signed_;
    const char* const digits = p;
    std::uint64_t magnitude = 0;
    unsigned digit;
    // The cap keeps the sum from wrapping on very long digit runs.
    while (p < end_ && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9) {
      magnitude = std::min<std::uint64_t>(magnitude * 10 + digit, std::uint64_t{1} << 32);
      ++p;
    }
    const bool ended = p == end_ || IsSpace(static_cast<unsigned char>(*p));
    const std::uint64_t limit = (std::uint64_t{1} << 31) - (negative ? 0 : 1);
    if (ended && p > digits && magnitude <= limit) {
      value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                       : static_cast<std::int32_t>(magnitude);
      cur_ = p;
      return NumberRead::Ok;
    }
    while (p < end_ && !IsSpace(static_cast<unsigned char>(*p))) ++p;
    cur_ = p;
    return NumberRead::Malformed;
  }

  // Reads words until one equals the keyword (true, positioned after it) or
  // the text ends (false). The first word equal to the keyword is the first
  // occurrence of its bytes with white space or the text's ends on both
  // sides, so a fast substring search finds it.
  bool FindKeyword(std::string_view keyword) {
    const char* from = cur_;
    while (from < end_) {
      const void* hit =
          memmem(from, static_cast<std::size_t>(end_ - from), keyword.data(), keyword.size());
      if (!hit) break;
      const char* const p = static_cast<const char*>(hit);
      const char* const after = p + keyword.size();
      const bool startsWord = p == begin_ || IsSpace(static_cast<unsigned char>(p[-1]));
      const bool endsWord = after == end_ || IsSpace(static_cast<unsigned char>(*after));
      if (startsWord && endsWord) {
        cur_ = after;
        return true;
      }
      from = p + 1;
    }
    cur_ = end_;
    return false;
  }

 private:
  const char* SkipSpace(const char* p) const {
    while (p < end_ && IsSpace(static_cast<unsigned char>(*p))) ++p;
    return p;
  }

  const char* begin_;
  const char* cur_;
  const char* end_;
};

// Rows to reserve for a section: the file's count, but never more than the
// rest of the file could hold (each field takes at least two bytes).
std::size_t ReserveFor(std::int32_t count, const WordReader& reader, std::size_t fieldsPerRow) {
  if (count <= 0) return 0;
  const std::size_t fit = reader.Remaining() / (2 * fieldsPerRow) + 1;
  return std::min(static_cast<std::size_t>(count), fit);
}

// Reads a section's count after its keyword; a missing or malformed count
// gives an empty section.
std::int32_t ReadCount(WordReader& reader) {
  std::int32_t count = 0;
  return reader.NextNumber(count) == NumberRead::Ok ? count : 0;
}

// Reads up to `count` records with readRow; a record cut short by the end
// of the file or a malformed number ends the section with the rows before it.
// A section the end of the file cuts short is noted in endsEarly.
template <typename Row, typename ReadRow>
void ReadRows(WordReader& reader, const char* keyword, std::int32_t count,
              std::size_t fieldsPerRow, std::vector<Row>& rows,
              std::vector<BrdShortSection>& endsEarly, ReadRow readRow) {
  rows.reserve(ReserveFor(count, reader, fieldsPerRow));
  for (std::int32_t i = 0; i < count; ++i) {
    if (!readRow(rows.emplace_back())) {
      rows.pop_back();
      if (reader.AtEnd())
        endsEarly.push_back({keyword, count, static_cast<std::int32_t>(rows.size())});
      break;
    }
  }
}

bool Num(WordReader& reader, std::int32_t& value) {
  return reader.NextNumber(value) == NumberRead::Ok;
}

bool Word(WordReader& reader, std::string& out) {
  std::string_view word;
  if (!reader.Next(word)) return false;
  out.assign(word.data(), word.size());
  return true;
}

bool HasAnyKeyword(std::string_view bytes, std::initializer_list<std::string_view> keywords) {
  for (const std::string_view keyword : keywords) {
    WordReader reader(bytes);
    if (reader.FindKeyword(keyword)) return true;
  }
  return false;
}

}  // namespace

std::int32_t ComputeCheck(std::int32_t fileWidth, std::int32_t fileHeight, std::int32_t n,
                          std::int32_t x0, std::int32_t y0) {
  // Unsigned arithmetic wraps by definition; the signed result is its
  // two's-complement reading.
  const std::uint32_t sum = static_cast<std::uint32_t>(fileWidth) * kCheckWeights[0] +
                            static_cast<std::uint32_t>(fileHeight) * kCheckWeights[1] +
                            static_cast<std::uint32_t>(n) * kCheckWeights[2] +
                            (static_cast<std::uint32_t>(x0) + static_cast<std::uint32_t>(y0)) *
                                (kCheckWeights[3] + kCheckWeights[4]);
  std::int32_t result;
  std::memcpy(&result, &sum, sizeof result);
  return result;
}

BrdParseResult ParseBrd(std::string_view bytes) {
  BrdParseResult result;
  BrdBoard& board = result.Board;
  WordReader reader(bytes);

  // The check number is the first word; when that is no number the check
  // number stays 0 and the word is looked at again as a possible keyword.
  if (reader.NextNumber(board.CheckNumber) != NumberRead::Ok) {
    board.CheckNumber = 0;
    reader.Rewind();
  }

  std::int32_t n = 0;
  const bool outline = reader.FindKeyword("BRDOUT:");
  if (outline) {
    const bool header =
        Num(reader, n) && Num(reader, board.FileWidth) && Num(reader, board.FileHeight);
    if (header) {
      ReadRows(reader, "BRDOUT:", n, 2, board.Outline, result.EndsEarly,
               [&](BrdOutlinePoint& p) { return Num(reader, p.X) && Num(reader, p.Y); });
    }
  }
  result.OutlineHeaderCount = n;
  board.BoardWidth = board.FileWidth;
  board.BoardHeight = board.FileHeight;
  const BrdOutlinePoint first =
      n >= 1 && !board.Outline.empty() ? board.Outline[0] : BrdOutlinePoint{};
  result.ExpectedCheck = ComputeCheck(board.FileWidth, board.FileHeight, n, first.X, first.Y);
  // A file without a single section keyword (empty, binary, any other
  // text) would pass the check with zeros: it is no board.
  result.HasSection = outline || HasAnyKeyword(bytes, {"NETS:", "PINS:", "PARTS:", "NAILS:"});
  result.Accepted = result.HasSection && board.CheckNumber == result.ExpectedCheck;
  if (!result.Accepted) return result;

  reader.Rewind();
  if (reader.FindKeyword("NETS:")) {
    const std::int32_t count = ReadCount(reader);
    board.NetNames.reserve(ReserveFor(count, reader, 2) + 1);
    std::string_view ignoredNumber, name;
    for (std::int32_t i = 0; i < count; ++i) {
      // The number before each name plays no part: nets are numbered by
      // their position in the section.
      if (!reader.Next(ignoredNumber) || !reader.Next(name)) {
        result.EndsEarly.push_back({"NETS:", count, board.NetCount()});
        break;
      }
      board.NetNames.emplace_back(name);
    }
  }

  reader.Rewind();
  if (reader.FindKeyword("PINS:")) {
    ReadRows(reader, "PINS:", ReadCount(reader), 4, board.Pins, result.EndsEarly, [&](BrdPin& p) {
      return Num(reader, p.X) && Num(reader, p.Y) && Num(reader, p.Net) && Num(reader, p.Side);
    });
  }

  // "NAILS:" is looked for only after the parts, without going back: a
  // nails section placed before the parts is never read.
  reader.Rewind();
  if (reader.FindKeyword("PARTS:")) {
    ReadRows(reader, "PARTS:", ReadCount(reader), 7, board.Parts, result.EndsEarly, [&](BrdPart& p) {
      return Word(reader, p.Name) && Num(reader, p.X1) && Num(reader, p.Y1) && Num(reader, p.X2) &&
             Num(reader, p.Y2) && Num(reader, p.FirstPin) && Num(reader, p.Side);
    });
  }
  if (reader.FindKeyword("NAILS:")) {
    ReadRows(reader, "NAILS:", ReadCount(reader), 5, board.Nails, result.EndsEarly, [&](BrdNail& p) {
      return Num(reader, p.Number) && Num(reader, p.X) && Num(reader, p.Y) && Num(reader, p.Net) &&
             Num(reader, p.Side);
    });
  }
  return result;
}

std::string EndsEarlyText(const BrdShortSection& section) {
  return "File ends early in section " + section.Keyword + " " +
         std::to_string(section.Promised) + " records promised, " + std::to_string(section.Held) +
         " held.";
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::string bytes;
  std::string error;
  if (platform::ReadFileBytes(path, bytes, error) != platform::FileReadResult::Ok) {
    return std::nullopt;
  }
  return bytes;
}

std::string ConFilePath(const std::string& boardPath) {
  static const char kBrd[] = ".brd";
  bool brd = boardPath.size() >= 4;
  for (std::size_t i = 0; brd && i < 4; ++i) {
    char c = boardPath[boardPath.size() - 4 + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    brd = c == kBrd[i];
  }
  return brd ? boardPath.substr(0, boardPath.size() - 3) + "con" : boardPath + ".con";
}

std::optional<std::int32_t> ParseConValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t digits = i;
  std::int64_t magnitude = 0;
  // Like "%d" of the C library: the leading digits count, whatever follows;
  // a value beyond 32 bits saturates (it is capped far below anyway).
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), std::int64_t{1} << 32);
  if (i == digits) return std::nullopt;
  const std::int64_t value = negative ? -magnitude : magnitude;
  return platform::SaturateInt32(value);
}

std::int32_t OpeningDefaultSize(std::int32_t conValue) {
  return std::clamp(conValue, 2, 10);
}

bool IsBrdPath(std::string_view path) {
  if (path.size() < 4) return false;
  const std::string_view ext = path.substr(path.size() - 4);
  static constexpr char kBrd[] = ".brd";
  for (std::size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(ext[i])) != kBrd[i]) return false;
  return true;
}

}  // namespace kerrowr4
