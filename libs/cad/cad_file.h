#pragma once
// Whether a file holds CAD data a viewer reads directly (GenCAD or
// IPC-D-356), told from its content, never from its name: the window's open
// and drop and krwtool's commands ask the same question here.
#include <string>

namespace kerrow::cad {

// A regular file no larger than any CAD file of a board the viewers hold,
// whose content is one of the CAD formats. path is UTF-8.
bool IsCadBoardFile(const std::string& path);

}  // namespace kerrow::cad
