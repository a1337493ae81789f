// The names a find box offers on a full-capacity board (10 000 parts, 50 000
// pins, every pin named beside its number): the Find Component Pin list of
// 110 000 entries in natural order is built each time the box opens. Prints
// the best time of each list against the 100 ms in which an opening box
// still feels immediate, and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_support.h"
#include "find_completions.h"
#include "full_board.h"

namespace {

std::unique_ptr<kerrow::BoardData> g_board;

constexpr double kImmediateMillis = 100.0;

// Ball-grid names (A1, B1, ...) beside the numbers, and a net per pin pair.
void NamePins(kerrow::BoardData& b) {
  for (int i = 0; i < b.PinCount; ++i) {
    kerrow::PinRecord& pin = b.Pins[static_cast<std::size_t>(i)];
    pin.PinName = std::string(1, static_cast<char>('A' + i % 5)) + std::to_string(i % 16 + 1);
    pin.NetName = "N" + std::to_string(i / 2);
  }
}

void BM_PinCompletions(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kerrow::ui::PinCompletions(*g_board).size());
}

void BM_PinNetCompletions(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kerrow::ui::PinNetCompletions(*g_board).size());
}

}  // namespace

int main(int argc, char** argv) {
  g_board = std::make_unique<kerrow::BoardData>();
  bench::FillFullBoardGeometry(*g_board);
  NamePins(*g_board);

  benchmark::RegisterBenchmark("PinCompletions/full-capacity", BM_PinCompletions)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PinNetCompletions/full-capacity", BM_PinNetCompletions)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  int entries = 0;
  double pinsCpu = 0, netsCpu = 0;
  const double pins = bench::BestMillis(
      5, [&] { entries = static_cast<int>(kerrow::ui::PinCompletions(*g_board).size()); },
      &pinsCpu);
  const double nets = bench::BestMillis(
      5, [&] { benchmark::DoNotOptimize(kerrow::ui::PinNetCompletions(*g_board)); }, &netsCpu);
  std::printf(
      "Find Component Pin list (%d entries): %.1f ms (processor %.1f ms), target %.0f ms, "
      "ratio %.2f\n",
      entries, pins, pinsCpu, kImmediateMillis, pinsCpu / kImmediateMillis);
  std::printf(
      "Find Net (By Net Name) list: %.1f ms (processor %.1f ms), target %.0f ms, ratio %.2f\n",
      nets, netsCpu, kImmediateMillis, netsCpu / kImmediateMillis);
  return 0;
}
