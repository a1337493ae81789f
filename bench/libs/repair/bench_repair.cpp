// Resolving a 10 000-line failure report on a full-capacity board (10000
// parts, 50000 pins, 4096 nails), against a floor that reads the same
// report file and splits it into tokens. Prints both times and their ratio;
// the targets are resolving <= 20 ms and <= 4 x the floor. The board's
// index is built once per board and timed on its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_support.h"
#include "full_board.h"
#include "repair_report.h"
#include "repair_resolver.h"

namespace {

// Written once in main before any benchmark runs, read by every run, and removed at the end.
std::string g_path;
std::unique_ptr<kerrow::BoardData> g_board;

// Nets shared by a few pins each, some carried by nails; nails on both
// sides, numbered 1..4096.
void AddNetsAndNails(kerrow::BoardData& b) {
  // Pin i gets net N(10000 + i % 15000), so with 50 000 pins nets N10000..N14999 have four pins
  // each and the rest have three.
  for (int i = 0; i < b.PinCount; ++i) {
    b.Pins[static_cast<std::size_t>(i)].NetName = "N" + std::to_string(10000 + i % 15000);
  }
  // Every nail slot is filled.
  b.NailCount = kerrow::kNailCapacity;
  for (int i = 0; i < b.NailCount; ++i) {
    kerrow::NailRecord& nail = b.Nails[static_cast<std::size_t>(i)];
    nail.NailNumber = i + 1;
    // Even indices go on the top side and odd ones on the bottom.
    nail.Side = i % 2 ? "(B)" : "(T)";
    // Every eighth nail is on GND; the others use (i * 7) % 15000, the same range as the pins'
    // nets, so nails share nets with pins.
    nail.NetName = i % 8 == 0 ? "GND" : "N" + std::to_string(10000 + (i * 7) % 15000);
    // A 64-column grid, 9 apart in X and 5 apart in Y, so 4096 nails make 64 rows.
    nail.X = static_cast<float>(i % 64) * 9.0f;
    nail.Y = static_cast<float>(i / 64) * 5.0f;
  }
}

// What testers write: pins, part values, shorts between nails, nets, and
// lines that name nothing on the board.
std::string Report(int lines) {
  std::string text = "# ICT failure report, full-capacity fixture\n";
  for (int i = 0; i < lines; ++i) {
    const int part = (i * 37) % 10000 + 1;
    // The prefix follows part % 3: part 1 is U, 2 is R and 3 is C.
    const char* prefix = part % 3 == 1 ? "U" : part % 3 == 2 ? "R" : "C";
    // Each of the six kinds of line takes every sixth line.
    switch (i % 6) {
      case 0:
        text += "OPEN " + std::string(prefix) + std::to_string(part) + "." +
                std::to_string(i % 5 + 1) + " pin not touched\n";
        break;
      case 1:
        // A short names two nails, the second written with a leading '#'.
        text += "SHORT nails " + std::to_string(i % 4096 + 1) + ", #" +
                std::to_string((i * 3) % 4096 + 1) + "; 0.8 ohm\n";
        break;
      case 2:
        text += std::string(prefix) + std::to_string(part) + " value low 12.3k nominal 15k\n";
        break;
      case 3:
        text += "N" + std::to_string(10000 + (i * 11) % 15000) + " open to gnd\n";
        break;
      case 4:
        text += "Q" + std::to_string(i) + " missing, TP" + std::to_string(i) + " open\n";
        break;
      case 5:
        // This line uses a lower-case part and a lettered pin name; for example i = 5 gives part
        // 186 and "u186.a1 short to C186.2".
        text += "u" + std::to_string(part) + ".a1 short to " + std::string(prefix) +
                std::to_string(part) + ".2\n";
        break;
    }
  }
  return text;
}

// The index is built and the file read before the loop, so only ResolveReport is timed, run again
// on the same report each iteration.
void BM_Resolve(benchmark::State& state) {
  const kerrow::repair::BoardIndex index(*g_board);
  kerrow::repair::RepairReport report;
  kerrow::repair::ReadRepairReport(g_path, report);
  for (auto _ : state) {
    kerrow::repair::ResolveReport(index, report);
    benchmark::DoNotOptimize(report.Items.data());
  }
}

void BM_FloorReadAndTokenize(benchmark::State& state) {
  for (auto _ : state) {
    // A new report each iteration, so every read starts from an empty one.
    kerrow::repair::RepairReport report;
    kerrow::repair::ReadRepairReport(g_path, report);
    benchmark::DoNotOptimize(report.Items.data());
  }
}

void BM_BuildIndex(benchmark::State& state) {
  for (auto _ : state) {
    kerrow::repair::BoardIndex index(*g_board);
    benchmark::DoNotOptimize(index.Nets().data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_board = std::make_unique<kerrow::BoardData>();
  bench::FillFullBoardGeometry(*g_board);
  AddNetsAndNails(*g_board);
  const std::string text = Report(10000);
  // The process id in the name keeps two runs at once from writing the same file.
  g_path = (std::filesystem::temp_directory_path() /
            ("kerrow-bench-report-" + std::to_string(::getpid()) + ".txt"))
               .string();
  // Opened in binary mode, so the bytes on disk are exactly the bytes of text.
  if (std::FILE* file = std::fopen(g_path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  } else {
    std::fprintf(stderr, "bench_repair: cannot write %s\n", g_path.c_str());
    return 1;
  }

  benchmark::RegisterBenchmark("Resolve/10000-lines", BM_Resolve)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Floor/read+tokenize", BM_FloorReadAndTokenize)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BuildIndex/full-capacity", BM_BuildIndex)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The summary: best of 50 runs each, interleaved so that a busy machine
  // slows both alike.
  double build = 1e30;
  // Holds the index from the last build, which the resolve loop below uses.
  std::unique_ptr<kerrow::repair::BoardIndex> index;
  for (int i = 0; i < 5; ++i) {
    build = std::min(build, bench::BestMillis(1, [&] {
                       index = std::make_unique<kerrow::repair::BoardIndex>(*g_board);
                     }));
  }
  kerrow::repair::RepairReport report;
  double resolve = 1e30, floor = 1e30;
  for (int i = 0; i < 50; ++i) {
    floor = std::min(floor, bench::BestMillis(1, [&] {
                       // The report is cleared before each read so items do not pile up across
                       // runs.
                       report = kerrow::repair::RepairReport();
                       kerrow::repair::ReadRepairReport(g_path, report);
                     }));
    resolve = std::min(
        resolve, bench::BestMillis(1, [&] { kerrow::repair::ResolveReport(*index, report); }));
  }
  // Counts come from the last run's report, which was read and then resolved.
  std::size_t tokens = 0, elements = 0, notOnBoard = 0;
  for (const kerrow::repair::RepairItem& item : report.Items) {
    tokens += item.Tokens.size();
    elements += item.Elements.size();
    notOnBoard += item.NotOnBoard();
  }
  std::printf(
      "report: %zu items, %zu tokens, %zu elements, %zu not on the board (%zu bytes); board: %d "
      "parts, %d pins, %d nails\n"
      "resolve: %.2f ms (target <= 20)   floor (read + tokenize): %.2f ms   ratio: %.2f (target "
      "<= 4)   index built once per board: %.2f ms\n",
      report.Items.size(), tokens, elements, notOnBoard, text.size(), g_board->PartLast + 1,
      g_board->PinCount, g_board->NailCount, resolve, floor, resolve / floor, build);
  // Only reached when the file was written, since a failed open returns earlier.
  std::filesystem::remove(g_path);
  return 0;
}
