// The open command's use of the board layer's initial-state reader and
// writer (kerrow/board/initial_state.h).
#include "initial_state_port.h"

#include "initial_state.h"

namespace kerrow {

std::string ReadInitialStateFor(const std::string& boardPath, ViewState& view) {
  const InitialStateResult result = ReadInitialState(InitialStatePath(boardPath), view);
  std::string message;
  for (const std::string& m : result.Messages) {
    if (!message.empty()) message += '\n';
    message += m;
  }
  return message;
}

bool WriteInitialStateFor(const std::string& boardPath, const ViewState& view) {
  return WriteInitialState(InitialStatePath(boardPath), view).Ok;
}

}  // namespace kerrow
