#include "cad_file.h"

#include <filesystem>
#include <system_error>

#include "cad_import.h"
#include "platform/file_bytes.h"

namespace kerrow::cad {

namespace {

// Far larger than any CAD file of a board the tables hold; a bigger file is
// not read twice to be told apart.
constexpr std::uintmax_t kLargestCadFile = 256u << 20;

}  // namespace

bool IsCadBoardFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::u8path(path);
  if (!std::filesystem::is_regular_file(file, error) ||
      std::filesystem::file_size(file, error) > kLargestCadFile || error)
    return false;
  std::string bytes, problem;
  if (platform::ReadFileBytes(path, bytes, problem) != platform::FileReadResult::Ok) return false;
  return DetectCadFormat(bytes) != CadFormat::None;
}

}  // namespace kerrow::cad
