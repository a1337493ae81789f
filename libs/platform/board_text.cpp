#include "board_text.h"

#include <QStringDecoder>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Length of the well-formed UTF-8 character at bytes[i], 0 when there is none.
std::size_t Utf8CharLength(std::string_view bytes, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char c = at(i);
  if (c < 0x80) return 1;
  const std::size_t left = bytes.size() - i;
  const auto cont = [&](std::size_t k) { return (at(i + k) & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !cont(1) || !cont(2)) return 0;
    const unsigned char c1 = at(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;  // surrogates
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
    const unsigned char c1 = at(i + 1);
    if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
    if (c == 0xF4 && c1 >= 0x90) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

bool IsAscii(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

QString FromLatin1(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Latin1ToUtf8(std::string_view bytes) {
  return FromLatin1(bytes).toUtf8().toStdString();
}

inline char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool UpperEquals(std::string_view raw, std::string_view key) {
  if (raw.size() != key.size()) return false;
  for (std::size_t i = 0; i < raw.size(); ++i)
    if (AsciiUpper(raw[i]) != key[i]) return false;
  return true;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Names are mostly ASCII: eight bytes at a time while they are.
    if (bytes.size() - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const std::size_t n = Utf8CharLength(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

QString BoardText(std::string_view bytes) {
  // One pass: decoded as UTF-8 unless the decoder meets anything that is not
  // (a byte order mark is kept, as a character of the text).
  QStringDecoder utf8(QStringDecoder::Utf8,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return utf8.hasError() ? FromLatin1(bytes) : text;
}

std::string BoardTextUtf8(std::string_view bytes) {
  return IsUtf8(bytes) ? std::string(bytes) : Latin1ToUtf8(bytes);
}

std::string_view BoardTextPrefix(std::string_view bytes, std::size_t max) {
  if (bytes.size() <= max) return bytes;
  if (!IsUtf8(bytes)) return bytes.substr(0, max);
  std::size_t end = 0;
  while (end < bytes.size()) {
    const std::size_t n = Utf8CharLength(bytes, end);
    if (end + n > max) break;
    end += n;
  }
  return bytes.substr(0, end);
}

BoardTextKey::BoardTextKey(std::string_view bytes) {
  if (!IsUtf8(bytes)) {
    latin1_.assign(bytes.data(), bytes.size());
    utf8_ = Latin1ToUtf8(bytes);
    latin1Differs_ = true;
    return;
  }
  utf8_.assign(bytes.data(), bytes.size());
  if (IsAscii(bytes)) return;
  // The Latin-1 form, when every character lies below U+0100.
  const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  for (const QChar c : text)
    if (c.unicode() > 0xFF) return;
  latin1_ = text.toLatin1().toStdString();
  latin1Differs_ = true;
}

bool BoardTextKey::Matches(std::string_view stored) const {
  if (stored == utf8_) return true;
  // The key's UTF-8 form is valid UTF-8, so equal bytes read alike; its
  // Latin-1 form matches only a text that does not read as UTF-8.
  return latin1Differs_ && stored == latin1_ && !IsUtf8(stored);
}

bool BoardTextKey::MatchesUpper(std::string_view stored) const {
  if (UpperEquals(stored, utf8_)) return true;
  // Upper-casing touches ASCII bytes only, so it keeps a text's reading.
  return latin1Differs_ && UpperEquals(stored, latin1_) && !IsUtf8(stored);
}

}  // namespace platform
