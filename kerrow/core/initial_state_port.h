#pragma once
// The open command's use of the initial-state (.set) file, behind
// two calls so the viewer core does not depend on how the board layer names them.
#include <string>

#include "board_data.h"

namespace kerrow {

// Opening the board at boardPath: reads the file when it
// exists, sets the defaults when it does not. Returns a message for the
// user when a value could not be read (the other values are still applied),
// empty otherwise.
std::string ReadInitialStateFor(const std::string& boardPath, ViewState& view);
// Writes the eight lines for the board at boardPath; false when the file
// could not be written.
bool WriteInitialStateFor(const std::string& boardPath, const ViewState& view);

}  // namespace kerrow

// The window library's names for them, from before they moved here.
namespace kerrow::ui {
using kerrow::ReadInitialStateFor;
using kerrow::WriteInitialStateFor;
}  // namespace kerrow::ui
