// The "<<nails.asc>>" section. The reader loads the whole file into an
// OpenFile_CS and works on the store's 1-based line indexes, which are also
// the line numbers it descrambles with. The first nail line is the first line
// from the header on that holds "$" and a side; nail lines run up to, not
// including, the line just before "<<pins.asc>>" (without a pins header: not
// including the file's last line). Files rely on that: the line before the
// pins header is never a nail.
#include <cstring>
#include <string>
#include <vector>

#include "field_conversions.h"
#include "line_primitives.h"
#include "reader_support.h"
#include "section_readers.h"

namespace kerrow {
namespace {

// A descrambled copy of store line i; the store keeps the scrambled text.
// Store lines hold neither line feeds nor zero bytes, so the copy's text runs
// to the line's end or to a byte that descrambles to zero.
std::string_view DescrambledLine(OpenFile_CS& store, std::int32_t i, std::vector<char>& buffer) {
  const std::string_view stored = store.GetLine(i);
  if (buffer.size() < stored.size()) buffer.resize(stored.size());
  return std::string_view(buffer.data(),
                          DescrambleCopy(stored.data(), stored.size(), buffer.data(), i));
}

int ReadNails(OpenFile_CS& store, BoardData& board, const LoadingHooks& hooks) {
  detail::ClearTable(board.Nails);
  board.Dropped.Nails = 0;
  board.CutOff.Nails = {};
  if (store.GetStatus() != kStatusOk) {
    board.NailCount = 0;
    return 0;
  }
  board.NailsSectionFound = false;
  std::int32_t scanEnd = store.GetCount();
  std::int32_t firstNailLine = 0;
  std::vector<char> buffer(256);
  for (std::int32_t i = 1; i < scanEnd; ++i) {
    const std::string_view text = DescrambledLine(store, i, buffer);
    if (Contains(text, kNailsHeader)) board.NailsSectionFound = true;
    if (board.NailsSectionFound && firstNailLine == 0 && Contains(text, "$") && HasSideMark(text)) {
      firstNailLine = i;
    }
    if (Contains(text, kPinsHeader)) {
      scanEnd = i - 1;
      break;
    }
  }
  const bool endsTheFile = scanEnd == store.GetCount();
  if (firstNailLine == 0) {
    board.NailCount = 0;
    return 0;
  }
  detail::OpenLoading(hooks, LoadingSection::Nails);
  int row = 0;
  ExtractString_CS fields;
  for (std::int32_t i = firstNailLine; i < scanEnd; ++i) {
    const std::string_view text = DescrambledLine(store, i, buffer);
    fields.SplitView(text, ' ');
    if (fields.GetStatus() != kStatusOk || text.empty()) continue;
    if (row >= kNailCapacity) {
      ++board.Dropped.Nails;
      continue;
    }
    NailRecord& nail = board.Nails[row];
    nail.NailNumber = ConvertIntegerAfterPrefix(fields.GetField(1));
    nail.X = ConvertDecimal(fields.GetField(2));
    nail.Y = ConvertDecimal(fields.GetField(3));
    detail::AssignText(nail.Side, fields.GetField(6));
    nail.Field7Value = ConvertIntegerAfterPrefix(fields.GetField(7));
    detail::AssignText(nail.NetName, fields.GetField(8));
    ++row;
  }
  board.NailCount = row;
  // Without a pins header the section runs to the file's last line, which
  // no nail is read from; a short one there is where the file broke off.
  if (endsTheFile) {
    const std::string_view text = DescrambledLine(store, scanEnd, buffer);
    if (!Contains(text, kPinsHeader) && !Contains(text, kNailsHeader)) {
      fields.SplitView(text, ' ');
      detail::LastRecordLine last;
      last.Record(scanEnd, detail::FieldCount(fields, text), 8, "nail line");
      board.CutOff.Nails = last.Short;
    }
  }
  detail::CloseLoading(hooks);
  return 1;
}

}  // namespace

int ReadNailsSection(const std::string& path, BoardData& board, const LoadingHooks& hooks) {
  OpenFile_CS store(path);
  return ReadNails(store, board, hooks);
}

int ReadNailsSectionFromBytes(std::string_view bytes, BoardData& board, const LoadingHooks& hooks) {
  OpenFile_CS store;
  store.LoadBytes(bytes);
  return ReadNails(store, board, hooks);
}

}  // namespace kerrow
