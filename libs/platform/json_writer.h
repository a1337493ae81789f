#pragma once
// The one-line JSON both viewers' board dumps are written in (krwtool dump):
// texts escaped so the output is plain ASCII, floats so they read back to the
// same 32-bit float ("%.9g", "." as the decimal point, null when not
// finite), objects with their keys in the order written.
#include <string>
#include <string_view>

namespace platform {

// Bytes 0x80-0xFF read as Latin-1 and written as \u0080-\u00FF.
void AppendJsonString(std::string& out, std::string_view text);
// A text from a board file as the viewers read it (board_text.h: valid UTF-8
// as UTF-8, other bytes one Latin-1 character each), every character past
// ASCII as its UTF-16 escape. ASCII is written as AppendJsonString writes it.
void AppendJsonBoardText(std::string& out, std::string_view bytes);
void AppendJsonFloat(std::string& out, float value);

// Writes "{" on construction and "}" at the end of its scope; each value
// call adds one key.
class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonObject() { out_ += '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  // Writes the key and returns the output, for the value to be appended.
  std::string& Key(const char* name);
  void Int(const char* name, long long value) { Key(name) += std::to_string(value); }
  void Float(const char* name, float value) { AppendJsonFloat(Key(name), value); }
  void Bool(const char* name, bool value) { Key(name) += value ? "true" : "false"; }
  void String(const char* name, std::string_view value) { AppendJsonString(Key(name), value); }
  void BoardText(const char* name, std::string_view bytes) {
    AppendJsonBoardText(Key(name), bytes);
  }

 private:
  std::string& out_;
  bool first_ = true;
};

// name: an array of the first count rows, each an object write(row, rows[i])
// fills.
template <typename Rows, typename Write>
void AppendJsonArray(JsonObject& parent, const char* name, const Rows& rows, int count,
                     Write write) {
  std::string& out = parent.Key(name);
  out += '[';
  for (int i = 0; i < count; ++i) {
    if (i) out += ',';
    JsonObject row(out);
    write(row, rows[static_cast<std::size_t>(i)]);
  }
  out += ']';
}

}  // namespace platform
