// The "<<pins.asc>>" section: part header lines ("Part NAME SIDE") each
// followed by the part's pin lines ("NUMBER NAME X Y INT NET NAILS"). The
// section runs to the end of the file, which is streamed line by line.
//
// Beyond the tables' capacities: a part header that finds the part table
// full is dropped together with its pins; a pin that finds the pin table
// full is dropped. Every stored pin therefore belongs to a stored part, and
// dropped rows change nothing else (extents, MinPinSpacing).
#include <cmath>

#include "byte_masks.h"
#include "field_conversions.h"
#include "line_primitives.h"
#include "reader_support.h"
#include "section_readers.h"
#include "text_line_reader.h"

namespace kerrow {
namespace {

constexpr std::int64_t kLowestNail = 1;
constexpr std::int64_t kHighestNail = 8999;

bool IsNailNumber(std::int64_t n) {
  return n >= kLowestNail && n <= kHighestNail;
}

// The nail list of field 7: nail numbers separated by commas, ending the
// line. The first number in 1..8999 wins; without a line feed in the field
// (the field does not end the line) there is no list.
std::int32_t NailFromList(std::string_view field7) {
  // Most lists are one number ending the line.
  if (field7.size() >= 2 && field7.size() <= 10 && field7.back() == '\n') {
    std::int64_t n = 0;
    std::size_t i = 0;
    for (; i + 1 < field7.size(); ++i) {
      const auto digit = static_cast<unsigned char>(field7[i] - '0');
      if (digit >= 10) break;
      n = n * 10 + digit;
    }
    if (i + 1 == field7.size()) return IsNailNumber(n) ? static_cast<std::int32_t>(n) : 0;
  }
  const char* const lineFeed = detail::FindByte(field7.data(), field7.size(), '\n');
  if (!lineFeed) return 0;
  const auto lf = static_cast<std::size_t>(lineFeed - field7.data());
  std::string_view list = TrimControl(field7.substr(0, lf));
  const char* comma;
  while ((comma = detail::FindByte(list.data(), list.size(), ',')) != nullptr) {
    const std::int64_t n = ConvertListNumber(list);
    if (IsNailNumber(n)) return static_cast<std::int32_t>(n);
    list = TrimControl(list.substr(static_cast<std::size_t>(comma - list.data()) + 1));
  }
  const std::int64_t n = ConvertListNumber(list);
  return IsNailNumber(n) ? static_cast<std::int32_t>(n) : 0;
}

struct PinsState {
  std::int32_t pinRow = 0;
  std::int32_t partRow = -1;
  bool partDropped = false;
  bool pinRowNamed = false;  // the current pin row got a part name in this reading
};

void ReadPartHeader(ExtractString_CS& fields, BoardData& board, PinsState& s) {
  if (s.partRow + 1 >= kPartCapacity) {
    ++board.Dropped.Parts;
    s.partDropped = true;
    return;
  }
  s.partDropped = false;
  const std::string_view name = fields.GetField(2);
  const std::string_view side = BeforeLineFeed(fields.GetField(3));
  // The current pin row carries the part's name and side to the pins that
  // follow; the row at PinCount keeps them after the last pin.
  if (s.pinRow < kPinCapacity) {
    PinRecord& pin = board.Pins[s.pinRow];
    detail::AssignText(pin.PartName, name);
    detail::AssignText(pin.Side, side);
    s.pinRowNamed = true;
  }
  PartRecord& part = board.Parts[++s.partRow];
  detail::AssignText(part.Name, name);
  detail::AssignText(part.Side, side);
  part.MinX = 99999;
  part.MaxX = -99999;
  part.MinY = 99999;
  part.MaxY = -99999;
  part.PixelX1 = part.PixelY1 = part.PixelX2 = part.PixelY2 = 0;
}

void ReadPinLine(ExtractString_CS& fields, BoardData& board, PinsState& s) {
  if (s.partRow < 0) return;  // before the first stored part header: not read
  if (s.partDropped || s.pinRow >= kPinCapacity) {
    ++board.Dropped.Pins;
    return;
  }
  PinRecord& pin = board.Pins[s.pinRow];
  pin.PinNumber = ConvertInteger(fields.GetField(1));
  detail::AssignText(pin.PinName, fields.GetField(2));
  pin.X = ConvertDecimal(fields.GetField(3));
  pin.Y = ConvertDecimal(fields.GetField(4));
  pin.Field5Value = ConvertInteger(fields.GetField(5));
  detail::AssignText(pin.NetName, fields.GetField(6));
  pin.NailNumber = fields.GetCount() >= 7 ? NailFromList(fields.GetField(7)) : 0;
  pin.PixelX = pin.PixelY = 0;
  pin.Selected = false;

  PartRecord& part = board.Parts[s.partRow];
  if (part.MinX > pin.X) part.MinX = pin.X;
  if (part.MaxX < pin.X) part.MaxX = pin.X;
  if (part.MinY > pin.Y) part.MinY = pin.Y;
  if (part.MaxY < pin.Y) part.MaxY = pin.Y;

  // Pin glyphs are sized from the smallest step between consecutive pin
  // rows (across parts too) that moves in both X and Y.
  if (s.pinRow >= 2) {
    const PinRecord& previous = board.Pins[s.pinRow - 1];
    if (pin.X != previous.X && pin.Y != previous.Y) {
      const float dx = std::fabs(pin.X - previous.X);
      const float dy = std::fabs(pin.Y - previous.Y);
      if (board.MinPinSpacing > dx) board.MinPinSpacing = dx;
      if (board.MinPinSpacing > dy) board.MinPinSpacing = dy;
    }
  }

  ++s.pinRow;
  s.pinRowNamed = false;
  if (s.pinRow < kPinCapacity) {
    PinRecord& next = board.Pins[s.pinRow];
    detail::AssignText(next.PartName, pin.PartName);
    detail::AssignText(next.Side, pin.Side);
    s.pinRowNamed = true;
  }
}

// The tables hold only this board's rows: every row the reading did not
// fill goes back to empty. Clearing after the reading rather than before
// touches each row of a full table once, not twice; rows that were filled
// had every field written.
void ClearUnfilledRows(BoardData& board, const PinsState& s) {
  if (s.pinRow < kPinCapacity) {
    PinRecord& last = board.Pins[s.pinRow];
    if (s.pinRowNamed) {
      // Keeps the part name and side the last part passed on, and nothing else.
      std::string partName = std::move(last.PartName);
      std::string side = std::move(last.Side);
      detail::ClearRow(last);
      last.PartName = std::move(partName);
      last.Side = std::move(side);
    } else {
      detail::ClearRow(last);
    }
  }
  for (std::size_t i = static_cast<std::size_t>(s.pinRow) + 1; i < board.Pins.size(); ++i) {
    detail::ClearRow(board.Pins[i]);
  }
  for (std::size_t i = static_cast<std::size_t>(s.partRow + 1); i < board.Parts.size(); ++i) {
    detail::ClearRow(board.Parts[i]);
  }
}

int ReadPins(TextLineReader& in, BoardData& board, ViewState& view, const LoadingHooks& hooks) {
  ResetBoardExtents(board, view);
  // Each board sizes its pin glyphs from its own pins: a value left by a
  // fine-pitch board opened earlier would shrink every later board's pins.
  board.MinPinSpacing = kMinPinSpacingStart;
  board.Dropped.Parts = 0;
  board.Dropped.Pins = 0;
  board.CutOff.Pins = {};
  PinsState state;
  const auto noPins = [&board, &state] {
    ClearUnfilledRows(board, state);
    board.PinCount = 0;
    board.PartLast = -1;
    return 0;
  };
  if (!in.IsOpen()) return noPins();  // the section flag stays as it was
  ScrambledLineReader lines(in);
  board.PinsSectionFound = detail::SkipToHeader(lines, kPinsHeader);
  if (!board.PinsSectionFound) return noPins();
  detail::OpenLoading(hooks, LoadingSection::Pins);
  bool partHeaderSeen = false;
  ExtractString_CS fields;
  std::string_view text;
  detail::LastRecordLine last;
  while (lines.Next(text)) {
    last.Next();
    const bool hasPart = Contains(text, "Part");
    if (hasPart && HasSideMark(text)) partHeaderSeen = true;
    if (text.empty() || !partHeaderSeen || text == "\n") continue;
    fields.SplitView(text, ' ');
    last.Record(lines.LineNumber(), detail::FieldCount(fields, text), hasPart ? 3 : 7,
                hasPart ? "part header" : "pin line");
    if (fields.GetStatus() != kStatusOk) continue;
    if (hasPart) {
      ReadPartHeader(fields, board, state);
    } else {
      ReadPinLine(fields, board, state);
    }
  }
  ClearUnfilledRows(board, state);
  board.CutOff.Pins = last.Short;
  detail::CloseLoading(hooks);
  board.PinCount = state.pinRow;
  board.PartLast = state.partRow;
  return 1;
}

}  // namespace

int ReadPinsSection(const std::string& path, BoardData& board, ViewState& view,
                    const LoadingHooks& hooks) {
  TextLineReader in(path, detail::kLineBufferPiece);
  return ReadPins(in, board, view, hooks);
}

int ReadPinsSectionFromBytes(std::string_view bytes, BoardData& board, ViewState& view,
                             const LoadingHooks& hooks) {
  TextLineReader in(bytes, detail::kLineBufferPiece);
  return ReadPins(in, board, view, hooks);
}

}  // namespace kerrow
