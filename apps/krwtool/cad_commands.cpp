// krwtool's commands on CAD data: import (to .krw or .brd) and dump. The
// reading and the probe rule are the cad and odb libraries'; this file reads
// the arguments and the files, writes the result and reports.
#include <cstdio>
#include <string>

#include "board_json.h"
#include "brd_writer.h"
#include "cad_brd.h"
#include "cad_import.h"
#include "cad_source.h"
#include "commands.h"
#include "krw_codec.h"
#include "krw_from_cad.h"
#include "platform/file_bytes.h"
#include "platform/safe_save.h"

namespace krwtool {

namespace {

using namespace kerrow::cad;

bool EndsWithNoCase(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  if (text.size() < s.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = text[text.size() - s.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != s[i]) return false;
  }
  return true;
}

// Reads and parses a CAD file or ODB++ job folder; false after a message on
// stderr.
bool ReadBoard(const char* command, const std::string& path, const std::string& step,
               CadBoard& board) {
  kerrow::odb::OdbOptions options;
  options.Step = step;
  std::string problem;
  if (kerrow::odb::IsOdbFolder(path)) {
    if (!kerrow::odb::ReadOdbFolderBoard(path, options, board, problem)) {
      Fail(std::string(command) + ": " + path + ": " + problem + "; nothing written");
      return false;
    }
    return true;
  }
  std::string bytes, error;
  if (platform::ReadFileBytes(path, bytes, error) != platform::FileReadResult::Ok) {
    Fail(std::string(command) + ": " + error);
    return false;
  }
  if (kerrow::odb::DetectCadBytes(bytes) == kerrow::odb::CadKind::None) {
    Fail(std::string(command) + ": " + path +
         " is neither GenCAD (it would begin with $HEADER), IPC-D-356 nor an ODB++ job");
    return false;
  }
  if (DetectCadFormat(bytes) != CadFormat::None) {
    CadError cadProblem;
    if (!ReadCadBoard(bytes, board, cadProblem)) {
      Fail(std::string(command) + ": " + DescribeCadError(path, cadProblem) + "; nothing written");
      return false;
    }
    return true;
  }
  if (!kerrow::odb::ReadCadBytes(bytes, options, board, problem)) {
    Fail(std::string(command) + ": " + path + ": " + problem + "; nothing written");
    return false;
  }
  return true;
}

void PrintWarnings(const std::string& path, const CadBoard& board) {
  for (const std::string& w : board.Warnings)
    std::fprintf(stderr, "krwtool: warning: %s %s\n", path.c_str(), w.c_str());
}

}  // namespace

int CadImport(const Args& args) {
  std::string input, output, step;
  bool probeEveryNet = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == "--step" && i + 1 < args.size()) {
      step = args[++i];
    } else if (args[i] == "--probe-every-net") {
      probeEveryNet = true;
    } else if (input.empty() && !args[i].empty() && args[i][0] != '-') {
      input = args[i];
    } else {
      return Fail(
          "import: unexpected '" + args[i] +
              "' (usage: krwtool import FILE -o OUT.krw|OUT.brd [--probe-every-net] [--step NAME])",
          2);
    }
  }
  if (input.empty() || output.empty())
    return Fail("usage: krwtool import FILE -o OUT.krw|OUT.brd [--probe-every-net] [--step NAME]",
                2);
  const bool brd = EndsWithNoCase(output, ".brd");
  if (!brd && !EndsWithNoCase(output, ".krw"))
    return Fail("import: the output must end in .krw or .brd: '" + output + "'", 2);

  CadBoard board;
  if (!ReadBoard("import", input, step, board)) return 1;
  if (probeEveryNet) ProposeProbes(board);

  std::string content;
  if (brd) {
    content = kerrowr4::WriteBrd(BrdFromCad(board, &board.Warnings));
  } else {
    const std::string capacity = CapacityProblem(board);
    if (!capacity.empty()) return Fail("import: " + input + ": " + capacity);
    std::string plain, problem;
    if (!WriteKrwText(board, plain, problem))
      return Fail("import: " + input + ": a .krw file cannot hold the board: " + problem +
                  "; nothing written (a .brd file can)");
    kerrow::EncodeProblem encode;
    if (!kerrow::EncodeBoardText(plain, content, &encode))
      return Fail("import: " + input + ": a .krw file cannot hold the board: line " +
                  std::to_string(encode.Line) + " of its text: " + encode.What +
                  "; nothing written (a .brd file can)");
  }
  const platform::SaveResult saved = platform::SaveFileAtomically(output, content);
  if (!saved.Ok) return Fail("import: " + saved.Error);
  std::printf("%s: %s, %s\n", input.c_str(), board.Format.c_str(), DescribeCounts(board).c_str());
  PrintWarnings(input, board);
  return 0;
}

int CadDump(const Args& args) {
  if (args.size() != 1) return Fail("usage: krwtool dump FILE", 2);
  CadBoard board;
  if (!ReadBoard("dump", args[0], "", board)) return 1;
  const std::string capacity = CapacityProblem(board);
  if (!capacity.empty()) return Fail("dump: " + args[0] + ": " + capacity);
  kerrow::BoardData data;
  kerrow::ViewState view;
  FillBoardData(board, data, view);
  PrintWarnings(args[0], board);
  const std::string json = kerrow::BoardJson(data);
  std::fwrite(json.data(), 1, json.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace krwtool
