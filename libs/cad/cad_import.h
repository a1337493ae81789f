#pragma once
// Boards from CAD data: which format a file holds, its reader and the rule
// that proposes probes (the ways into each viewer's own board are the
// viewer's). Readers work on bytes in memory; the callers read the file.
#include <string>
#include <string_view>

#include "cad_board.h"

namespace kerrow::cad {

enum class CadFormat { None, GenCad, Ipc356 };

// Found from the content, never from the name: GenCAD begins with its
// $HEADER section; IPC-D-356 is made of comment, parameter and numbered
// records.
CadFormat DetectCadFormat(std::string_view bytes);

// Each reader fills a fresh board (whatever board held before is replaced)
// and returns false with error set when the file cannot be read as a whole;
// problems it could go past land in board.Warnings.
bool ReadGenCad(std::string_view bytes, CadBoard& board, CadError& error);
bool ReadIpc356(std::string_view bytes, CadBoard& board, CadError& error);
// The reader the content asks for; an unknown format is an error (line 0).
bool ReadCadBoard(std::string_view bytes, CadBoard& board, CadError& error);

// Every net without a nail gets one at its best candidate, numbered on after
// the file's nails, marked Proposed. Returns how many were added.
int ProposeProbes(CadBoard& board);

// "12 parts, 40 pins, 9 nets, 3 nails, 5 outline points" (and "(2 proposed)"
// after the nails when the probe rule added some).
std::string DescribeCounts(const CadBoard& board);

}  // namespace kerrow::cad
