// krwtool repair-list: a tester's failure report resolved on a .krw or .brd
// board, printed as one JSON object. The work is done by the repair library;
// a .brd board reaches it through KerrowR4's rows, as in KerrowR4's window.
#include <cstdio>
#include <optional>
#include <string>

#include "brd_loader.h"
#include "brd_repair_rows.h"
#include "commands.h"
#include "repair_json.h"
#include "repair_report.h"
#include "repair_resolver.h"
#include "section_readers.h"

namespace krwtool {

int RepairList(const Args& args) {
  if (args.size() != 2) {
    std::fprintf(stderr,
                 "krwtool: repair-list needs BOARD.krw and REPORT.txt, or BOARD.brd and "
                 "REPORT.txt (try --help)\n");
    return 2;
  }
  const bool brd = kerrowr4::IsBrdPath(args[0]);
  std::optional<std::string> brdBytes;
  if (brd) {
    // Only the board is read; its .con file is neither read nor created.
    brdBytes = kerrowr4::ReadWholeFile(args[0]);
    if (!brdBytes) return Fail("repair-list: cannot read '" + args[0] + "'");
  } else if (!ReadKrwFile("repair-list", args[0])) {
    return 1;
  }
  kerrow::repair::RepairReport report;
  const kerrow::repair::ReportReadResult read = kerrow::repair::ReadRepairReport(args[1], report);
  if (!read.Ok()) return Fail("repair-list: " + read.Message);

  // Resolved against either viewer's board, told as the same JSON.
  const auto resolved = [&report](const kerrow::repair::BoardRows& rows) {
    const kerrow::repair::BoardIndex index(rows);
    kerrow::repair::ResolveReport(index, report);
    return kerrow::repair::RepairListJson(rows, index, report);
  };
  std::string json;
  if (brd) {
    const kerrowr4::BrdParseResult parsed = kerrowr4::ParseBrd(*brdBytes);
    if (!parsed.Accepted)
      return Fail("repair-list: '" + args[0] + "' is not a Kerrow Brd File (its check failed)");
    // The list is resolved on what the file held; a cut-off board is said
    // so, as the window says it.
    TellEndsEarly("repair-list", args[0], parsed);
    json = resolved(kerrowr4::BrdRepairRows(parsed.Board).Rows());
  } else {
    kerrow::BoardData board;
    kerrow::ViewState view;
    kerrow::ReadBoardSections(args[0], board, view);
    const std::string cutOff = kerrow::DescribeCutOff(board.CutOff);
    if (!cutOff.empty())
      std::fprintf(stderr, "krwtool: repair-list: %s: %s\n", args[0].c_str(), cutOff.c_str());
    json = resolved(board);
  }
  std::fwrite(json.data(), 1, json.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace krwtool
