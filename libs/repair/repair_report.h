#pragma once
// A tester's failure report, read as plain text: one item per non-blank line
// that is not a comment, each split into tokens at white space, commas and
// semicolons. Texts stay the file's bytes and are matched as bytes like the
// board's names; only what is shown of them is decoded (ReportText).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace kerrow::repair {

// At most this many items are loaded; the rest of a longer report is left
// out and the report says so (Truncated).
constexpr int kReportItemCap = 100000;
// A line keeps at most this many bytes (text and tokens); a longer one is
// cut and listed in CutLines. No tester writes such lines: this is what
// keeps a file without line ends from filling memory.
constexpr std::size_t kReportLineCap = 65536;
// The kept texts of all items together stop growing past this: what is left
// is cut off as by the item cap.
constexpr std::size_t kReportTextCap = 64u << 20;

// Where a token lies in its item's text.
struct TokenSpan {
  std::uint32_t Offset = 0;
  std::uint32_t Length = 0;
};

// What a token resolved to on the board.
enum class ElementKind { Pin, Part, Net, Nail };

// One matching table row: a pin, part or nail row of the board's tables, or
// a net of the board's index (BoardIndex::Nets()).
struct RepairElement {
  ElementKind Kind = ElementKind::Pin;
  std::int32_t Token = 0;  // index into the item's Tokens
  std::int32_t Row = 0;
};

struct RepairItem {
  std::int32_t Line = 0;  // 1-based line of the report file
  std::string Text;       // the line without its line end (cut at kReportLineCap)
  std::vector<TokenSpan> Tokens;
  // Filled by ResolveReport: elements in token order, each token's rows in
  // table order; Unresolved holds the indexes of the tokens that matched
  // nothing, in line order; Missing the board names among them (a whole
  // token, or a piece of one split at '/'), where they lie in Text.
  std::vector<RepairElement> Elements;
  std::vector<std::int32_t> Unresolved;
  std::vector<TokenSpan> Missing;

  std::string_view Token(std::size_t i) const {
    return std::string_view(Text).substr(Tokens[i].Offset, Tokens[i].Length);
  }
  std::string_view Span(const TokenSpan& span) const {
    return std::string_view(Text).substr(span.Offset, span.Length);
  }
  // "not on this board": none of its tokens matched anything.
  bool NotOnBoard() const { return Elements.empty(); }
  // Something was found, and a name it gives was not.
  bool PartlyFound() const { return !Elements.empty() && !Missing.empty(); }
};

// A token that reads as a component value: digits, an optional decimal
// part, then a multiplier or unit ("12.3k", "3.3V", "100nF", "2.2uF"), or a
// multiplier standing for the decimal point ("4u7", "4k7", "0R1") with an
// optional unit after it. Such a word is context, never a missing name.
bool LooksLikeValue(std::string_view token);

// How a report's texts are shown: UTF-8 when every line is; else Big5
// (Traditional Chinese testers write it) when the lines decode as Big5
// without error; else each line by the viewers' board text rule.
enum class ReportEncoding { Utf8, Big5, Latin1 };

struct RepairReport {
  std::vector<RepairItem> Items;
  bool Truncated = false;              // a cap cut the report: more items followed
  std::vector<std::int32_t> CutLines;  // lines longer than kReportLineCap
  // SHA-256 (hex) of the bytes the reader consumed: a report with the same
  // content gets the same digest; the progress file is keyed by it.
  std::string Digest;
  ReportEncoding Encoding = ReportEncoding::Utf8;
};

// Bytes of the report (a line, a token) as the report's encoding shows them.
QString ReportText(const RepairReport& report, std::string_view bytes);
std::string ReportTextUtf8(const RepairReport& report, std::string_view bytes);

enum class ReportProblem {
  None,
  CannotOpen,  // missing, unreadable, or a folder
  NotText,     // NUL bytes or mostly control bytes: a binary file
  OutOfMemory,
};

struct ReportReadResult {
  ReportProblem Problem = ReportProblem::None;
  std::string Message;  // English, naming the file and the reason; empty when fine
  bool Ok() const { return Problem == ReportProblem::None; }
};

// Reads a report file. On any problem report is left empty.
ReportReadResult ReadRepairReport(const std::string& path, RepairReport& report);
// The same from bytes already in memory (pasted text, tests, fuzzers); name
// is what messages call the text.
ReportReadResult ParseRepairReport(std::string_view bytes, RepairReport& report,
                                   const std::string& name = "the text");

}  // namespace kerrow::repair
