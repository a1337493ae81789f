// Opening a full-capacity board (10000 parts, 50000 pins, 4096 nails, 1000
// outline points) through the three section readers, against a floor that
// only reads the same file and descrambles every line. Prints both times and
// their ratio; the targets are readers <= 4 x floor and the open under 30 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tools/boardgen/board_generator.h"
#include "bench_support.h"
#include "krw_codec.h"
#include "line_primitives.h"
#include "section_readers.h"

namespace {

std::string g_path;

void OpenBoard(kerrow::BoardData& board, kerrow::ViewState& view) {
  kerrow::ReadBoardSections(g_path, board, view);
}

// The floor: one read of the file and DescrambleLine on every line.
std::size_t ReadAndDescramble(std::vector<char>& buffer) {
  std::FILE* file = std::fopen(g_path.c_str(), "rb");
  if (!file) return 0;
  const std::size_t size = std::fread(buffer.data(), 1, buffer.size() - 1, file);
  std::fclose(file);
  buffer[size] = '\0';
  std::size_t lines = 0;
  char* p = buffer.data();
  char* const end = p + size;
  while (p < end) {
    char* lf = static_cast<char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    kerrow::DescrambleLine(p, static_cast<std::int32_t>(++lines));
    p = lf ? lf + 1 : end;
  }
  return lines;
}

void BM_ThreeReaders(benchmark::State& state) {
  static kerrow::BoardData board;  // the program owns one board for the whole run
  kerrow::ViewState view;
  for (auto _ : state) {
    OpenBoard(board, view);
    benchmark::DoNotOptimize(board.PinCount);
  }
  state.counters["pins"] = board.PinCount;
}

// The program's first open: every row's texts grow from empty.
void BM_FirstOpen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto board = std::make_unique<kerrow::BoardData>();
    kerrow::ViewState view;
    state.ResumeTiming();
    OpenBoard(*board, view);
    benchmark::DoNotOptimize(board->PinCount);
    state.PauseTiming();
    board.reset();
    state.ResumeTiming();
  }
}

void BM_FloorReadAndDescramble(benchmark::State& state) {
  std::vector<char> buffer(std::filesystem::file_size(g_path) + 1);
  for (auto _ : state) benchmark::DoNotOptimize(ReadAndDescramble(buffer));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string plain =
      kerrow::boardgen::GeneratePlainBoard(kerrow::boardgen::FullCapacityOptions());
  std::string stored;
  if (!kerrow::EncodeBoardText(plain, stored)) {
    std::fprintf(stderr, "bench_readers: the generated board cannot be stored\n");
    return 1;
  }
  g_path = (std::filesystem::temp_directory_path() /
            ("kerrow-bench-full-" + std::to_string(::getpid()) + ".krw"))
               .string();
  if (std::FILE* file = std::fopen(g_path.c_str(), "wb")) {
    std::fwrite(stored.data(), 1, stored.size(), file);
    std::fclose(file);
  } else {
    std::fprintf(stderr, "bench_readers: cannot write %s\n", g_path.c_str());
    return 1;
  }

  benchmark::RegisterBenchmark("ThreeReaders/full-capacity", BM_ThreeReaders)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ThreeReaders/first-open", BM_FirstOpen)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Floor/read+descramble", BM_FloorReadAndDescramble)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The summary: best of 50 runs each, the two interleaved so that a busy
  // machine slows both alike.
  static kerrow::BoardData board;
  kerrow::ViewState view;
  std::vector<char> buffer(stored.size() + 1);
  double readers = 1e30, floor = 1e30, outline = 1e30, nails = 1e30, pins = 1e30;
  for (int i = 0; i < 50; ++i) {
    readers = std::min(readers, bench::BestMillis(1, [&] { OpenBoard(board, view); }));
    floor = std::min(floor, bench::BestMillis(1, [&] { ReadAndDescramble(buffer); }));
    outline =
        std::min(outline, bench::BestMillis(1, [&] { kerrow::ReadOutlineSection(g_path, board); }));
    nails = std::min(nails, bench::BestMillis(1, [&] { kerrow::ReadNailsSection(g_path, board); }));
    pins =
        std::min(pins, bench::BestMillis(1, [&] { kerrow::ReadPinsSection(g_path, board, view); }));
  }
  // The program's first open, into tables of empty rows (every text grows
  // from nothing), told apart from the opens after it.
  double firstOpen = 1e30;
  for (int i = 0; i < 10; ++i) {
    auto fresh = std::make_unique<kerrow::BoardData>();
    kerrow::ViewState freshView;
    firstOpen = std::min(firstOpen, bench::BestMillis(1, [&] { OpenBoard(*fresh, freshView); }));
  }
  std::printf(
      "full-capacity board (%zu bytes; %d parts, %d pins, %d nails, %d outline points)\n"
      "three readers: %.2f ms (outline %.2f, nails %.2f, pins %.2f)   floor (read + "
      "descramble): %.2f ms   ratio: %.2f (target <= 4)   open under 30 ms: %s\n",
      stored.size(), board.PartLast + 1, board.PinCount, board.NailCount, board.OutlineCount,
      readers, outline, nails, pins, floor, readers / floor, readers < 30 ? "yes" : "no");
  std::printf("first open into an empty board: %.2f ms (ratio %.2f)\n", firstOpen,
              firstOpen / floor);
  std::filesystem::remove(g_path);
  return 0;
}
