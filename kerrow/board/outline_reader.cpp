// The "<<format.asc>>" section: a header, column headings that contain "X",
// "Y" and "Radius", then one point per line ("X Y Radius", further fields
// ignored) up to the nails or pins header.
#include "field_conversions.h"
#include "line_primitives.h"
#include "reader_support.h"
#include "section_readers.h"
#include "text_line_reader.h"

namespace kerrow {
namespace {

int ReadOutline(TextLineReader& in, BoardData& board, const LoadingHooks& hooks) {
  detail::ClearTable(board.Outline);
  board.Dropped.Outline = 0;
  board.OutlineCount = 0;
  board.CutOff.Outline = {};
  ScrambledLineReader lines(in);
  if (!in.IsOpen() || !detail::SkipToHeader(lines, kOutlineHeader)) return 0;
  detail::OpenLoading(hooks, LoadingSection::Outline);
  bool headingSeen = false;
  int row = 0;
  ExtractString_CS fields;
  std::string_view text;
  detail::LastRecordLine last;
  while (lines.Next(text)) {
    last.Next();
    if (Contains(text, kNailsHeader) || Contains(text, kPinsHeader)) break;
    if (Contains(text, "X") && Contains(text, "Y") && Contains(text, "Radius")) {
      headingSeen = true;
      continue;
    }
    if (text.empty() || !headingSeen || text == "\n") continue;
    fields.SplitView(text, ' ');
    last.Record(lines.LineNumber(), detail::FieldCount(fields, text), 3, "outline point");
    if (fields.GetStatus() != kStatusOk) continue;
    if (row >= kOutlineCapacity) {
      ++board.Dropped.Outline;
      continue;
    }
    OutlinePoint& point = board.Outline[row];
    point.X = ConvertDecimal(fields.GetField(1));
    point.Y = ConvertDecimal(fields.GetField(2));
    point.Radius = ConvertDecimal(fields.GetField(3));
    ++row;
  }
  detail::CloseLoading(hooks);
  board.OutlineCount = row;
  board.CutOff.Outline = last.Short;  // a header ended the section: no short line
  return 1;
}

}  // namespace

int ReadOutlineSection(const std::string& path, BoardData& board, const LoadingHooks& hooks) {
  TextLineReader in(path, detail::kLineBufferPiece);
  return ReadOutline(in, board, hooks);
}

int ReadOutlineSectionFromBytes(std::string_view bytes, BoardData& board,
                                const LoadingHooks& hooks) {
  TextLineReader in(bytes, detail::kLineBufferPiece);
  return ReadOutline(in, board, hooks);
}

}  // namespace kerrow
