#pragma once
// Boards from CAD data: which format a file holds, its reader, the rule that
// proposes probes, and the ways out (the board model, the .krw text).
// Readers work on bytes in memory; the callers read the file.
#include <string>
#include <string_view>

#include "board_data.h"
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

// Empty when the board fits Kerrow's tables; otherwise a sentence naming the
// first table that overflows, its count and the capacity.
std::string CapacityProblem(const CadBoard& board);

// The board model as a .krw reading of the same board would leave it: every
// table cleared and refilled, Y negated, pins' nail numbers from their nets,
// extents and MinPinSpacing as the pins reader computes them. The caller has
// checked CapacityProblem first; rows past a capacity are never written.
// Starts with ResetBoardExtents, as the pins reader does.
void FillBoardData(const CadBoard& board, BoardData& data, ViewState& view);

// The plain .krw board text (scramble it with EncodeBoardText). False, with
// the reason, for a board that a .krw file cannot hold: a name the .krw
// readers would take for something else, or a line too long.
bool WriteKrwText(const CadBoard& board, std::string& text, std::string& problem);

// "12 parts, 40 pins, 9 nets, 3 nails, 5 outline points" (and "(2 proposed)"
// after the nails when the probe rule added some).
std::string DescribeCounts(const CadBoard& board);

}  // namespace kerrow::cad
