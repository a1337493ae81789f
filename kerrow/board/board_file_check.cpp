#include "board_file_check.h"

#include "field_conversions.h"
#include "krw_codec.h"
#include "line_primitives.h"
#include "platform/file_bytes.h"
#include "section_readers.h"

namespace kerrow {
namespace {

constexpr std::string_view kHeaders[] = {kOutlineHeader, kNailsHeader, kPinsHeader};

bool HasHeader(std::string_view text) {
  for (const std::string_view header : kHeaders) {
    if (Contains(text, header)) return true;
  }
  return false;
}

// One physical line: its bytes without the line feed and without a carriage
// return right before it, and the same bytes descrambled with its number.
struct FileLine {
  std::string_view Stored;
  bool HasLineFeed = false;
  std::string Plain;
};

std::vector<FileLine> SplitLines(std::string_view bytes) {
  std::vector<FileLine> lines;
  detail::ForEachLine(bytes, [&](std::string_view stored, std::int32_t number, bool hasLineFeed) {
    FileLine line;
    line.Stored = stored;
    line.HasLineFeed = hasLineFeed;
    line.Plain.reserve(stored.size());
    for (const char c : stored) {
      line.Plain.push_back(static_cast<char>(ScrambleByte(static_cast<unsigned char>(c), number)));
    }
    lines.push_back(std::move(line));
    return true;
  });
  return lines;
}

class Breaches {
 public:
  explicit Breaches(const std::string& name) : name_(name) {}
  void AtLine(std::size_t line, const std::string& text) {
    list_.push_back(name_ + ":" + std::to_string(line) + ": " + text);
  }
  void InFile(const std::string& text) { list_.push_back(name_ + ": " + text); }
  std::vector<std::string> Take() { return std::move(list_); }

 private:
  const std::string& name_;
  std::vector<std::string> list_;
};

void CheckLineRules(const std::vector<FileLine>& lines, Breaches& out) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const FileLine& line = lines[i];
    const std::size_t number = i + 1;
    if (line.Stored.empty()) {
      out.AtLine(number,
                 "empty line; a board file has none (the nails reader's line numbers "
                 "drift from here on)");
      continue;
    }
    const std::size_t length = line.Stored.size() + (line.HasLineFeed ? 1 : 0);
    if (length > kMaxStoredLineLength) {
      out.AtLine(number, std::to_string(length) +
                             " characters with the line feed; at most 254 fit (the readers read "
                             "the rest as further lines)");
    }
    for (std::size_t c = 0; c < line.Stored.size(); ++c) {
      const auto stored = static_cast<unsigned char>(line.Stored[c]);
      const auto plain = static_cast<unsigned char>(line.Plain[c]);
      std::string problem;
      if (stored == 0) {
        problem = "a zero byte; the readers' text of the line ends there";
      } else if (stored == 26) {
        problem = "byte 26, which ends the file for the outline and pins readers";
      } else if (stored == '\r') {
        problem = "a carriage return inside the line; the nails reader cuts the line there";
      } else if (plain == 0) {
        problem =
            "byte " + detail::HexByte(stored) + " descrambles to a zero byte; the text ends there";
      }
      if (!problem.empty()) {
        out.AtLine(number, "column " + std::to_string(c + 1) + ": " + problem);
        break;  // one report per line is enough
      }
    }
  }
}

// The line (1-based) of each section's first header, 0 for none.
struct HeaderLines {
  std::size_t Line[3] = {0, 0, 0};
};

HeaderLines CheckHeaders(const std::vector<FileLine>& lines, Breaches& out) {
  static const char* const kWhat[] = {"the board has no outline", "the board has no nails",
                                      "the board has no parts or pins"};
  HeaderLines first;
  for (int h = 0; h < 3; ++h) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!Contains(lines[i].Plain, kHeaders[h])) continue;
      if (first.Line[h] == 0) {
        first.Line[h] = i + 1;
      } else {
        out.AtLine(i + 1, "a second " + std::string(kHeaders[h]) +
                              " header (the first is on line " + std::to_string(first.Line[h]) +
                              ")");
      }
    }
    if (first.Line[h] == 0) out.InFile("no " + std::string(kHeaders[h]) + " header: " + kWhat[h]);
  }
  for (int later = 1; later < 3; ++later) {
    for (int earlier = 0; earlier < later; ++earlier) {
      if (first.Line[later] && first.Line[earlier] && first.Line[later] < first.Line[earlier]) {
        out.AtLine(first.Line[later], std::string(kHeaders[later]) + " header comes before the " +
                                          std::string(kHeaders[earlier]) + " header (line " +
                                          std::to_string(first.Line[earlier]) +
                                          "); the sections go outline, nails, pins");
      }
    }
  }
  return first;
}

void CheckSectionContents(const std::vector<FileLine>& lines, const HeaderLines& first,
                          Breaches& out) {
  const std::size_t nails = first.Line[1];
  const std::size_t pins = first.Line[2];
  // The nails reader never reads the line before the pins header, nor,
  // without one, the file's last line.
  if (nails) {
    const std::size_t lost = pins ? pins - 1 : lines.size();
    if (lost > nails && Contains(lines[lost - 1].Plain, "$") &&
        HasSideMark(lines[lost - 1].Plain)) {
      out.AtLine(lost, pins ? "a nail line just before the <<pins.asc>> header; the nails reader "
                              "never reads that line"
                            : "a nail line at the end of a file without <<pins.asc>>; the nails "
                              "reader never reads the last line");
    }
  }
  // Pin lines before the first part header are not read.
  if (pins) {
    bool sideSeen = false;
    bool partStored = false;
    ExtractString_CS fields;
    for (std::size_t i = pins; i < lines.size() && !partStored; ++i) {
      const std::string& plain = lines[i].Plain;
      const bool hasPart = Contains(plain, "Part");
      if (hasPart && HasSideMark(plain)) sideSeen = true;
      fields.SplitView(plain, ' ');
      if (fields.GetStatus() != kStatusOk) continue;
      if (hasPart) {
        partStored = sideSeen;
      } else if (fields.GetCount() >= 6 && TryConvertInteger(fields.GetField(1))) {
        out.AtLine(i + 1,
                   "a pin line before the first part header; the pins reader does not read it");
      }
    }
  }
}

// What the readers keep of the file: rows beyond the tables and a last
// record broken off.
void CheckReading(std::string_view bytes, Breaches& out) {
  BoardData board;
  ViewState view;
  ReadBoardSectionsFromBytes(bytes, board, view);
  const auto report = [&out](int dropped, int stored, int capacity, const char* rows) {
    if (dropped == 0) return;
    out.InFile(std::to_string(stored + dropped) + " " + rows + "; the table holds " +
               std::to_string(capacity) + ", so " + std::to_string(dropped) + " are dropped");
  };
  report(board.Dropped.Outline, board.OutlineCount, kOutlineCapacity, "outline points");
  report(board.Dropped.Nails, board.NailCount, kNailCapacity, "nails");
  report(board.Dropped.Parts, board.PartLast + 1, kPartCapacity, "parts");
  report(board.Dropped.Pins, board.PinCount, kPinCapacity, "pins");
  if (const CutOffRecord* cut = board.CutOff.Found()) {
    out.AtLine(static_cast<std::size_t>(cut->Line),
               "the file ends in the middle of " + std::string(cut->Kind[0] == 'o' ? "an " : "a ") +
                   cut->Kind + " (" + std::to_string(cut->Fields) + " of its " +
                   std::to_string(cut->Needed) + " fields): it looks cut off");
  }
}

}  // namespace

BoardFileKind ClassifyBoardFile(std::string_view bytes, std::string* decoded) {
  if (bytes.empty()) return BoardFileKind::Empty;
  bool krw = false;
  if (decoded) {
    *decoded = DecodeBoardText(bytes);
    krw = HasHeader(*decoded);
  } else {
    // Every opening asks this before its readers run: descramble line by line
    // and stop at the first header (near the top of every real board) rather
    // than descrambling the whole file once more. A header never spans lines.
    std::string plain;
    detail::ForEachLine(bytes, [&](std::string_view line, std::int32_t number, bool) {
      plain.resize(line.size());
      for (std::size_t i = 0; i < line.size(); ++i)
        plain[i] = static_cast<char>(ScrambleByte(static_cast<unsigned char>(line[i]), number));
      krw = HasHeader(plain);
      return !krw;
    });
  }
  if (krw) return BoardFileKind::Krw;
  return HasHeader(bytes) ? BoardFileKind::Plain : BoardFileKind::Other;
}

std::optional<BoardFileKind> ClassifyBoardFileAt(const QString& path, std::string& error) {
  std::string bytes;
  bool more = false;
  if (platform::ReadFileStart(path, kBoardStartBytes, bytes, more, error) !=
      platform::FileReadResult::Ok)
    return std::nullopt;
  const BoardFileKind start = ClassifyBoardFile(bytes);
  if (start == BoardFileKind::Krw || !more) return start;
  if (platform::ReadFileBytes(path, bytes, error) != platform::FileReadResult::Ok)
    return std::nullopt;
  return ClassifyBoardFile(bytes);
}

std::vector<std::string> CheckBoardFile(std::string_view bytes, const std::string& name) {
  const std::vector<FileLine> lines = SplitLines(bytes);
  Breaches breaches(name);
  CheckLineRules(lines, breaches);
  const HeaderLines first = CheckHeaders(lines, breaches);
  CheckSectionContents(lines, first, breaches);
  CheckReading(bytes, breaches);
  return breaches.Take();
}

}  // namespace kerrow
