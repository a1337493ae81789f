// krwtool repair-list: a tester's failure report resolved on a .krw board,
// printed as one JSON object. The work is done by the repair library.
#include <cstdio>
#include <string>

#include "commands.h"
#include "repair_json.h"
#include "repair_report.h"
#include "repair_resolver.h"
#include "section_readers.h"

namespace krwtool {

int RepairList(const Args& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "krwtool: repair-list needs BOARD.krw and REPORT.txt (try --help)\n");
    return 2;
  }
  if (!ReadKrwFile("repair-list", args[0])) return 1;
  kerrow::repair::RepairReport report;
  const kerrow::repair::ReportReadResult read = kerrow::repair::ReadRepairReport(args[1], report);
  if (!read.Ok()) return Fail("repair-list: " + read.Message);

  kerrow::BoardData board;
  kerrow::ViewState view;
  kerrow::ReadBoardSections(args[0], board, view);
  const kerrow::repair::BoardIndex index(board);
  kerrow::repair::ResolveReport(index, report);
  const std::string json = kerrow::repair::RepairListJson(board, index, report);
  std::fwrite(json.data(), 1, json.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace krwtool
