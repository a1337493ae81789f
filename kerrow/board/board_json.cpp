#include "board_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace kerrow {
namespace {

void AppendFloat(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                               std::chars_format::general, 9);
  out.append(buffer, r.ptr);
}

void AppendString(std::string& out, std::string_view text) {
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
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04X", c);
          out += buffer;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonObject() { out_ += '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  std::string& Key(const char* name) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += name;
    out_ += "\":";
    return out_;
  }
  void Int(const char* name, long long v) { Key(name) += std::to_string(v); }
  void Float(const char* name, float v) { AppendFloat(Key(name), v); }
  void Bool(const char* name, bool v) { Key(name) += v ? "true" : "false"; }
  void String(const char* name, std::string_view v) { AppendString(Key(name), v); }

 private:
  std::string& out_;
  bool first_ = true;
};

template <typename Rows, typename Write>
void AppendArray(JsonObject& parent, const char* name, const Rows& rows, int count, Write write) {
  std::string& out = parent.Key(name);
  out += '[';
  for (int i = 0; i < count; ++i) {
    if (i) out += ',';
    JsonObject row(out);
    write(row, rows[static_cast<std::size_t>(i)]);
  }
  out += ']';
}

}  // namespace

std::string BoardJson(const BoardData& b) {
  std::string out;
  out.reserve(static_cast<std::size_t>(b.PinCount) * 160 + 4096);
  {
    JsonObject root(out);
    root.Int("OutlineCount", b.OutlineCount);
    root.Int("NailCount", b.NailCount);
    root.Int("PartLast", b.PartLast);
    root.Int("PinCount", b.PinCount);
    root.Float("MinPinSpacing", b.MinPinSpacing);
    root.Bool("PinsSectionFound", b.PinsSectionFound);
    root.Bool("NailsSectionFound", b.NailsSectionFound);
    {
      JsonObject dropped(root.Key("Dropped"));
      dropped.Int("Outline", b.Dropped.Outline);
      dropped.Int("Nails", b.Dropped.Nails);
      dropped.Int("Parts", b.Dropped.Parts);
      dropped.Int("Pins", b.Dropped.Pins);
    }
    AppendArray(root, "Outline", b.Outline, b.OutlineCount,
                [](JsonObject& o, const OutlinePoint& p) {
                  o.Float("X", p.X);
                  o.Float("Y", p.Y);
                  o.Float("Radius", p.Radius);
                });
    AppendArray(root, "Nails", b.Nails, b.NailCount, [](JsonObject& o, const NailRecord& n) {
      o.String("NetName", n.NetName);
      o.String("Side", n.Side);
      o.Float("X", n.X);
      o.Float("Y", n.Y);
      o.Int("NailNumber", n.NailNumber);
      o.Int("Field7Value", n.Field7Value);
    });
    AppendArray(root, "Parts", b.Parts, b.PartLast + 1, [](JsonObject& o, const PartRecord& p) {
      o.String("Name", p.Name);
      o.String("Side", p.Side);
      o.Float("MinX", p.MinX);
      o.Float("MaxX", p.MaxX);
      o.Float("MinY", p.MinY);
      o.Float("MaxY", p.MaxY);
    });
    AppendArray(root, "Pins", b.Pins, b.PinCount, [](JsonObject& o, const PinRecord& p) {
      o.String("PartName", p.PartName);
      o.String("Side", p.Side);
      o.String("PinName", p.PinName);
      o.String("NetName", p.NetName);
      o.Float("X", p.X);
      o.Float("Y", p.Y);
      o.Int("PinNumber", p.PinNumber);
      o.Int("Field5Value", p.Field5Value);
      o.Int("NailNumber", p.NailNumber);
    });
  }
  out += '\n';
  return out;
}

}  // namespace kerrow
