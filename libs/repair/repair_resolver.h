#pragma once
// Resolving a report's tokens against the open board. Each token is tried,
// first match winning, as a pin "PART.PIN" (split at the last '.'; PIN the
// pin's number or its pin name), a part name, a net name (of any pin or
// nail) and a nail number ("12" or "#12"). ASCII letters compare without
// regard to case; every other byte compares as itself, so names that are
// not UTF-8 still match the report's bytes. A token that matches nothing
// stays in its item as context.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board_rows.h"
#include "platform/name_table.h"
#include "repair_report.h"

namespace kerrow::repair {

enum class BoardSide { None, Top, Bottom };

// "(T)" and "(B)" compared literally; any other text lies on no side.
BoardSide SideOfText(std::string_view side);

// A box in board units; empty until something is added.
struct BoardBox {
  float MinX = std::numeric_limits<float>::infinity();
  float MinY = std::numeric_limits<float>::infinity();
  float MaxX = -std::numeric_limits<float>::infinity();
  float MaxY = -std::numeric_limits<float>::infinity();
  bool Empty() const { return !(MinX <= MaxX && MinY <= MaxY); }
  void Add(float x, float y);
  void Add(const BoardBox& other);
};

// One distinct net name of the board (exact bytes), with where it lies.
struct NetInfo {
  std::string Name;
  std::int32_t Pins = 0;                  // pin rows that carry it, both sides
  std::int32_t Nails = 0;                 // nail rows that carry it, both sides
  BoardSide FirstSide = BoardSide::None;  // side of its first pin, else of its first nail
  BoardBox Top, Bottom;                   // its pins and nails on each side
};

// Part, net and pin names without regard to ASCII letter case.
// This flat table was kept over std::unordered_map<std::string, int> with a
// folded copy of the key because bench_repair shows a clear gain: on the
// full-capacity board and its 10 000-line report it resolves in 11.3-11.5 ms
// and builds the index in 55-60 ms; the map, on the same machine and load,
// took 19.5-20.6 ms and 106-119 ms.
using FoldedTable = platform::NameTable<true>;

// Rows grouped by id, each group in table order.
struct RowGroups {
  std::vector<std::int32_t> Start;  // size ids + 1
  std::vector<std::int32_t> Rows;
  void Build(std::int32_t ids, const std::vector<std::pair<std::int32_t, std::int32_t>>& idRow);
  const std::int32_t* Begin(std::int32_t id) const { return Rows.data() + Start[id]; }
  const std::int32_t* End(std::int32_t id) const { return Rows.data() + Start[id + 1]; }
};

// The lookups of one board, built once when the board is opened; resolving
// a report then costs a few hash lookups per token. Keeps no reference to
// the board: rebuild it when another board is read.
class BoardIndex {
 public:
  BoardIndex() = default;
  explicit BoardIndex(const BoardRows& board);

  const std::vector<NetInfo>& Nets() const { return nets_; }
  // The box of the pin's part: the run of rows around it with the same
  // part name and side.
  const BoardBox& PartBoxOfPin(std::int32_t pinRow) const { return runBoxes_[pinRuns_[pinRow]]; }

  // Appends what one token resolves to (rows in table order); false when
  // it matches nothing.
  bool Resolve(std::string_view token, std::int32_t tokenIndex,
               std::vector<RepairElement>& out) const;

 private:
  bool ResolvePin(std::string_view token, std::int32_t tokenIndex,
                  std::vector<RepairElement>& out) const;

  FoldedTable names_;  // part and net names
  RowGroups partRows_, netIds_;
  FoldedTable pinNames_, pinNumbers_;  // "part pin-name", "part number"
  RowGroups pinNameRows_, pinNumberRows_;
  std::unordered_map<std::int32_t, std::int32_t> nailIds_;
  RowGroups nailRows_;
  std::vector<NetInfo> nets_;
  std::vector<std::int32_t> pinRuns_;
  std::vector<BoardBox> runBoxes_;
  mutable std::string key_;  // scratch for the pin keys
};

// A token that names something on a board when it names anything: a '.'
// with text on both sides ("U9.2"), letters followed by a digit ("R55",
// "TP104"), or '#' and digits ("#12"). Such a token that matches nothing is
// a missing name, not context.
bool LooksLikeBoardName(std::string_view token);

// Fills every item's Elements, Unresolved and Missing (replacing earlier
// results). A token that matches nothing as a whole and holds '/' is tried
// again piece by piece.
void ResolveReport(const BoardIndex& index, RepairReport& report);

// What an element is called, as board bytes: "U1.10" for a pin ("D1.2 (K)"
// when its pin name is not its number), a part's or a net's name, a nail's
// number.
std::string ElementLabel(const BoardRows& board, const BoardIndex& index, const RepairElement& e);

// Marks show at most three nets at once (the three search entries): the
// nets an item marks are the first three it names, as rows of the index's
// net list, in the order their marks' colours follow.
constexpr int kItemNetCap = 3;
std::vector<std::int32_t> ItemNets(const RepairItem& item);

// The side an element lies on; a net's is its FirstSide.
BoardSide ElementSide(const BoardRows& board, const BoardIndex& index, const RepairElement& e);
// The element with its neighbourhood on one side, for zooming: a pin's
// whole part, a part's stored extents, a nail's point, a net's pins and
// nails. Empty when none of it lies on that side (or a part has no pins).
BoardBox ElementBox(const BoardRows& board, const BoardIndex& index, const RepairElement& e,
                    BoardSide side);
// The side of the item's first element that lies on a side; None for an
// item that is not on this board.
BoardSide ItemSide(const BoardRows& board, const BoardIndex& index, const RepairItem& item);
// The box of all the item's elements on that side.
BoardBox ItemBox(const BoardRows& board, const BoardIndex& index, const RepairItem& item,
                 BoardSide side);

}  // namespace kerrow::repair
