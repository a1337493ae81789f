#include "json_writer.h"

#include <charconv>
#include <cmath>

#include "board_text.h"

namespace platform {

void AppendJsonString(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void AppendJsonBoardText(std::string& out, std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  // Nearly every name is ASCII, which reads the same by either rule.
  bool ascii = true;
  for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    AppendJsonString(out, bytes);
    return;
  }
  out += '"';
  std::string piece;
  for (const QChar ch : BoardText(bytes)) {
    const char16_t unit = ch.unicode();
    if (unit < 0x80) {
      const char c = static_cast<char>(unit);
      piece.clear();
      AppendJsonString(piece, std::string_view(&c, 1));
      out.append(piece, 1, piece.size() - 2);
      continue;
    }
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
  }
  out += '"';
}

void AppendJsonFloat(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                               std::chars_format::general, 9);
  out.append(buffer, r.ptr);
}

std::string& JsonObject::Key(const char* name) {
  if (!first_) out_ += ',';
  first_ = false;
  out_ += '"';
  out_ += name;
  out_ += "\":";
  return out_;
}

}  // namespace platform
