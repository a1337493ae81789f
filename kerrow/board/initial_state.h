#pragma once
// The initial-state file: a plain text file beside a board file that keeps
// the board's view (side, map kind, mirror, flip, rotation, offsets, zoom),
// one "Key=value" line per view value. Read when the board opens, written by
// "Save to be Initial State".
#include <string>
#include <string_view>
#include <vector>

#include "board_data.h"
#include "safe_save.h"

namespace kerrow {

// The board path with the extension of its file name replaced by ".set"
// (ChangeFileExt rules: only a dot in the file name counts, not one in a
// folder name; a name without a dot gets ".set" appended).
std::string InitialStatePath(const std::string& boardPath);

struct InitialStateResult {
  bool Existed = false;     // the file was there, so the defaults were not applied
  bool OpenFailed = false;  // it was there but could not be opened: the view is unchanged
  // Recoverable problems, each naming the file and the line; the reading went
  // on after each.
  std::vector<std::string> Messages;
};

// Reads the initial-state file at setPath into view. When there is no such
// file the view gets the defaults (top side, pin map, no mirror, no flip, no
// rotation, offsets 0, zoom 1). Keys the file does not name keep their
// values. Lines are read in pieces of at most 298 characters, each piece
// tested against every key in the file's order; MapLive_i outside 2..6
// becomes 2 after every piece. Rate_f is read with "." as the decimal point
// whatever the system's locale; a value that is not a number keeps the
// current zoom and adds a message.
InitialStateResult ReadInitialState(const std::string& setPath, ViewState& view);
// The same over the file's bytes; name stands for the file in messages.
InitialStateResult ReadInitialStateFromBytes(std::string_view bytes, const std::string& name,
                                             ViewState& view);

void SetInitialStateDefaults(ViewState& view);

// The eight lines of the file, each ending with a line feed; Rate_f printed
// like C's "%g" with "." as the decimal point on every system.
std::string FormatInitialState(const ViewState& view);

// Writes the file through a temporary file renamed into place, so a failed
// save leaves any earlier file as it was.
platform::SaveResult WriteInitialState(const std::string& setPath, const ViewState& view);

}  // namespace kerrow
