// The ODB++ reader on the fuzzer's bytes, two ways chosen by the first byte:
// 0 takes the rest as a whole archive (libarchive, the path and size checks,
// the members' parsing); 1 to 5 put the rest in place of one member of a
// small good job (matrix, misc/info, eda/data, the top components, the
// profile). Then the probe rule, the board model and the .krw text of what
// it accepts (fuzz_cad.h).
#include <cstddef>
#include <cstdint>

#include "cad_source.h"
#include "fuzz_cad.h"
#include "odb_reader.h"

namespace {

const char* const kMembers[][2] = {
    {"matrix/matrix",
     "STEP {\nCOL=1\nNAME=PCB\n}\nLAYER {\nROW=1\nCONTEXT=BOARD\nTYPE=COMPONENT\n"
     "NAME=COMP_+_TOP\n}\nLAYER {\nROW=2\nCONTEXT=BOARD\nTYPE=COMPONENT\nNAME=COMP_+_BOT\n}\n"},
    {"misc/info", "UNITS=MM\n"},
    {"steps/pcb/eda/data",
     "UNITS=MM\nNET $NONE$\nNET GND\nNET VCC\nNET SIG 1\nPKG R 1 -1 -1 1 1;\nPIN 1 S 0 0 0 E U\n"
     "PIN 2 T 1 0 0 E U\n"},
    {"steps/pcb/layers/comp_+_top/components",
     "UNITS=MM\nCMP 0 10 -20 0 N R1 r ;0=1\nTOP 0 9.2 -20 0 N 1 0 1\nTOP 1 10.8 -20 0 N 2 0 2\n"
     "CMP 0 30 -25 0 N TP1 tp\nTOP 0 30 -25 0 N 3 0 1\n"},
    {"steps/pcb/profile",
     "UNITS=MM\nS P 0\nOB 0 0 I\nOS 60 0\nOC 60 40 60 20 N\nOS 0 40\nOS 0 0\nOE\nSE\n"},
    {"steps/pcb/layers/comp_+_bot/components",
     "UNITS=INCH\nCMP 0 1 -1 0 M C5 c\nTOP 0 0.9 -1 0 M 2 0 1\n"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const unsigned mode = data[0] % 6;
  kerrow::cad::CadBoard board;
  kerrow::odb::OdbOptions options;
  // Bounds small enough for the fuzzer's memory limit; the checks are the
  // same at any bound.
  options.Limits.MemberBytes = 8 << 20;
  options.Limits.ExpandedBytes = 32 << 20;
  options.Limits.Entries = 10000;
  bool read = false;
  std::string what;
  if (mode == 0) {
    read = kerrow::odb::ReadCadBytes(bytes, options, board, what);
  } else {
    kerrow::odb::OdbJob job;
    for (const auto& member : kMembers) job.Members[member[0]] = member[1];
    job.Members[kMembers[mode - 1][0]] = std::string(bytes);
    kerrow::odb::OdbError error;
    read = kerrow::odb::ReadOdbJob(job, options, board, error);
    what = error.What;
    if (!read) FUZZ_CHECK(!error.Member.empty() && error.Line >= 0);
  }
  kerrow::cad::CadError error{0, what};
  fuzz::CheckCadReading(read, board, error);
  return 0;
}
