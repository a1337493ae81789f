#pragma once
// A board from CAD data as the older viewer's .brd board: whole mils (the
// unit its glyphs suit), Y pointing down as on screen, moved so that the
// outline's lowest corner lies at 0,0 (KerrowR4 centres on half the width
// and height), with a valid check number and the names as the CAD file
// writes them (its searches ignore letter case). No table limits.
#include "brd_board.h"
#include "cad_board.h"

namespace krwtool {

kerrowr4::BrdBoard BrdFromCad(const kerrow::cad::CadBoard& board);

}  // namespace krwtool
