// krwtool's .krw commands: encode, decode, check and dump. The work is done
// by the board library; this file reads the arguments and the files and
// reports.
#include <cstdio>
#include <string>
#include <vector>

#include "board_file_check.h"
#include "board_json.h"
#include "commands.h"
#include "krw_codec.h"
#include "line_primitives.h"
#include "safe_save.h"
#include "section_readers.h"

namespace krwtool {
namespace {

using namespace kerrow;

int Fail(const char* command, const std::string& message) {
  return krwtool::Fail(std::string(command) + ": " + message);
}

int Usage(const char* command, const char* words) {
  std::fprintf(stderr, "krwtool: %s needs %s (try --help)\n", command, words);
  return 2;
}

bool ReadInput(const char* command, const std::string& path, std::string& bytes) {
  std::string error;
  if (ReadFileBytes(path, bytes, error) == FileReadResult::Ok) return true;
  Fail(command, error);
  return false;
}

// True for a .krw file; otherwise says on stderr what the file is instead.
bool IsKrw(const char* command, const std::string& path, std::string_view bytes,
           std::string* decoded = nullptr) {
  switch (ClassifyBoardFile(bytes, decoded)) {
    case BoardFileKind::Krw:
      return true;
    case BoardFileKind::Empty:
      Fail(command, path + " is empty, not a Kerrow board file");
      return false;
    case BoardFileKind::Plain:
      Fail(command, path + " is a plain board text, not a scrambled .krw file ('krwtool encode' " +
                        "makes one from it)");
      return false;
    case BoardFileKind::Other:
      break;
  }
  Fail(command, path + " is not a Kerrow board file: it has no <<format.asc>>, <<nails.asc>> " +
                    "or <<pins.asc>> header");
  return false;
}

bool Save(const char* command, const std::string& path, std::string_view content) {
  const platform::SaveResult saved = platform::SaveFileAtomically(path, content);
  if (!saved.Ok) Fail(command, saved.Error);
  return saved.Ok;
}

}  // namespace

bool ReadKrwFile(const char* command, const std::string& path) {
  std::string bytes;
  return ReadInput(command, path, bytes) && IsKrw(command, path, bytes);
}

int KrwEncode(const Args& args) {
  if (args.size() != 2) return Usage("encode", "PLAIN and OUT.krw");
  std::string plain;
  if (!ReadInput("encode", args[0], plain)) return 1;
  std::string stored;
  EncodeProblem problem;
  if (!EncodeBoardText(plain, stored, &problem)) {
    std::string where = args[0] + " line " + std::to_string(problem.Line);
    if (problem.Column > 0) where += ", column " + std::to_string(problem.Column);
    return Fail("encode", where + ": " + problem.What + "; nothing written");
  }
  return Save("encode", args[1], stored) ? 0 : 1;
}

int KrwDecode(const Args& args) {
  if (args.size() != 2) return Usage("decode", "IN.krw and PLAIN");
  std::string stored;
  std::string plain;
  if (!ReadInput("decode", args[0], stored) || !IsKrw("decode", args[0], stored, &plain)) {
    return 1;
  }
  return Save("decode", args[1], plain) ? 0 : 1;
}

int KrwCheck(const Args& args) {
  if (args.size() != 1) return Usage("check", "one FILE.krw");
  std::string bytes;
  if (!ReadInput("check", args[0], bytes) || !IsKrw("check", args[0], bytes)) return 2;
  const std::vector<std::string> breaches = CheckBoardFile(bytes, args[0]);
  for (const std::string& line : breaches) std::printf("%s\n", line.c_str());
  if (!breaches.empty()) return 1;
  std::printf("%s: no breaches of the board file rules\n", args[0].c_str());
  return 0;
}

int KrwDump(const Args& args) {
  if (args.size() != 1) return Usage("dump", "one FILE.krw");
  if (!ReadKrwFile("dump", args[0])) return 1;
  // The readers open the file themselves, as the open command has them do.
  BoardData board;
  ViewState view;
  ReadBoardSections(args[0], board, view);
  const std::string json = BoardJson(board);
  std::fwrite(json.data(), 1, json.size(), stdout);
  // What the window says of a cut-off file, said here too: the dump shows
  // only what the file held.
  const std::string cutOff = DescribeCutOff(board.CutOff);
  if (!cutOff.empty())
    std::fprintf(stderr, "krwtool: dump: %s: %s\n", args[0].c_str(), cutOff.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace krwtool
