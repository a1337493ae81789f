/*
 * Reads and writes the initial-state file, a set of "Key=value" lines that hold a board's view.
 * ReadInitialState applies the defaults when the file is missing; otherwise it reads the file
 * through TextLineReader in pieces of at most 298 bytes. ApplyLine tests every piece against each
 * key, so a later line overrides an earlier one. FormatInitialState writes the eight keys back,
 * and WriteInitialState hands that text to SaveFileAtomically. Bad Rate_f values are collected in
 * the result's messages, and reading carries on after them.
 */
#include "initial_state.h"

#include <QFileInfo>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "field_conversions.h"
#include "line_primitives.h"
#include "text_line_reader.h"

namespace kerrow {
namespace {

// The reads use a 300-character buffer and take at most 298 characters.
constexpr std::size_t kInitialStatePiece = 298;

// The text after the first "=", or the whole line when it has none.
std::string_view AfterEquals(std::string_view line) {
  // This takes the text after the first "=", so "Rotate_i=3" gives "3". A line without "=" is
  // passed on whole, and ConvertInteger then usually turns it into the fallback.
  const std::size_t eq = line.find('=');
  return eq == std::string_view::npos ? line : line.substr(eq + 1);
}

std::string FormatG(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

void ApplyLine(std::string_view line, ViewState& view, const std::string& name, int lineNumber,
               InitialStateResult& result) {
  // A key is found anywhere in the piece, not only at its start. When one piece holds both "=1"
  // and "=0", the later test, "=0", wins.
  if (Contains(line, "Top_fg=1")) view.Top_fg = true;
  if (Contains(line, "Top_fg=0")) view.Top_fg = false;
  // A value that is not a whole integer, such as "MapLive_i=x", gives 2.
  if (Contains(line, "MapLive_i")) view.MapLive_i = ConvertInteger(AfterEquals(line), 2);
  // This runs for every piece, with the key or without it, so a value outside 2..6 is reset to 2
  // on the first piece read.
  if (view.MapLive_i < 2 || view.MapLive_i > 6) view.MapLive_i = 2;
  if (Contains(line, "Mirror_fg=1")) view.Mirror_fg = true;
  if (Contains(line, "Mirror_fg=0")) view.Mirror_fg = false;
  if (Contains(line, "Flip_fg=1")) view.Flip_fg = true;
  if (Contains(line, "Flip_fg=0")) view.Flip_fg = false;
  if (Contains(line, "Rotate_i")) view.Rotate_i = ConvertInteger(AfterEquals(line), 0);
  if (Contains(line, "MoveOffsetX_i")) view.MoveOffsetX_i = ConvertInteger(AfterEquals(line), 0);
  if (Contains(line, "MoveOffsetY_i")) view.MoveOffsetY_i = ConvertInteger(AfterEquals(line), 0);
  if (Contains(line, "Rate_f")) {
    const std::string_view text = TrimControl(AfterEquals(line));
    const auto value = ParseWholeDecimal(text);
    const float rate = value ? static_cast<float>(*value) : 0.0f;
    // A number too large for a float, such as "1e300", parses as a double but becomes an infinity
    // here and is refused like text.
    if (value && std::isfinite(rate)) {
      view.Rate_f = rate;
    } else {
      result.Messages.push_back(name + " line " + std::to_string(lineNumber) + ": the zoom \"" +
                                std::string(text) +
                                "\" is not a number (\"Rate_f=1.5\" is one); the zoom stays " +
                                FormatG(view.Rate_f) + ".");
    }
  }
}

void ReadLines(TextLineReader& in, const std::string& name, ViewState& view,
               InitialStateResult& result) {
  char buffer[kInitialStatePiece + 2];
  int lineNumber = 1;  // of the file, for messages
  std::size_t size;
  while ((size = in.Next(buffer)) > 0) {
    std::string_view line(buffer, size);
    line = line.substr(0, line.find('\0'));  // a C string ends at its first zero
    const bool endsLine = Contains(line, "\n");
    // Only a piece that holds its line feed is trimmed; the earlier pieces of a line longer than
    // 298 characters keep their spaces.
    if (endsLine) line = TrimControl(BeforeLineFeed(line));
    ApplyLine(line, view, name, lineNumber, result);
    // The count moves only on a line feed, so every piece of a long line reports the same line
    // number.
    if (endsLine) ++lineNumber;
  }
}

}  // namespace

std::string InitialStatePath(const std::string& boardPath) {
  const std::size_t slash = boardPath.rfind('/');
  const std::size_t dot = boardPath.rfind('.');
  // "boards/a.krw" gives "boards/a.set", while "my.dir/board", whose only dot is in a folder name,
  // gives "my.dir/board.set".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return boardPath + ".set";
  }
  return boardPath.substr(0, dot) + ".set";
}

void SetInitialStateDefaults(ViewState& view) {
  view.Top_fg = true;
  view.MapLive_i = 2;
  view.Mirror_fg = false;
  view.Flip_fg = false;
  view.Rotate_i = 0;
  view.MoveOffsetX_i = 0;
  view.MoveOffsetY_i = 0;
  view.Rate_f = 1.0f;
}

InitialStateResult ReadInitialState(const std::string& setPath, ViewState& view) {
  InitialStateResult result;
  const QFileInfo info(QString::fromStdString(setPath));
  if (!info.exists() || info.isDir()) {
    SetInitialStateDefaults(view);
    return result;
  }
  // The defaults are not applied from here on, so keys the file lacks keep the caller's values,
  // even when the open fails.
  result.Existed = true;
  TextLineReader in(setPath, kInitialStatePiece);
  if (!in.IsOpen()) {
    result.OpenFailed = true;
    result.Messages.push_back("Cannot open " + setPath + "; the view stays as it was.");
    return result;
  }
  ReadLines(in, setPath, view, result);
  return result;
}

InitialStateResult ReadInitialStateFromBytes(std::string_view bytes, const std::string& name,
                                             ViewState& view) {
  InitialStateResult result;
  result.Existed = true;
  // Existed is always true here, and the view gets no defaults.
  TextLineReader in(bytes, kInitialStatePiece);
  ReadLines(in, name, view, result);
  return result;
}

std::string FormatInitialState(const ViewState& view) {
  std::string text;
  text += view.Top_fg ? "Top_fg=1\n" : "Top_fg=0\n";
  text += "MapLive_i=" + std::to_string(view.MapLive_i) + "\n";
  text += view.Mirror_fg ? "Mirror_fg=1\n" : "Mirror_fg=0\n";
  text += view.Flip_fg ? "Flip_fg=1\n" : "Flip_fg=0\n";
  text += "Rotate_i=" + std::to_string(view.Rotate_i) + "\n";
  text += "MoveOffsetX_i=" + std::to_string(view.MoveOffsetX_i) + "\n";
  text += "MoveOffsetY_i=" + std::to_string(view.MoveOffsetY_i) + "\n";
  text += "Rate_f=" + FormatG(static_cast<double>(view.Rate_f)) + "\n";
  return text;
}

platform::SaveResult WriteInitialState(const std::string& setPath, const ViewState& view) {
  return platform::SaveFileAtomically(setPath, FormatInitialState(view));
}

}  // namespace kerrow
