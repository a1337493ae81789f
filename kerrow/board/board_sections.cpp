#include <string>

#include "section_readers.h"

namespace kerrow {

void ReadBoardSections(const std::string& path, BoardData& board, ViewState& view,
                       const LoadingHooks& hooks) {
  ReadOutlineSection(path, board, hooks);
  ReadNailsSection(path, board, hooks);
  ReadPinsSection(path, board, view, hooks);
}

void ReadBoardSectionsFromBytes(std::string_view bytes, BoardData& board, ViewState& view,
                                const LoadingHooks& hooks) {
  ReadOutlineSectionFromBytes(bytes, board, hooks);
  ReadNailsSectionFromBytes(bytes, board, hooks);
  ReadPinsSectionFromBytes(bytes, board, view, hooks);
}

std::string DescribeDroppedRows(const DroppedRows& dropped) {
  if (dropped.Total() == 0) return {};
  std::string list;
  const auto add = [&list](int count, const char* one, const char* many) {
    if (count == 0) return;
    if (!list.empty()) list += ", ";
    list += std::to_string(count) + " " + (count == 1 ? one : many);
  };
  add(dropped.Outline, "outline point", "outline points");
  add(dropped.Nails, "nail", "nails");
  add(dropped.Parts, "part", "parts");
  add(dropped.Pins, "pin", "pins");
  return "The board has more rows than Kerrow holds (" + std::to_string(kPartCapacity) +
         " parts, " + std::to_string(kPinCapacity) + " pins, " + std::to_string(kNailCapacity) +
         " nails, " + std::to_string(kOutlineCapacity) + " outline points); left out: " + list +
         ".";
}

std::string DescribeCutOff(const CutOffRecords& cutOff) {
  const CutOffRecord* r = cutOff.Found();
  if (!r) return {};
  return "The board file looks cut off: its last line, " + std::to_string(r->Line) +
         ", ends after " + std::to_string(r->Fields) + " of the " + std::to_string(r->Needed) +
         " fields of " + (r->Kind[0] == 'o' ? "an " : "a ") + r->Kind + ".";
}

}  // namespace kerrow
