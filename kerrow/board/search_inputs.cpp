/*
 * Fills and empties the search state: AddNetMark appends one Find Net item and its part name at
 * NetMarkCount, and ClearSelection resets the search texts, mark lists, two check items and the
 * Selected flag of each filled pin and nail row.
 */
#include "search_inputs.h"

#include "platform/board_text.h"

namespace kerrow {

SearchInputs::SearchInputs() = default;

bool SearchInputs::AddNetMark(const NetMarkItem& item, const std::string& partName) {
  // A negative count is refused like a full list, so the write below stays within
  // 0..kNetMarkCapacity-1.
  if (NetMarkCount < 0 || NetMarkCount >= kNetMarkCapacity) return false;
  NetMarkList[NetMarkCount] = item;
  NetMarkPartNames[NetMarkCount] = platform::BoardTextPrefix(partName, kSearchNameMax);
  ++NetMarkCount;
  return true;
}

void ClearSelection(BoardData& board, SearchInputs& search, WindowChecks& checks) {
  search.FoundPartList = ";";
  search.NailSearchNumber = 0;
  search.NailNetSearchText.clear();
  search.PartSearchText.clear();
  search.OpenNetList.fill(0);
  search.NetMarkCount = 0;
  search.NetMarkList.fill(NetMarkItem{});
  for (auto& name : search.NetMarkPartNames) name.clear();
  search.Repair.Clear();
  checks.ShowHidePartNameItem = false;
  checks.ShowHideNailNumberItem = false;
  // Each loop stops at the smaller of the row count and the table's capacity.
  for (int i = 0; i < board.PinCount && i < kPinCapacity; ++i) board.Pins[i].Selected = false;
  for (int i = 0; i < board.NailCount && i < kNailCapacity; ++i) board.Nails[i].Selected = false;
}

}  // namespace kerrow
