// krwgen: writes made-up Kerrow boards of any size, plain or scrambled.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board_generator.h"
#include "initial_state.h"
#include "krw_codec.h"
#include "safe_save.h"

namespace {

const char kUsage[] =
    "Usage: krwgen [options] OUT\n"
    "\n"
    "Writes a made-up board: an outline, nails on both sides numbered with \"$\",\n"
    "parts on both sides with their pins in pin-number order on nets that span\n"
    "several parts (GND and VCC among them). Part U1 has 16 pins when the pin\n"
    "count allows; nail 12 is on GND. The same options and seed give the same\n"
    "file.\n"
    "\n"
    "Options:\n"
    "  --parts N      parts (default 40)\n"
    "  --pins N       pins in all (default four per part)\n"
    "  --nails N      nails (default one per net and twelve more, at most 4096)\n"
    "  --outline N    outline points, the closing one included (default 24, at least 5)\n"
    "  --seed N       random seed (default 1)\n"
    "  --full         a capacity-size board: 10000 parts, 50000 pins, 4096 nails,\n"
    "                 1000 outline points (later options change single counts;\n"
    "                 counts beyond the capacities make boards the readers cut)\n"
    "  --title TEXT   words for the file's first line\n"
    "  --plain        write the plain text instead of the scrambled .krw form\n"
    "  --set FILE     also write an initial-state file (top side, pin and nail map,\n"
    "                 no mirror, flip or rotation, zoom 1)\n"
    "  --help         show this text\n";

bool ParseCount(const char* text, long long low, long long high, long long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text, &end, 10);
  return errno == 0 && end && *end == '\0' && end != text && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  kerrow::boardgen::Options options;
  bool plain = false;
  std::string out, setFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    long long value = 0;
    const auto count = [&](long long low, long long high) {
      if (!hasValue || !ParseCount(argv[i + 1], low, high, value)) {
        std::fprintf(stderr, "krwgen: %s needs a number from %lld to %lld\n", arg.c_str(), low,
                     high);
        std::exit(2);
      }
      ++i;
      return static_cast<int>(value);
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--parts") {
      options.Parts = count(0, 1000000);
    } else if (arg == "--pins") {
      options.Pins = count(0, 5000000);
    } else if (arg == "--nails") {
      options.Nails = count(0, 8999);
    } else if (arg == "--outline") {
      options.OutlinePoints = count(5, 100000);
    } else if (arg == "--seed") {
      options.Seed = static_cast<std::uint32_t>(count(0, 2147483647));
    } else if (arg == "--full") {
      options = kerrow::boardgen::FullCapacityOptions();
    } else if (arg == "--title" && hasValue) {
      options.Title = argv[++i];
    } else if (arg == "--plain") {
      plain = true;
    } else if (arg == "--set" && hasValue) {
      setFile = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "krwgen: unknown option '%s' (try --help)\n", arg.c_str());
      return 2;
    } else if (out.empty()) {
      out = arg;
    } else {
      std::fprintf(stderr, "krwgen: more than one output file given (try --help)\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  const std::string text = kerrow::boardgen::GeneratePlainBoard(options);
  std::string content = text;
  if (!plain) {
    kerrow::EncodeProblem problem;
    if (!kerrow::EncodeBoardText(text, content, &problem)) {
      std::fprintf(stderr, "krwgen: line %d: %s\n", problem.Line, problem.What.c_str());
      return 1;
    }
  }
  const platform::SaveResult saved = platform::SaveFileAtomically(out, content);
  if (!saved.Ok) {
    std::fprintf(stderr, "krwgen: %s\n", saved.Error.c_str());
    return 1;
  }
  if (!setFile.empty()) {
    kerrow::ViewState view;
    kerrow::SetInitialStateDefaults(view);
    view.MapLive_i = 6;
    const platform::SaveResult set = kerrow::WriteInitialState(setFile, view);
    if (!set.Ok) {
      std::fprintf(stderr, "krwgen: %s\n", set.Error.c_str());
      return 1;
    }
  }
  return 0;
}
