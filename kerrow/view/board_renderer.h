#pragma once
// The board renderer: the one operation that paints the board,
// its drawing routines, the map-kind entry and the status texts.
#include <QString>
#include <cstdint>
#include <string_view>

#include "kerrow_state.h"
#include "canvas/canvas.h"

namespace kerrow {

// Kind text "Open", "Short", "Component", "Other" or "Nail" (any case; any
// other text is "Open"): switches the map kind, lays the board out, centres
// it and draws it.
void ShowMapKind(KerrowState& state, std::string_view kindText, std::int32_t columns,
                 std::int32_t rows);

// ShowMapKind without its drawing: the map kind switched, the board laid out
// and centred, the auto side armed.
void PrepareMapKind(KerrowState& state, std::string_view kindText, std::int32_t columns,
                    std::int32_t rows);

// The map a board opens on, after its initial state is read: the state's
// map (6 combined, 4 nails) checks its item; then the combined map when its
// item is checked, else the nail map when its item is checked and the board
// has nails, or when it has nails and no pins, else the pin map. Checks the
// map items to match and returns the kind text to show.
const char* OpeningMapKind(KerrowState& state);

// Applies the view command ("", "R", "M", "F", "T", "B") and repaints the
// whole picture, writes every shown item's window position back into the
// tables, runs the marks pass and writes status panels 0 and 1.
void DrawBoard(KerrowState& state, std::string_view command, std::int32_t columns,
               std::int32_t rows);

// Black over the canvas's whole client area; pen and brush restored.
void ClearImage(KerrowState& state);

// A pin or nail glyph: a ring around a fillColour disc, or a filled disc with
// its number when labelled. 9000..9050 are red, 32000 lime.
void DrawPadGlyph(KerrowState& state, std::int32_t x, std::int32_t y, platform::WinColor colour,
                  platform::WinColor fillColour, bool labelled, std::int32_t number);

// The frames (and, with Show/Hide Part Name checked, the names) of the parts
// of one side, from their stored pixel corners.
void DrawPartBodies(KerrowState& state, bool top);

// "Top View (Pin+Nail Map)" and the like, in the current language.
QString SideAndMapText(const KerrowState& state, bool top);
// "Mirror,Flip,Rotate 180,Rate=1.5" and the like, in the current language.
QString ViewModifierText(const KerrowState& state);

// Font size of the printed numbers and names: Rate_f x 5 truncated, at most 14.
std::int32_t LabelFontSize(float rate);

}  // namespace kerrow
