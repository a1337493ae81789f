#pragma once
// Shared pieces of the three section readers (not part of the public API).
#include "board_data.h"
#include "section_readers.h"

namespace kerrow::detail {

// The 255-character LineBuffer of the outline and pins readers holds at most
// 254 characters.
constexpr std::size_t kLineBufferPiece = 254;

inline void OpenLoading(const LoadingHooks& hooks, LoadingSection section) {
  if (hooks.Open) hooks.Open(section);
}
inline void CloseLoading(const LoadingHooks& hooks) {
  if (hooks.Close) hooks.Close();
}

// Every row back to empty text, zero numbers and false flags; strings keep
// their memory so a re-read does not allocate.
inline void ClearRow(OutlinePoint& row) {
  row = OutlinePoint{};
}
inline void ClearRow(NailRecord& row) {
  row.NetName.clear();
  row.Side.clear();
  row.X = row.Y = 0;
  row.NailNumber = row.Field7Value = 0;
  row.PixelX = row.PixelY = 0;
  row.Selected = false;
}
inline void ClearRow(PartRecord& row) {
  row.Name.clear();
  row.Side.clear();
  row.MinX = row.MaxX = row.MinY = row.MaxY = 0;
  row.PixelX1 = row.PixelY1 = row.PixelX2 = row.PixelY2 = 0;
}
inline void ClearRow(PinRecord& row) {
  row.PartName.clear();
  row.Side.clear();
  row.PinName.clear();
  row.NetName.clear();
  row.X = row.Y = 0;
  row.PinNumber = row.Field5Value = row.NailNumber = 0;
  row.PixelX = row.PixelY = 0;
  row.Selected = false;
}
template <typename Table>
void ClearTable(Table& table) {
  for (auto& row : table) ClearRow(row);
}

}  // namespace kerrow::detail
