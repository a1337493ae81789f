// krwtool: make, check, dump and render board files from the command line.
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <string>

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
    "                           line each; exits 1 when it found any, 2 when the\n"
    "                           file is not a board file\n"
    "  dump FILE.krw|FILE.brd   print what the readers store, as one JSON object\n"
    "  repair-list BOARD.krw REPORT.txt\n"
    "                           resolve a tester's failure report on the board and\n"
    "                           print its items, with the pins, parts, nets and\n"
    "                           nails each names, as one JSON object\n"
    "  render FILE.krw|FILE.brd -o OUT.png|OUT.svg|OUT.pdf [--size WxH]\n"
    "         [--paper] [--caption] [commands...]\n"
    "                           draw the board as the viewer does, apply the\n"
    "                           commands in order, write a PNG, SVG or PDF and\n"
    "                           print the status texts (see 'krwtool render --help')\n"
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
  // where a file is opened; the command line comes in the local encoding.
  krwtool::Args args;
  for (int i = 2; i < argc; ++i) args.push_back(QString::fromLocal8Bit(argv[i]).toStdString());
  const bool brd = !args.empty() && krwtool::IsBrdPath(args[0]);
  if (command == "encode") return krwtool::KrwEncode(args);
  if (command == "decode") return krwtool::KrwDecode(args);
  if (command == "check") return krwtool::KrwCheck(args);
  if (command == "dump") return brd ? krwtool::BrdDump(args) : krwtool::KrwDump(args);
  if (command == "repair-list") return krwtool::RepairList(args);
  if (command == "simulate") return krwtool::Simulate(args);
  if (command == "render") {
    // Qt's offscreen platform needs no display; render must work on a server.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return brd ? krwtool::BrdRender(args) : krwtool::KrwRender(args);
  }
  std::fprintf(stderr, "krwtool: unknown command '%s' (try --help)\n", command.c_str());
  return 2;
}
