#pragma once
// The three section readers of a .krw board file. Each one opens the file on
// its own, clears and refills its tables in BoardData and sets its counts;
// the open command runs them in the order outline, nails, pins. Each returns
// 1 when it found and read its section, 0 otherwise (the caller may ignore
// it: a missing section leaves an empty table). Rows beyond a table's
// capacity are never written; BoardData::Dropped counts them per table.
//
// The path versions stream the file (the nails reader loads it whole, as its
// line store requires); the FromBytes versions read the same bytes from
// memory, for tests, fuzzers and tools.
#include <functional>
#include <string>
#include <string_view>

#include "board_data.h"

namespace kerrow {

enum class LoadingSection { Outline, Nails, Pins };

// Where a reader shows and hides the loading window: Open once it has found
// its section, Close after its last line. Empty functions do nothing.
struct LoadingHooks {
  std::function<void(LoadingSection)> Open;
  std::function<void()> Close;
};

// The "<<format.asc>>" section: outline points into Outline, OutlineCount.
int ReadOutlineSection(const std::string& path, BoardData& board, const LoadingHooks& hooks = {});
int ReadOutlineSectionFromBytes(std::string_view bytes, BoardData& board,
                                const LoadingHooks& hooks = {});

// The "<<nails.asc>>" section: Nails, NailCount, NailsSectionFound.
int ReadNailsSection(const std::string& path, BoardData& board, const LoadingHooks& hooks = {});
int ReadNailsSectionFromBytes(std::string_view bytes, BoardData& board,
                              const LoadingHooks& hooks = {});

// The "<<pins.asc>>" section: Parts, Pins, PartLast, PinCount,
// MinPinSpacing (from 99999 at each reading), PinsSectionFound. Starts with
// ResetBoardExtents, which also sets view.Rate_f to 1.
int ReadPinsSection(const std::string& path, BoardData& board, ViewState& view,
                    const LoadingHooks& hooks = {});
int ReadPinsSectionFromBytes(std::string_view bytes, BoardData& board, ViewState& view,
                             const LoadingHooks& hooks = {});

// The three readers in the open command's order: outline, nails, pins.
void ReadBoardSections(const std::string& path, BoardData& board, ViewState& view,
                       const LoadingHooks& hooks = {});
void ReadBoardSectionsFromBytes(std::string_view bytes, BoardData& board, ViewState& view,
                                const LoadingHooks& hooks = {});

// An English sentence naming the rows a board had beyond the tables'
// capacities, e.g. "The board has more rows than Kerrow holds; left out:
// 12 parts, 40 pins." Empty when nothing was dropped.
std::string DescribeDroppedRows(const DroppedRows& dropped);

// An English sentence saying the file looks cut off, e.g. "The board file
// looks cut off: its last line, 57, ends after 3 of the 7 fields of a pin
// line." Empty when no section broke off.
std::string DescribeCutOff(const CutOffRecords& cutOff);

}  // namespace kerrow
