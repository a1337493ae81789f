#pragma once
// The five searches' per-entry work, MarkNet and the result lines. The
// dialogs belong to the window; here each entry arrives as text. The viewer
// core runs the whole command (clearing marks, the entries in order, the
// view reset).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "brd_board.h"
#include "brd_view_state.h"

namespace kerrowr4 {

using MemoLines = std::vector<std::string>;
// The three entries of a search dialog, entry 1 first (colour codes 1..3).
using SearchEntries = std::array<std::string, 3>;

// The word a search puts into its dialog's caption: "OPEN", "SHORT",
// "COMPONENT PIN", "NET NAME", and "Search Device" for the device search.
const char* SearchCaption(int searchKind);

// Upper case of ASCII letters; other bytes unchanged.
std::string UpperCase(std::string text);

// Each handles entry k (1..3, non-empty text) and adds its result line to
// memo. The returned text is the platform's conversion error for an entry
// that must be a number and is not (nothing changed for that entry then);
// empty otherwise. Texts that the command converts to upper case are
// converted in place, as the dialog's edit shows them.
std::string SearchNailEntry(BrdBoard& board, BrdViewState& view, int k, const std::string& text,
                            MemoLines& memo);
std::string SearchComponentPinEntry(BrdBoard& board, BrdViewState& view, int k, std::string& text,
                                    MemoLines& memo);
void SearchNetNameEntry(BrdBoard& board, BrdViewState& view, int k, std::string& text,
                        MemoLines& memo);
void SearchDeviceEntry(BrdBoard& board, BrdViewState& view, std::string& text, MemoLines& memo);

// Marks every pin (and its part) and nail of the net with view.MarkColour,
// appends " %" and up to 21 "PART.PIN," entries (then "........" once 21
// were listed) to messageText, and adds messageText to memo as one line.
// Net 0 marks nothing but still adds the line. Nothing when not Loaded.
void MarkNet(BrdBoard& board, const BrdViewState& view, std::int32_t net, std::string& messageText,
             MemoLines& memo);

// Number of the first (or last) nail in table order on the net, or 9999.
std::int32_t FirstNailNumberOnNet(const BrdBoard& board, std::int32_t net);
std::int32_t LastNailNumberOnNet(const BrdBoard& board, std::int32_t net);

}  // namespace kerrowr4
