#pragma once
// Reading .brd board files and the .con file that keeps a board's default
// size. The reader works on bytes in memory; the path-taking helpers only
// read the file and hand its bytes on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brd_board.h"

namespace kerrowr4 {

// Character codes of "DAXUR", the check word's weights w1..w5.
constexpr std::uint32_t kCheckWeights[5] = {'D', 'A', 'X', 'U', 'R'};

// A section whose records stop at the end of the file before its count.
struct BrdShortSection {
  std::string Keyword;     // "PINS:", ...
  std::int32_t Promised;   // the count its header gives
  std::int32_t Held;       // records read
};

struct BrdParseResult {
  BrdBoard Board;  // BoardWidth/Height equal the file's
  bool Accepted = false;
  // At least one section keyword was found; a file without any is refused
  // whatever its check number says.
  bool HasSection = false;
  std::int32_t ExpectedCheck = 0;  // the sum the check number must equal
  // Point count of the "BRDOUT:" header (0 without the section). The check
  // uses it even when fewer points follow.
  std::int32_t OutlineHeaderCount = 0;
  // Sections the file ends inside of, in the order they were read. What they
  // held is kept; the board still opens.
  std::vector<BrdShortSection> EndsEarly;
};

// The memo line that tells of a section cut off by the end of the file.
std::string EndsEarlyText(const BrdShortSection& section);

// CheckNumber = W*w1 + H*w2 + n*w3 + (x0 + y0)*(w4 + w5), wrapping in 32 bits.
std::int32_t ComputeCheck(std::int32_t fileWidth, std::int32_t fileHeight, std::int32_t n,
                          std::int32_t x0, std::int32_t y0);

// Parses a whole .brd file. A rejected file (check mismatch) carries only
// what was read before the check: the check number and the outline section.
BrdParseResult ParseBrd(std::string_view bytes);

// Whole file into memory; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// True when the path names a .brd board (any letter case): the window's drop,
// its open and krwtool tell a .brd board by its name.
bool IsBrdPath(std::string_view path);

// The .con file beside a board: a path ending in ".brd" (any letter case)
// gets "con" for its last three characters, any other path gets ".con"
// appended, so the .con file always lies in the board's folder.
std::string ConFilePath(const std::string& boardPath);

// The default size a .con file's text holds, read as a leading decimal
// integer after blanks; nullopt when the text does not start with one.
std::optional<std::int32_t> ParseConValue(std::string_view text);

// The default size a board opens with, from its stored .con value: above 10
// gives 10, below 2 gives 2 (a scale of 0 would divide by zero).
std::int32_t OpeningDefaultSize(std::int32_t conValue);

}  // namespace kerrowr4
