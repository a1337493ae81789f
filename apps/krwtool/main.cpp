// krwtool: make, check, dump and render board files from the command line.
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <string>

#include "brd_loader.h"
#include "cad_source.h"
#include "commands.h"

namespace {

const char kUsage[] =
    "Usage: krwtool COMMAND ARGS...\n"
    "\n"
    "Commands:\n"
    "  encode PLAIN OUT.krw     scramble a plain board text into a .krw file; refuses\n"
    "                           (naming line and column, writing nothing) a byte\n"
    "                           that cannot be stored and a line over 253 characters\n"
    "  decode IN.krw PLAIN      unscramble a .krw file into plain text\n"
    "  check FILE.krw           report every breach of the .krw container rules, one\n"
    "                           line each (a file that ends inside a record looks\n"
    "                           cut off); exits 1 when it found any, 2 when the\n"
    "                           file is not a board file\n"
    "  dump FILE.krw|FILE.brd   print what the readers store, as one JSON object\n"
    "                           (a GenCAD or IPC-D-356 file or an ODB++ job too, as\n"
    "                           Kerrow opens it)\n"
    "  import FILE -o OUT.krw|OUT.brd [--probe-every-net] [--step NAME]\n"
    "                           make a board of a GenCAD or IPC-D-356 file or an\n"
    "                           ODB++ job (.tgz, .tar, .zip or its folder; the\n"
    "                           format is found from the content); prints its\n"
    "                           counts and warnings. --probe-every-net proposes a\n"
    "                           probe on every net without a nail; --step names\n"
    "                           the ODB++ step (else pcb, else the first)\n"
    "  repair-list BOARD.krw|BOARD.brd REPORT.txt\n"
    "                           resolve a tester's failure report on the board and\n"
    "                           print its items, with the pins, parts, nets and\n"
    "                           nails each names, as one JSON object\n"
    "  render FILE.krw|FILE.brd|CAD FILE -o OUT.png|OUT.jpg|OUT.svg|OUT.pdf [--size WxH]\n"
    "         [--scale R] [--paper] [--caption] [--colour-blind] [commands...]\n"
    "         [--repair-list REPORT --repair-item N]   (FILE.krw, FILE.brd)\n"
    "         [--locator]                              (FILE.krw)\n"
    "                           draw the board as the viewer does, apply the\n"
    "                           commands in order, write a PNG, JPEG (.jpg,\n"
    "                           .jpeg), SVG or PDF and print the status texts;\n"
    "                           --scale R draws the PNG at device pixel ratio R\n"
    "                           (1 to 4); --repair-list and --repair-item draw\n"
    "                           item N of a failure report, --locator with the\n"
    "                           locator; --colour-blind with the colour-blind\n"
    "                           safe marks and their shapes (see\n"
    "                           'krwtool render FILE --help')\n"
    "  simulate IN.png VISION OUT.png\n"
    "                           the picture as seen with deuteranopia, protanopia\n"
    "                           or tritanopia (Machado et al. 2009, full severity)\n"
    "\n"
    "Options:\n"
    "  --help                   show this text\n"
    "  --version                show the version\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::printf("krwtool %s\n", KERROW_VERSION);
    return 0;
  }
  const std::string command = argv[1];
  // Paths and texts travel as UTF-8 and become the system's file names only
  // where a file is opened. On Unix a file name is its bytes, UTF-8 or not,
  // and is kept as given so that the very file opens; Windows gives the
  // command line in the local code page.
  krwtool::Args args;
  for (int i = 2; i < argc; ++i) {
#if defined(Q_OS_WIN)
    args.push_back(QString::fromLocal8Bit(argv[i]).toStdString());
#else
    args.push_back(argv[i]);
#endif
  }
  const bool brd = !args.empty() && kerrowr4::IsBrdPath(args[0]);
  if (command == "encode") return krwtool::KrwEncode(args);
  if (command == "decode") return krwtool::KrwDecode(args);
  if (command == "check") return krwtool::KrwCheck(args);
  const bool cad = !brd && args.size() == 1 && kerrow::odb::IsCadBoardFile(args[0]);
  if (command == "import") return krwtool::CadImport(args);
  if (command == "dump")
    return brd ? krwtool::BrdDump(args) : cad ? krwtool::CadDump(args) : krwtool::KrwDump(args);
  if (command == "repair-list") return krwtool::RepairList(args);
  if (command == "record") return krwtool::RecordCommand(args);
  if (command == "simulate") return krwtool::Simulate(args);
  if (command == "render") {
    // Qt's offscreen platform needs no display; render must work on a server.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return brd ? krwtool::BrdRender(args) : krwtool::KrwRender(args);
  }
  std::fprintf(stderr, "krwtool: unknown command '%s' (try --help)\n", command.c_str());
  return 2;
}
