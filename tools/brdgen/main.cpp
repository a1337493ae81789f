// brdgen: write a made-up .brd board of any size with a valid check number.
#include <cstdio>
#include <cstring>
#include <string>

#include "brd_writer.h"
#include "platform/conversions.h"
#include "platform/safe_save.h"

namespace {

const char kUsage[] =
    "Usage: brdgen -o OUT.brd [options]\n"
    "Writes a made-up board for the older viewer: parts in a grid with pins\n"
    "along their bodies, nets GND, VCC, N0003..., nails on pins' nets.\n"
    "\n"
    "Options (defaults in brackets):\n"
    "  --pins N      pins [200]\n"
    "  --parts N     parts [50]\n"
    "  --nails N     nails [50]\n"
    "  --nets N      nets [40]\n"
    "  --width N     board width in board units [10000]\n"
    "  --height N    board height [8000]\n"
    "  --seed N      seed of the made-up choices [1]\n"
    "  -o FILE       output file; '-' writes to standard output\n";

}  // namespace

int main(int argc, char** argv) {
  kerrowr4::SyntheticBoardSize size;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "brdgen: '%s' needs a value (try --help)\n", a.c_str());
      return 2;
    }
    const std::string v = argv[++i];
    if (a == "-o") {
      output = v;
      continue;
    }
    std::string error;
    const auto n = platform::StrToInt(v, &error);
    if (!n || *n < 0) {
      std::fprintf(stderr, "brdgen: %s: %s\n", a.c_str(),
                   error.empty() ? "must not be negative" : error.c_str());
      return 2;
    }
    if (a == "--pins")
      size.Pins = *n;
    else if (a == "--parts")
      size.Parts = *n;
    else if (a == "--nails")
      size.Nails = *n;
    else if (a == "--nets")
      size.Nets = *n;
    else if (a == "--width")
      size.Width = *n;
    else if (a == "--height")
      size.Height = *n;
    else if (a == "--seed")
      size.Seed = static_cast<std::uint32_t>(*n);
    else {
      std::fprintf(stderr, "brdgen: unknown option '%s' (try --help)\n", a.c_str());
      return 2;
    }
  }
  if (output.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string text = kerrowr4::WriteBrd(kerrowr4::MakeSyntheticBoard(size));
  if (output == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  const platform::SaveResult saved = platform::SaveFileAtomically(output, text);
  if (!saved.Ok) {
    std::fprintf(stderr, "brdgen: %s\n", saved.Error.c_str());
    return 1;
  }
  return 0;
}
