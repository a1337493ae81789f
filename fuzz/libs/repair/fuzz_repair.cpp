// The repair list's report reader and resolver on any bytes: a report,
// optionally followed by "\n#BOARD#\n" and a plain board text to resolve it
// on (else a small made-up board). The reader from memory and from a file
// must agree; every token must lie in its line and hold no separator;
// every element must name a row that exists and match its token without
// regard to ASCII case; every token is resolved or kept as context, never
// both; the JSON is plain ASCII; the progress file's records read back.
#include <algorithm>
#include <cstring>

#include "board_data.h"
#include "fuzz_krw.h"
#include "fuzz_support.h"
#include "repair_json.h"
#include "repair_progress.h"
#include "repair_report.h"
#include "repair_resolver.h"
#include "section_readers.h"

namespace {

using namespace kerrow;
using namespace kerrow::repair;

bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == ',' || c == ';' || c == '\n' ||
         c == '\r';
}

// The value of a run of decimal digits (held at 2^40, far past any row's
// number); -1 for anything else, which names no number.
std::int64_t Number(std::string_view digits) {
  if (digits.empty()) return -1;
  std::int64_t v = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    v = std::min<std::int64_t>(v * 10 + (c - '0'), 1LL << 40);
  }
  return v;
}

// Whether text names the element's row, as the resolver matches it.
bool Names(std::string_view text, const RepairElement& e, const BoardData& board,
           const BoardIndex& index) {
  switch (e.Kind) {
    case ElementKind::Pin: {
      if (e.Row < 0 || e.Row >= board.PinCount) return false;
      const PinRecord& pin = board.Pins[static_cast<std::size_t>(e.Row)];
      const std::size_t dot = text.rfind('.');
      if (dot == std::string_view::npos || !FoldedEqual(pin.PartName, text.substr(0, dot)))
        return false;
      const std::string_view p = text.substr(dot + 1);
      const bool digits =
          std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
      return FoldedEqual(pin.PinName, p) || (digits && Number(p) == pin.PinNumber);
    }
    case ElementKind::Part:
      return e.Row >= 0 && e.Row <= board.PartLast &&
             FoldedEqual(board.Parts[static_cast<std::size_t>(e.Row)].Name, text);
    case ElementKind::Net:
      return e.Row >= 0 && e.Row < static_cast<std::int32_t>(index.Nets().size()) &&
             FoldedEqual(index.Nets()[static_cast<std::size_t>(e.Row)].Name, text);
    case ElementKind::Nail: {
      if (e.Row < 0 || e.Row >= board.NailCount) return false;
      const std::string_view n = text.substr(!text.empty() && text[0] == '#');
      return Number(n) == board.Nails[static_cast<std::size_t>(e.Row)].NailNumber;
    }
  }
  return false;
}

// The piece of a '/' token that names the element (the whole token first);
// the whole token when none does, so the checks below report it.
std::string_view PieceFor(std::string_view whole, const RepairElement& e, const BoardData& board,
                          const BoardIndex& index) {
  if (Names(whole, e, board, index)) return whole;
  std::size_t from = 0;
  while (from <= whole.size()) {
    const std::size_t slash = std::min(whole.find('/', from), whole.size());
    const std::string_view piece = whole.substr(from, slash - from);
    if (!piece.empty() && Names(piece, e, board, index)) return piece;
    from = slash + 1;
  }
  return whole;
}

BoardData& MadeUpBoard() {
  static BoardData* board = [] {
    auto* b = new BoardData();
    b->PartLast = -1;
    const char* names[] = {"U1",
                           "u1",
                           "R12",
                           "X",
                           "X.1",
                           "\xDC"
                           "1",
                           "TP1"};
    for (const char* name : names) {
      PartRecord& part = b->Parts[++b->PartLast];
      part.Name = name;
      part.Side = b->PartLast % 2 ? "(B)" : "(T)";
      part.MinX = part.MinY = 99999;
      part.MaxX = part.MaxY = -99999;
      if (std::strcmp(name, "TP1") == 0) continue;
      for (int p = 1; p <= 3; ++p) {
        PinRecord& pin = b->Pins[b->PinCount++];
        pin.PartName = name;
        pin.Side = part.Side;
        pin.PinNumber = p;
        pin.PinName = p == 2 ? "A15" : std::to_string(p);
        pin.NetName = p == 1 ? "GND" : p == 2 ? "gnd" : "7";
        pin.X = static_cast<float>(b->PinCount);
        pin.Y = static_cast<float>(p);
        part.MinX = std::min(part.MinX, pin.X);
        part.MaxX = std::max(part.MaxX, pin.X);
        part.MinY = std::min(part.MinY, pin.Y);
        part.MaxY = std::max(part.MaxY, pin.Y);
      }
    }
    for (int n : {1, 7, 12, 12, 0}) {
      NailRecord& nail = b->Nails[b->NailCount++];
      nail.NailNumber = n;
      nail.Side = n % 2 ? "(T)" : "(B)";
      nail.NetName = n == 12 ? "GND" : "N" + std::to_string(n);
    }
    return b;
  }();
  return *board;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> pieces =
      fuzz::SplitInput(fuzz::AsText(data, size), "\n#BOARD#\n", 2);
  const std::string_view text = pieces[0];

  // The readers clear and refill their tables, so one board serves every
  // input that brings its own.
  static BoardData* own = new BoardData();
  const BoardData* board = &MadeUpBoard();
  if (pieces.size() == 2) {
    ViewState view;
    ReadBoardSectionsFromBytes(fuzz::Scramble(pieces[1]), *own, view);
    board = own;
  }

  RepairReport report;
  const ReportReadResult read = ParseRepairReport(text, report, "fuzz.txt");
  const std::string path = fuzz::ScratchPath("report.txt");
  fuzz::WriteFile(path, text);
  RepairReport fromFile;
  const ReportReadResult readFile = ReadRepairReport(path, fromFile);
  FUZZ_CHECK(read.Problem == readFile.Problem);
  if (!read.Ok()) {
    FUZZ_CHECK(report.Items.empty() && !read.Message.empty());
    return 0;
  }
  FUZZ_CHECK(report.Digest == fromFile.Digest && report.Items.size() == fromFile.Items.size());
  FUZZ_CHECK(report.Items.size() <= static_cast<std::size_t>(kReportItemCap));

  const BoardIndex index(*board);
  ResolveReport(index, report);
  std::int32_t lastLine = 0;
  std::vector<std::int32_t> lines;
  for (std::size_t i = 0; i < report.Items.size(); ++i) {
    const RepairItem& item = report.Items[i];
    FUZZ_CHECK(item.Text == fromFile.Items[i].Text && item.Line == fromFile.Items[i].Line);
    FUZZ_CHECK(item.Line > lastLine && item.Text.size() <= kReportLineCap);
    lastLine = item.Line;
    lines.push_back(item.Line);
    std::vector<int> state(item.Tokens.size(), 0);  // 1 resolved, 2 context
    for (std::size_t t = 0; t < item.Tokens.size(); ++t) {
      const TokenSpan span = item.Tokens[t];
      FUZZ_CHECK(span.Length > 0 && span.Offset + span.Length <= item.Text.size());
      for (const char c : item.Token(t)) FUZZ_CHECK(!IsSeparator(c));
    }
    std::int32_t lastToken = -1, lastRow = -1;
    ElementKind lastKind = ElementKind::Pin;
    for (const RepairElement& e : item.Elements) {
      FUZZ_CHECK(e.Token >= lastToken && e.Token < static_cast<std::int32_t>(item.Tokens.size()));
      const std::string_view whole = item.Token(static_cast<std::size_t>(e.Token));
      // A token that names nothing whole is tried piece by piece at its '/':
      // each piece's rows come in table order, the pieces one after another.
      const bool pieces = whole.find('/') != std::string_view::npos;
      // Pieces may name rows of different tables (a net, then a pin): the
      // same element twice in a row is what must not happen.
      if (e.Token == lastToken)
        FUZZ_CHECK(pieces ? e.Kind != lastKind || e.Row != lastRow : e.Row > lastRow);
      lastToken = e.Token;
      lastRow = e.Row;
      lastKind = e.Kind;
      state[static_cast<std::size_t>(e.Token)] = 1;
      const std::string_view token = pieces ? PieceFor(whole, e, *board, index) : whole;
      switch (e.Kind) {
        case ElementKind::Pin: {
          FUZZ_CHECK(e.Row >= 0 && e.Row < board->PinCount);
          const PinRecord& pin = board->Pins[static_cast<std::size_t>(e.Row)];
          const std::size_t dot = token.rfind('.');
          FUZZ_CHECK(dot != std::string_view::npos);
          FUZZ_CHECK(FoldedEqual(pin.PartName, token.substr(0, dot)));
          const std::string_view p = token.substr(dot + 1);
          const bool digits =
              std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
          FUZZ_CHECK(FoldedEqual(pin.PinName, p) || (digits && Number(p) == pin.PinNumber));
          break;
        }
        case ElementKind::Part:
          FUZZ_CHECK(e.Row >= 0 && e.Row <= board->PartLast);
          FUZZ_CHECK(FoldedEqual(board->Parts[static_cast<std::size_t>(e.Row)].Name, token));
          break;
        case ElementKind::Net:
          FUZZ_CHECK(e.Row >= 0 && e.Row < static_cast<std::int32_t>(index.Nets().size()));
          FUZZ_CHECK(FoldedEqual(index.Nets()[static_cast<std::size_t>(e.Row)].Name, token));
          break;
        case ElementKind::Nail: {
          FUZZ_CHECK(e.Row >= 0 && e.Row < board->NailCount);
          const std::string_view n = token.substr(!token.empty() && token[0] == '#');
          FUZZ_CHECK(Number(n) == board->Nails[static_cast<std::size_t>(e.Row)].NailNumber);
          break;
        }
      }
    }
    std::int32_t lastUnresolved = -1;
    for (const std::int32_t t : item.Unresolved) {
      FUZZ_CHECK(t > lastUnresolved && state[static_cast<std::size_t>(t)] == 0);
      state[static_cast<std::size_t>(t)] = 2;
      lastUnresolved = t;
    }
    for (const int s : state) FUZZ_CHECK(s != 0);
    for (const BoardSide side : {BoardSide::Top, BoardSide::Bottom}) {
      ItemBox(*board, index, item, side);
    }
    ItemSide(*board, index, item);
  }

  const std::string json = RepairListJson(*board, index, report);
  for (const char c : json) FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
  FUZZ_CHECK(!json.empty() && json.back() == '\n');

  // The report's bytes as an earlier progress file: its other records are
  // whatever the fuzzer wrote, and ours must read back exactly.
  const ProgressKey key{report.Digest, std::string(text.substr(0, 40))};
  const std::string progress = FormatProgress(text, key, lines);
  FUZZ_CHECK(ParseProgress(progress, key) == lines);
  ParseProgress(text, key);
  // Done lines with their texts (the report's own lines) read back too.
  ProgressRecord record;
  record.DoneLines = lines;
  for (std::size_t i = 0; i < report.Items.size() && i < 8; ++i)
    if (std::binary_search(lines.begin(), lines.end(), report.Items[i].Line))
      record.Marks.push_back(MarkFor(report.Items[i].Line, 1, report.Items[i].Text));
  const ProgressRecord back = ParseProgressRecord(FormatProgressRecord(text, key, record), key);
  FUZZ_CHECK(back.DoneLines == lines && back.Marks.size() == record.Marks.size());
  for (std::size_t i = 0; i < back.Marks.size(); ++i)
    FUZZ_CHECK(back.Marks[i].SameText(record.Marks[i]));
  ParseEarlierVersion(text, key);
  return 0;
}
