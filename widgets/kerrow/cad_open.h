#pragma once
// Boards from CAD data in the window: which files are GenCAD or IPC-D-356,
// and the status note that proposed probes are on show.
#include <QString>

namespace kerrow::ui {

// True for a regular file whose content is GenCAD or IPC-D-356, or that is
// named as CAD data (.cad, .gcd, .gencad, .ipc, .356, .d356) so that a file
// of neither format is refused in the CAD words. The content alone decides
// the reader.
bool IsCadBoardFile(const QString& path);

// Status panel 2 with the note that the board's nails include proposed
// probes, in the language shown.
QString WithProposedProbesNote(const QString& panel2, int language);

}  // namespace kerrow::ui
