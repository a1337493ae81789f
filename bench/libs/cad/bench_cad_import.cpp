// Importing a full-capacity board (10000 parts, 50000 pins, 4096 nails) from
// GenCAD and from IPC-D-356 (whose nails are the proposed probes, one per
// net): reading, the probe rule and filling the board model, against a
// floor that reads the same file and splits every line into words. Prints
// both times and their ratio; the targets are under 100 ms each and at most
// 4 x the floor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "cad_import.h"
#include "krw_from_cad.h"

namespace {

constexpr int kParts = 10000;
constexpr int kPinsPerPart = 5;
constexpr int kNets = 4096;

// Pin p of the board is on net p mod kNets: every net spans several parts.
std::string GenCadText() {
  std::string t = "$HEADER\nGENCAD 1.4\nUSER \"bench\"\nUNITS MM\nORIGIN 0 0\n$ENDHEADER\n";
  t += "$BOARD\nRECTANGLE -5 -5 1010 510\n$ENDBOARD\n$SHAPES\nSHAPE S5\n";
  for (int k = 0; k < kPinsPerPart; ++k)
    t += "PIN " + std::to_string(k + 1) + " P " + std::to_string(k) + ".27 0 TOP 0 0\n";
  t += "$ENDSHAPES\n$COMPONENTS\n";
  for (int i = 0; i < kParts; ++i) {
    const bool top = i % 3 != 0;
    t += "COMPONENT U" + std::to_string(i + 1) + "\nPLACE " + std::to_string(i % 100 * 10) + " " +
         std::to_string(i / 100 * 5) + "\nLAYER " + (top ? "TOP" : "BOTTOM") + "\nROTATION " +
         (top ? "90" : "-90") + "\nSHAPE S5 " + (top ? "0 0" : "MIRRORX FLIP") + "\n";
  }
  t += "$ENDCOMPONENTS\n$SIGNALS\n";
  std::vector<std::string> nodes(kNets);
  for (int p = 0; p < kParts * kPinsPerPart; ++p)
    nodes[static_cast<std::size_t>(p % kNets)] += "NODE U" + std::to_string(p / kPinsPerPart + 1) +
                                                  " " + std::to_string(p % kPinsPerPart + 1) + "\n";
  for (int n = 0; n < kNets; ++n)
    t += "SIGNAL N" + std::to_string(n) + "\n" + nodes[static_cast<std::size_t>(n)];
  t += "$ENDSIGNALS\n$TESTPINS\n";
  for (int n = 0; n < kNets; ++n)
    t += "TESTPIN " + std::to_string(n + 1) + " " + std::to_string(n % 100 * 10) + " " +
         std::to_string(n / 100 * 5) + " N" + std::to_string(n) + " BOTTOM\n";
  t += "$ENDTESTPINS\n";
  return t;
}

std::string IpcText() {
  std::string t = "C  bench\nP  UNITS CUST 0\n";
  char line[96];
  for (int p = 0; p < kParts * kPinsPerPart; ++p) {
    const int part = p / kPinsPerPart;
    std::snprintf(line, sizeof line, "%s%-14s   U%-5d-%-4d%s%s%+07dY%+07dX0100Y0100R000S0\n",
                  p % 4 ? "327" : "317", ("N" + std::to_string(p % kNets)).c_str(), part + 1,
                  p % kPinsPerPart + 1, p % 4 ? "         A" : "    D0300PA",
                  part % 3 ? "01X" : "02X", part % 100 * 3937 + p % kPinsPerPart * 500,
                  part / 100 * 1969);
    t += line;
  }
  t += "999\n";
  return t;
}

std::string WriteTemp(const std::string& name, const std::string& text) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("kerrow-bench-" + std::to_string(::getpid()) + "-" + name))
                               .string();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

std::string ReadFile(const std::string& path) {
  std::string bytes(std::filesystem::file_size(path), '\0');
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
  }
  return bytes;
}

// The floor: read the file and split every line into words.
std::size_t ReadAndSplit(const std::string& path, std::vector<std::string_view>& words) {
  const std::string bytes = ReadFile(path);
  return bench::SplitLinesIntoWords(bytes, words);
}

// What opening the file in Kerrow costs: read, parse, propose, fill.
int Import(const std::string& path, bool propose, kerrow::BoardData& data) {
  kerrow::cad::CadBoard board;
  kerrow::cad::CadError error;
  if (!kerrow::cad::ReadCadBoard(ReadFile(path), board, error)) return -1;
  if (propose) kerrow::cad::ProposeProbes(board);
  if (!kerrow::cad::CapacityProblem(board).empty()) return -2;
  kerrow::ViewState view;
  kerrow::cad::FillBoardData(board, data, view);
  return data.PinCount;
}

struct Case {
  const char* Name;
  std::string Path;
  bool Propose;
};
std::vector<Case> g_cases;

void BM_Import(benchmark::State& state) {
  static kerrow::BoardData data;
  const Case& c = g_cases[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(Import(c.Path, c.Propose, data));
}

void BM_Floor(benchmark::State& state) {
  std::vector<std::string_view> words;
  const Case& c = g_cases[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(ReadAndSplit(c.Path, words));
}

}  // namespace

int main(int argc, char** argv) {
  g_cases = {{"GenCAD", WriteTemp("full.cad", GenCadText()), false},
             {"IPC-D-356 with proposed probes", WriteTemp("full.ipc", IpcText()), true}};
  benchmark::RegisterBenchmark("Import/GenCAD", BM_Import)->Arg(0)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Floor/GenCAD", BM_Floor)->Arg(0)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Import/IPC-D-356", BM_Import)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Floor/IPC-D-356", BM_Floor)->Arg(1)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  static kerrow::BoardData data;
  int failed = 0;
  for (const Case& c : g_cases) {
    std::vector<std::string_view> words;
    double import = 1e30, floor = 1e30, importCpu = 1e30, floorCpu = 1e30;
    // Interleaved, the best of each over at least 20 pairs and 3 seconds: a
    // busy machine slows both, and on a shared one a neighbour's work comes
    // and goes in spells of seconds, slowing the import (which writes some
    // 15 MB) more than the floor (which only reads the file). The thread's
    // processor time is told too: on a shared machine the wall time also
    // counts waiting for a core.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0;
         i < 20 || (std::chrono::steady_clock::now() - start < std::chrono::seconds(3) && i < 400);
         ++i) {
      double cpu = 0;
      import = std::min(import, bench::BestMillis(1, [&] { Import(c.Path, c.Propose, data);
    }, &cpu));
    importCpu = std::min(importCpu, cpu);
    floor = std::min(floor, bench::BestMillis(
                                1, [&] { ReadAndSplit(c.Path, words); }, &cpu));
    floorCpu = std::min(floorCpu, cpu);
  }
  const int pins = Import(c.Path, c.Propose, data);
  std::printf(
      "%s, full capacity (%ju bytes; %d parts, %d pins, %d nails):\n"
      "  import %.2f ms, processor %.2f ms (target < 100: %s)   floor (read + split into "
      "words) %.2f ms, processor %.2f ms   ratio %.2f, processor %.2f (target <= 4)\n",
      c.Name, static_cast<std::uintmax_t>(std::filesystem::file_size(c.Path)), data.PartLast + 1,
      pins, data.NailCount, import, importCpu, importCpu < 100 ? "yes" : "no", floor, floorCpu,
      import / floor, importCpu / floorCpu);
  if (pins != kParts * kPinsPerPart || data.NailCount != kNets) failed = 1;
  std::filesystem::remove(c.Path);
}
return failed;
}
