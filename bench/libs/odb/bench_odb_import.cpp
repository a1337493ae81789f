// Importing a full-capacity ODB++ job (10000 parts, 50000 pins, 4096 test
// points, as a .tgz made here): expanding the archive, reading the matrix,
// eda/data, the component layers and the profile, and filling the board
// model; against a floor that expands the same archive and splits the
// component and eda/data files into words. Prints both times and their
// ratio; the targets are under 200 ms and at most 4 x the floor.
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "cad_import.h"
#include "cad_source.h"
#include "krw_from_cad.h"
#include "odb_pack.h"

namespace {

constexpr int kParts = 10000;
constexpr int kPins = 50000;
constexpr int kTestPoints = 4096;  // one per net, the first parts
constexpr int kNets = 4096;

std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", v);
  return buffer;
}

// Parts 0..4095 are test points of one pin, one per net; the others share
// the remaining pins, pin p on net p mod kNets.
std::string Job() {
  using kerrow::odb::PackedMember;
  std::string matrix = "STEP {\n   COL=1\n   NAME=PCB\n}\n";
  matrix += "LAYER {\n   ROW=1\n   CONTEXT=BOARD\n   TYPE=COMPONENT\n   NAME=COMP_+_TOP\n}\n";
  matrix += "LAYER {\n   ROW=2\n   CONTEXT=BOARD\n   TYPE=SIGNAL\n   NAME=TOP\n}\n";
  matrix += "LAYER {\n   ROW=3\n   CONTEXT=BOARD\n   TYPE=COMPONENT\n   NAME=COMP_+_BOT\n}\n";
  std::string eda = "HDR bench\nUNITS=MM\nLYR top\n#\nNET $NONE$\n";
  for (int n = 0; n < kNets; ++n)
    eda +=
        "NET N" + std::to_string(n) + " ;;ID=" + std::to_string(n) + "\nSNT TOP T 0 0\nFID C 0 0\n";
  eda += "PKG TP 0 -0.5 -0.5 0.5 0.5;\nPIN 1 S 0 0 0 E U\n";
  eda += "PKG P8 1.27 -5 -1 5 1;\n";
  for (int k = 0; k < 8; ++k)
    eda +=
        "PIN " + std::to_string(k + 1) + (k % 2 ? " T " : " S ") + Number(k * 1.27) + " 0 0 E U\n";
  std::string top = "UNITS=MM\n#\n@0 .comp_mount_type\n", bottom = top;
  int pin = 0;
  const int others = kParts - kTestPoints;
  const int rest = kPins - kTestPoints;
  for (int i = 0; i < kParts; ++i) {
    const bool testPoint = i < kTestPoints;
    std::string& out = i % 3 ? top : bottom;
    const double x = i % 100 * 10.0, y = -(i / 100) * 5.0;
    const std::string name = testPoint ? "TP" + std::to_string(i + 1) : "U" + std::to_string(i + 1);
    out += "# CMP " + std::to_string(i) + "\nCMP " + (testPoint ? "0 " : "1 ") + Number(x) + " " +
           Number(y) + " 0 N " + name + " part ;0=1\nPRP Value 'x'\n";
    const int count = testPoint ? 1 : rest / others + (i - kTestPoints < rest % others ? 1 : 0);
    for (int k = 0; k < count; ++k, ++pin) {
      const int net = testPoint ? i : pin % kNets;
      out += "TOP " + std::to_string(k) + " " + Number(x + k * 1.27) + " " + Number(y) + " 0 N " +
             std::to_string(net + 1) + " 0 " + std::to_string(k + 1) + "\n";
    }
  }
  const std::string profile =
      "UNITS=MM\n#\nF 1\nS P 0\nOB -5 5 I\nOS 1000 5\nOS 1000 -505\nOS -5 -505\nOS -5 5\nOE\nSE\n";
  std::string fonts(200000, 'x');  // a member the reader passes over
  return kerrow::odb::PackArchive({{"job/matrix/matrix", matrix},
                                   {"job/misc/info", "UNITS=MM\n"},
                                   {"job/fonts/standard", fonts},
                                   {"job/steps/pcb/eda/data", eda},
                                   {"job/steps/pcb/layers/comp_+_top/components", top},
                                   {"job/steps/pcb/layers/comp_+_bot/components", bottom},
                                   {"job/steps/pcb/profile", profile}},
                                  kerrow::odb::PackFormat::TarGz);
}

// The floor: expand the archive and split the component and eda/data files
// into words.
std::size_t ExpandAndSplit(const std::string& archiveBytes, std::vector<std::string_view>& words) {
  archive* a = archive_read_new();
  archive_read_support_filter_all(a);
  archive_read_support_format_tar(a);
  archive_read_open_memory(a, archiveBytes.data(), archiveBytes.size());
  archive_entry* entry = nullptr;
  std::size_t count = 0;
  std::string bytes;
  char buffer[65536];
  while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
    const std::string path = archive_entry_pathname(entry);
    bytes.clear();
    for (la_ssize_t n; (n = archive_read_data(a, buffer, sizeof buffer)) > 0;)
      bytes.append(buffer, static_cast<std::size_t>(n));
    if (path.find("components") == std::string::npos && path.find("eda/data") == std::string::npos)
      continue;
    count += bench::SplitLinesIntoWords(bytes, words);
  }
  archive_read_free(a);
  return count;
}

// What opening the job in Kerrow costs: expand, read, fill.
int Import(const std::string& archiveBytes, kerrow::BoardData& data) {
  kerrow::cad::CadBoard board;
  std::string problem;
  if (!kerrow::odb::ReadCadBytes(archiveBytes, {}, board, problem)) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return -1;
  }
  if (!kerrow::cad::CapacityProblem(board).empty()) return -2;
  kerrow::ViewState view;
  kerrow::cad::FillBoardData(board, data, view);
  return data.PinCount;
}

std::string g_job;

void BM_Import(benchmark::State& state) {
  static kerrow::BoardData data;
  for (auto _ : state) benchmark::DoNotOptimize(Import(g_job, data));
}

void BM_Floor(benchmark::State& state) {
  std::vector<std::string_view> words;
  for (auto _ : state) benchmark::DoNotOptimize(ExpandAndSplit(g_job, words));
}

}  // namespace

int main(int argc, char** argv) {
  g_job = Job();
  benchmark::RegisterBenchmark("Import/ODB++", BM_Import)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Floor/ODB++", BM_Floor)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  static kerrow::BoardData data;
  std::vector<std::string_view> words;
  double import = 1e30, floor = 1e30, importCpu = 1e30, floorCpu = 1e30;
  // Interleaved, the best of each over at least 10 pairs and 3 seconds, as
  // the CAD import benchmark does on a shared machine.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0;
       i < 10 || (std::chrono::steady_clock::now() - start < std::chrono::seconds(3) && i < 200);
       ++i) {
    double cpu = 0;
    import = std::min(import, bench::BestMillis(1, [&] { Import(g_job, data);
  }, &cpu));
  importCpu = std::min(importCpu, cpu);
  floor = std::min(floor, bench::BestMillis(
                              1, [&] { ExpandAndSplit(g_job, words); }, &cpu));
  floorCpu = std::min(floorCpu, cpu);
}
const int pins = Import(g_job, data);
std::printf(
    "ODB++ job, full capacity (%zu bytes packed; %d parts, %d pins, %d nails):\n"
    "  import %.2f ms, processor %.2f ms (target < 200: %s)   floor (expand + split into "
    "words) %.2f ms, processor %.2f ms   ratio %.2f, processor %.2f (target <= 4)\n",
    g_job.size(), data.PartLast + 1, pins, data.NailCount, import, importCpu,
    importCpu < 200 ? "yes" : "no", floor, floorCpu, import / floor, importCpu / floorCpu);
return pins == kPins && data.NailCount == kTestPoints && data.PartLast + 1 == kParts ? 0 : 1;
}
