#pragma once
// Writing a board in the .brd format, and made-up boards of any size for
// the generator, the tests and the benchmarks. The viewer itself never
// writes .brd files.
#include <cstdint>
#include <string>

#include "brd_board.h"

namespace kerrowr4 {

// Sets CheckNumber to the value the file's outline header and first point
// give (the outline's size is written as its point count).
void SetValidCheck(BrdBoard& board);

// The board as .brd text: the check number, then "BRDOUT:", "NETS:" (nets
// numbered 1..NetCount), "PINS:", "PARTS:" and "NAILS:", one record a line.
std::string WriteBrd(const BrdBoard& board);

struct SyntheticBoardSize {
  int Pins = 200;
  int Parts = 50;
  int Nails = 50;
  int Nets = 40;
  std::int32_t Width = 10000;  // board units
  std::int32_t Height = 8000;
  std::uint32_t Seed = 1;
};

// A plausible board: parts in a grid, each with a run of pins along its
// body (connectors "J…" through-hole, a quarter of the parts on the
// bottom), nets named GND, VCC, then N0003…, nails on pins' nets and
// positions, numbered from 1. The top side's parts, single-side pins and
// nails are written mirrored about twice half the height, as KerrowR4's top
// view expects them beside its mirrored outline and through-hole pins.
// Deterministic for a given size and seed; the check number is valid.
BrdBoard MakeSyntheticBoard(const SyntheticBoardSize& size);

}  // namespace kerrowr4
