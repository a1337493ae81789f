// One way in for every CAD format: the text readers of the cad library for
// GenCAD and IPC-D-356, the ODB++ reader for archives and folders.
#include "cad_source.h"

#include <filesystem>
#include <system_error>

#include "cad_import.h"
#include "platform/file_bytes.h"

namespace kerrow::odb {

namespace {

std::string Where(const OdbError& error) {
  std::string s = error.Member;
  if (error.Line > 0) s += " line " + std::to_string(error.Line);
  return s.empty() ? error.What : s + ": " + error.What;
}

}  // namespace

CadKind DetectCadBytes(std::string_view bytes) {
  switch (cad::DetectCadFormat(bytes)) {
    case cad::CadFormat::GenCad:
      return CadKind::GenCad;
    case cad::CadFormat::Ipc356:
      return CadKind::Ipc356;
    case cad::CadFormat::None:
      break;
  }
  return IsOdbArchive(bytes) ? CadKind::OdbArchive : CadKind::None;
}

bool ReadCadBytes(std::string_view bytes, const OdbOptions& options, cad::CadBoard& board,
                  std::string& problem) {
  if (cad::DetectCadFormat(bytes) == cad::CadFormat::None && LooksLikeArchive(bytes)) {
    OdbJob job;
    OdbError error;
    if (!LoadOdbArchive(bytes, options.Limits, job, error) ||
        !ReadOdbJob(job, options, board, error)) {
      problem = Where(error);
      return false;
    }
    return true;
  }
  cad::CadError error;
  if (!cad::ReadCadBoard(bytes, board, error)) {
    problem = (error.Line > 0 ? "line " + std::to_string(error.Line) + ": " : std::string()) +
              (error.Line == 0 && cad::DetectCadFormat(bytes) == cad::CadFormat::None
                   ? std::string("the file is neither GenCAD (it would begin with $HEADER), "
                                 "IPC-D-356 nor an ODB++ job")
                   : error.What);
    return false;
  }
  return true;
}

bool ReadOdbFolderBoard(const std::string& folder, const OdbOptions& options, cad::CadBoard& board,
                        std::string& problem) {
  OdbJob job;
  OdbError error;
  if (!LoadOdbFolder(folder, options.Limits, job, error) ||
      !ReadOdbJob(job, options, board, error)) {
    problem = Where(error);
    return false;
  }
  return true;
}

std::vector<std::string> OdbStepsOf(std::string_view archiveBytes) {
  OdbJob job;
  OdbError error;
  if (!LoadOdbArchive(archiveBytes, OdbLimits{}, job, error)) return {};
  return OdbSteps(job);
}

std::vector<std::string> OdbStepsOfFolder(const std::string& folder) {
  OdbJob job;
  OdbError error;
  if (!LoadOdbFolder(folder, OdbLimits{}, job, error)) return {};
  return OdbSteps(job);
}

bool IsCadBoardFile(const std::string& path) {
  // Far larger than any CAD file of a board the tables hold; a bigger file is
  // not read twice to be told apart.
  constexpr std::uintmax_t kLargestCadFile = 256u << 20;
  std::error_code error;
  const std::filesystem::path file = std::filesystem::u8path(path);
  if (std::filesystem::is_directory(file, error)) return IsOdbFolder(path);
  if (!std::filesystem::is_regular_file(file, error) ||
      std::filesystem::file_size(file, error) > kLargestCadFile || error)
    return false;
  std::string bytes, problem;
  if (platform::ReadFileBytes(path, bytes, problem) != platform::FileReadResult::Ok) return false;
  return DetectCadBytes(bytes) != CadKind::None;
}

}  // namespace kerrow::odb
