#include "line_primitives.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "byte_masks.h"

namespace kerrow {

namespace {

// Eight bytes at a time: the readers descramble every line of a board file,
// and a byte loop with its stop tests costs several times a word loop.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

inline bool HasZeroByte(std::uint64_t v) {
  return ((v - kOnes) & ~v & kHighs) != 0;
}

// (base - c) mod 256 in each byte of word, without borrows between bytes.
inline std::uint64_t SubtractBytes(std::uint64_t base, std::uint64_t word) {
  return ((base | kHighs) - (word & ~kHighs)) ^ ((base ^ ~word) & kHighs);
}

// Descrambles buffer[0..size) up to the first zero byte or line feed (left
// as they are) and returns where it stopped. Sets plainZero to the first
// byte that descrambled to zero (size when none).
std::size_t DescrambleUntilStop(char* buffer, std::size_t size, std::int32_t lineNumber,
                                std::size_t& plainZero) {
  const unsigned char base = ScrambleBase(lineNumber);
  const std::uint64_t baseWord = base * kOnes;
  const std::uint64_t lineFeeds = '\n' * kOnes;
  plainZero = size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, buffer + i, 8);
    if (HasZeroByte(word) || HasZeroByte(word ^ lineFeeds)) break;
    const std::uint64_t plain = SubtractBytes(baseWord, word);
    std::memcpy(buffer + i, &plain, 8);
    if (plainZero == size && HasZeroByte(plain)) {
      for (std::size_t j = i; j < i + 8; ++j) {
        if (buffer[j] == '\0') {
          plainZero = j;
          break;
        }
      }
    }
  }
  for (; i < size; ++i) {
    const auto c = static_cast<unsigned char>(buffer[i]);
    if (c == 0 || c == '\n') break;
    const auto d = static_cast<unsigned char>(base - c);
    buffer[i] = static_cast<char>(d);
    if (d == 0 && plainZero == size) plainZero = i;
  }
  return i;
}

}  // namespace

std::size_t DescrambleCopy(const char* source, std::size_t size, char* target,
                           std::int32_t lineNumber) {
  const unsigned char base = ScrambleBase(lineNumber);
  const std::uint64_t baseWord = base * kOnes;
  const std::uint64_t lineFeeds = '\n' * kOnes;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, source + i, 8);
    if (HasZeroByte(word) || HasZeroByte(word ^ lineFeeds)) break;
    const std::uint64_t plain = SubtractBytes(baseWord, word);
    std::memcpy(target + i, &plain, 8);
    if (HasZeroByte(plain)) {
      for (std::size_t j = i;; ++j) {
        if (target[j] == '\0') return j;
      }
    }
  }
  if (i + 8 > size && i < size && size >= 8) {
    // The tail as the last eight bytes: the ones before i were checked and
    // give the same plain bytes again, so only a stop in the tail can show.
    std::uint64_t word;
    std::memcpy(&word, source + size - 8, 8);
    if (!HasZeroByte(word) && !HasZeroByte(word ^ lineFeeds)) {
      const std::uint64_t plain = SubtractBytes(baseWord, word);
      if (!HasZeroByte(plain)) {
        std::memcpy(target + size - 8, &plain, 8);
        return size;
      }
    }
  }
  for (; i < size; ++i) {
    const auto c = static_cast<unsigned char>(source[i]);
    if (c == 0) return i;
    if (c == '\n') {
      target[i] = '\n';
      return i + 1;
    }
    const auto d = static_cast<unsigned char>(base - c);
    if (d == 0) return i;
    target[i] = static_cast<char>(d);
  }
  return size;
}

void DescrambleLine(char* buffer, std::int32_t lineNumber) {
  std::size_t plainZero;
  DescrambleUntilStop(buffer, std::strcspn(buffer, "\n"), lineNumber, plainZero);
}

std::size_t DescrambleText(char* buffer, std::size_t size, std::int32_t lineNumber) {
  std::size_t plainZero;
  const std::size_t stop = DescrambleUntilStop(buffer, size, lineNumber, plainZero);
  if (plainZero < stop) return plainZero;  // a byte that descrambles to zero ends the C string
  return stop < size && buffer[stop] == '\n' ? stop + 1 : stop;
}

bool detail::ContainsFrom(std::string_view text, std::string_view part, std::size_t from) {
  const std::size_t starts = text.size() - part.size() + 1;
  for (std::size_t block = from; block < starts; block += 64) {
    if (ContainsInBlock(text, part, block, std::min<std::size_t>(starts - block, 64))) return true;
  }
  return false;
}

std::string_view TrimControl(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

std::string_view BeforeLineFeed(std::string_view text) {
  const std::size_t lf = text.find('\n');
  return lf == std::string_view::npos ? text : text.substr(0, lf);
}

void OpenFile_CS::Release() {
  data_.clear();
  data_.shrink_to_fit();
  lines_.clear();
  lines_.shrink_to_fit();
  cutPos_ = 0;
  cutLines_ = false;
  Count = 0;
}

void OpenFile_CS::LoadFile(const std::string& fileName) {
  Release();
  std::string error;
  switch (ReadFileBytes(fileName, data_, error)) {
    case FileReadResult::Ok:
      break;
    case FileReadResult::OutOfMemory:
      Status = kStatusOutOfMemory;
      return;
    case FileReadResult::CannotOpen:
      Status = kStatusNoData;
      return;
  }
  Cut();
}

void OpenFile_CS::LoadBytes(std::string_view bytes) {
  Release();
  try {
    data_.assign(bytes.data(), bytes.size());
  } catch (const std::bad_alloc&) {
    Status = kStatusOutOfMemory;
    return;
  }
  Cut();
}

void OpenFile_CS::Cut() {
  if (data_.empty()) {
    Status = kStatusNoData;
    return;
  }
  const char* const base = data_.data();
  const std::size_t size = data_.size();
  // Most files have neither; only then is every line searched for them.
  cutLines_ = std::memchr(base, '\r', size) || std::memchr(base, '\0', size);
  // A line is each maximal run of bytes other than line feeds. Past the last
  // line feed an empty remainder still counts as a line after two or more
  // line feeds in a row, and in a file of line feeds only: so a file of line
  // feeds only holds one empty line, and one that ends in two line feeds an
  // empty last line. The runs are counted here, 64 bytes at a time; a line's
  // place is worked out when it is first asked for, since a reader may want
  // only the lines before a section it stops at.
  std::size_t count = 0;
  bool afterLineFeed = true;  // the file's first byte starts a line
  for (std::size_t block = 0; block < size; block += 64) {
    const std::size_t n = std::min<std::size_t>(size - block, 64);
    const std::uint64_t valid = detail::LowBits(n);
    const std::uint64_t lineFeeds = detail::MatchMask(base + block, n, '\n');
    const std::uint64_t starts = ~lineFeeds & ((lineFeeds << 1) | (afterLineFeed ? 1 : 0)) & valid;
    for (std::uint64_t rest = starts; rest; rest &= rest - 1) ++count;  // a line or two per block
    afterLineFeed = (lineFeeds >> (n - 1)) & 1;
  }
  if (base[size - 1] == '\n' && (size == 1 || base[size - 2] == '\n')) ++count;
  Count = static_cast<std::int32_t>(count);
  Status = kStatusOk;
}

bool OpenFile_CS::CutThrough(std::size_t lineCount) {
  const char* const base = data_.data();
  const std::size_t size = data_.size();
  try {
    while (lines_.size() < lineCount) {
      // Skip the line feeds, take the piece up to the next one or the end.
      std::size_t pos = cutPos_;
      while (pos < size && base[pos] == '\n') ++pos;
      const void* lf = std::memchr(base + pos, '\n', size - pos);
      const std::size_t end =
          lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : size;
      std::size_t length = end - pos;
      // A line is a text: it ends at its first carriage return or zero byte.
      for (std::size_t i = 0; cutLines_ && i < length; ++i) {
        if (base[pos + i] == '\r' || base[pos + i] == '\0') {
          length = i;
          break;
        }
      }
      lines_.push_back({pos, length});
      cutPos_ = end + 1;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::string_view OpenFile_CS::GetLine(std::int32_t i) {
  if (i < 1 || i > Count) {
    Status = kStatusIndexOutOfRange;
    return {};
  }
  const auto index = static_cast<std::size_t>(i - 1);
  if (index >= lines_.size() && !CutThrough(index + 1)) {
    Status = kStatusOutOfMemory;
    return {};
  }
  const Span& span = lines_[index];
  return std::string_view(data_).substr(span.Begin, span.Length);
}

void ExtractString_CS::Split(std::string_view text, char delimiter) {
  text_.assign(text.data(), text.size());
  SplitView(text_, delimiter);
}

void ExtractString_CS::SplitView(std::string_view text, char delimiter) {
  more_.clear();
  Count = 0;
  const char* const data = text.data();
  const std::size_t size = text.size();
  bool delimiterSeen = false;
  // Fields are the runs of non-delimiter bytes. Each block of 64 bytes gives
  // a mask of its delimiters; a field starts at a non-delimiter after a
  // delimiter and ends at the next delimiter, which may lie in a later block.
  bool inField = false;  // the previous block ended inside a field
  std::size_t fieldStart = 0;
  for (std::size_t block = 0; block < size; block += 64) {
    const std::size_t n = std::min<std::size_t>(size - block, 64);
    const std::uint64_t valid = detail::LowBits(n);
    const std::uint64_t delimiters = detail::MatchMask(data + block, n, delimiter);
    delimiterSeen |= delimiters != 0;
    std::uint64_t starts = ~delimiters & ((delimiters << 1) | (inField ? 0 : 1)) & valid;
    if (inField) {
      if (!delimiters) continue;
      Add(data + fieldStart,
          block + static_cast<std::size_t>(detail::LowestBit(delimiters)) - fieldStart);
      inField = false;
    }
    while (starts) {
      const int start = detail::LowestBit(starts);
      starts &= starts - 1;
      const std::uint64_t after = delimiters >> start;
      if (!after) {
        fieldStart = block + static_cast<std::size_t>(start);
        inField = true;
        break;
      }
      Add(data + block + start, static_cast<std::size_t>(detail::LowestBit(after)));
    }
  }
  if (inField) Add(data + fieldStart, size - fieldStart);
  if (!delimiterSeen) {
    Count = 0;
    more_.clear();
    Status = kStatusNoData;
    return;
  }
  if (Count == 0) Add(data, 0);  // delimiters only: one empty field
  Status = kStatusOk;
}

}  // namespace kerrow
