#pragma once
// What the find commands and the Find Net dialog ask for, read by every
// drawing to mark matches. Capacities are hard: nothing is written past them.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board_data.h"

namespace kerrow {

constexpr int kNetListCapacity = 500;
constexpr int kNetMarkCapacity = 10000;
constexpr int kSearchNameMax = 19;  // texts stored in 20 characters

struct NetMarkItem {
  std::int32_t PixelX = 0;
  std::int32_t PixelY = 0;
  std::int32_t PinIndex = 0;
  std::int32_t Entry = 0;  // 0..2: the Find Net dialog entry that found it
};

// The marks of the repair-list item on show, as rows of the board's tables:
// its pins and nails (drawn like found ones), its parts (framed like a found
// part) and up to three nets, whose pins are kept as Find Net keeps its items
// and whose nails carry their entry too. Empty while no item is shown, so the
// marks pass then draws exactly what it always drew.
struct RepairMarks {
  bool Shown = false;
  std::vector<std::int32_t> Pins, Nails, Parts;
  std::vector<NetMarkItem> NetPins;
  std::vector<std::string> NetPinPartNames;                     // one per NetPins item
  std::vector<std::pair<std::int32_t, std::int32_t>> NetNails;  // nail row, entry
  void Clear() { *this = RepairMarks(); }
};

struct SearchInputs {
  SearchInputs();

  std::int32_t NailSearchNumber = 0;
  std::string NailNetSearchText;
  std::string PartSearchText;  // at most kSearchNameMax characters
  std::int32_t PinSearchNumber = 0;
  bool PinSearchMode = false;
  std::string FoundPartList = ";";
  std::array<std::int32_t, kNetListCapacity> OpenNetList{};
  std::array<std::int32_t, kNetListCapacity> ShortNetList{};
  std::array<NetMarkItem, kNetMarkCapacity> NetMarkList{};
  std::array<std::string, kNetMarkCapacity> NetMarkPartNames;
  std::int32_t NetMarkCount = 0;
  RepairMarks Repair;

  // Adds one Find Net item; returns false (and stores nothing) when the list
  // is full. The part name is cut to its stored length.
  bool AddNetMark(const NetMarkItem& item, const std::string& partName);
};

// The check marks and down states of the main window that the core logic
// reads and writes. The window mirrors them into its widgets after every
// command; tests read them directly.
struct WindowChecks {
  bool ShowPinMapItem = false;
  bool ShowNailMapItem = false;
  bool ShowPinNailMapItem = false;
  bool ShowHidePartNameItem = false;
  bool ShowHideNailNumberItem = false;
  bool EnglishItem = true;
  bool ChineseItem = false;
  bool TopTBDown = true;
  bool BottomTBDown = false;

  // The three map items are checked one at a time.
  void SetMapChecks(bool pinMap, bool nailMap, bool pinNailMap) {
    ShowPinMapItem = pinMap;
    ShowNailMapItem = nailMap;
    ShowPinNailMapItem = pinNailMap;
  }
};

// Forgets every search and every mark; leaves PinSearchNumber and
// PinSearchMode as they are.
void ClearSelection(BoardData& board, SearchInputs& search, WindowChecks& checks);

}  // namespace kerrow
