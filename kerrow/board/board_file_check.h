#pragma once
// Checks a stored board file against the .krw container rules and tells a
// board file from other files. Used by krwtool check, dump and decode.
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kerrow {

enum class BoardFileKind {
  Krw,    // at least one section header once descrambled
  Empty,  // no bytes at all
  Plain,  // a section header in the bytes as they are: an unscrambled board text
  Other,  // anything else
};

// decoded, when given, receives the descrambled text the test was made on
// (left as it was for an empty file), for callers that want it too.
BoardFileKind ClassifyBoardFile(std::string_view bytes, std::string* decoded = nullptr);

// The kind of the file at path, from its start: every real board names a
// section in its first lines, so a board is known without reading it all
// (its readers do that next). Only a start with no header in a file that
// goes on is followed by the whole file. Empty, with error, when the file
// cannot be read.
constexpr std::size_t kBoardStartBytes = 64 * 1024;
std::optional<BoardFileKind> ClassifyBoardFileAt(const QString& path, std::string& error);

// Every breach of the container rules, one line each, each beginning with
// name and, where it is about one line, ":LINE": empty lines, lines longer
// than 254 characters with their line feed, bytes the readers cannot take
// (zero, 26, a carriage return inside a line), missing, repeated or
// misordered section headers, a nail line the nails reader never reads, pin
// lines before the first part header, rows beyond a table's capacity, and
// a file that ends in the middle of a record (it looks cut off).
std::vector<std::string> CheckBoardFile(std::string_view bytes, const std::string& name);

}  // namespace kerrow
