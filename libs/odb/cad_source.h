#pragma once
// Any CAD board Kerrow opens, by what its content is: a GenCAD or
// IPC-D-356 file, an ODB++ archive, an unpacked ODB++ folder. The callers
// read a file's bytes themselves (their own path rules); a folder is read
// here.
#include <string>
#include <string_view>

#include "cad_board.h"
#include "odb_reader.h"

namespace kerrow::odb {

enum class CadKind { None, GenCad, Ipc356, OdbArchive };

// From the content only: the text formats first, then an archive holding
// an ODB++ job.
CadKind DetectCadBytes(std::string_view bytes);

// A board from a file's bytes whatever its format. On failure problem says
// where and what ("line 12: ...", "odb/steps/pcb/eda/data line 3: ..."),
// without the file's name, and board is untouched.
bool ReadCadBytes(std::string_view bytes, const OdbOptions& options, cad::CadBoard& board,
                  std::string& problem);
// The same for an unpacked job folder.
bool ReadOdbFolderBoard(const std::string& folder, const OdbOptions& options, cad::CadBoard& board,
                        std::string& problem);

// Whether a path holds a CAD board a viewer reads directly, told from the
// content, never from the name: an ODB++ job folder, or a regular file no
// larger than any CAD file of a board the viewers hold whose content is one of
// the formats. The window's open and drop and krwtool ask the same question
// here. path is UTF-8.
bool IsCadBoardFile(const std::string& path);

// The steps of an ODB++ archive or folder; empty for anything else.
std::vector<std::string> OdbStepsOf(std::string_view archiveBytes);
std::vector<std::string> OdbStepsOfFolder(const std::string& folder);

}  // namespace kerrow::odb
