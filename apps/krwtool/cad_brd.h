#pragma once
// A board from CAD data as the older viewer's .brd board: whole mils (the
// unit its glyphs suit), moved so that the outline's lowest corner lies at
// 0,0 (KerrowR4 centres on half the width and height), with a valid check
// number and the names as the CAD file writes them (its searches ignore
// letter case). No table limits.
//
// KerrowR4's top view mirrors the outline and the through-hole pins about
// twice half the board height but draws parts, single-side pins and nails
// as they are; its bottom view draws everything as it is. So each item is
// written in the frame its view draws it in: frame B (CAD Y as it is, from
// the outline's lowest Y) for the outline, every through-hole pin, the
// bottom side's parts, pins and nails; frame T (2·half(H) − y of frame B)
// for the top side's parts (corners from their pins in frame T), pins and
// nails. The top view then shows the board as its CAD top view does, and
// every pin lies on its part on both views.
//
// A .brd pin's number is its place in its part, so each part's pins are
// written in the order of the numbers PinNumbers gives, the gaps filled by
// pins on no net inside the part's frame.
#include <string>
#include <vector>

#include "brd_board.h"
#include "cad_board.h"

namespace krwtool {

// Gaps a part's numbers may leave to be filled; a part with more is written
// in number order without fillers, and a warning names it.
inline constexpr std::int64_t kMaxFillersPerPart = 64;

kerrowr4::BrdBoard BrdFromCad(const kerrow::cad::CadBoard& board,
                              std::vector<std::string>* warnings = nullptr);

}  // namespace krwtool
