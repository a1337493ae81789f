// Matching a typed key against every pin's part name, as the marks pass does
// over a full board (50 000 pins), by the board text rule against the plain
// byte compare it replaced. Prints the best time of each and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/board_text.h"

namespace {

constexpr int kPins = 50000;

// Mostly ASCII names, every tenth one UTF-8 and every tenth Latin-1.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    n.reserve(kPins);
    for (int i = 0; i < kPins; ++i) {
      std::string name = "U" + std::to_string(i / 8);
      if (i % 10 == 3) name = "\xE9\x9B\xBB" + name;
      if (i % 10 == 7) name = "R\xE9" + name;
      n.push_back(name);
    }
    return n;
  }();
  return names;
}

bool ByteUpperEquals(const std::string& raw, const std::string& key) {
  if (raw.size() != key.size()) return false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != key[i]) return false;
  }
  return true;
}

int CountByBytes(const std::string& key) {
  int found = 0;
  for (const std::string& name : Names()) found += ByteUpperEquals(name, key);
  return found;
}

int CountByRule(const std::string& key) {
  const platform::BoardTextKey k(key);  // once per pass, as the marks pass does
  int found = 0;
  for (const std::string& name : Names()) found += k.MatchesUpper(name);
  return found;
}

const std::string kKeys[] = {"U4000", "R\xC3\xA9U4000"};

void BM_KeyByBytes(benchmark::State& state) {
  const std::string& key = kKeys[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(CountByBytes(key));
}
void BM_KeyByBoardTextRule(benchmark::State& state) {
  const std::string& key = kKeys[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(CountByRule(key));
}
BENCHMARK(BM_KeyByBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyByBoardTextRule)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void Summary() {
  for (const std::string& key : kKeys) {
    volatile int sink = 0;
    const double bytes = bench::BestMillis(30, [&] { sink = CountByBytes(key); });
    const double rule = bench::BestMillis(30, [&] { sink = CountByRule(key); });
    std::printf("key %s over %d pins: bytes %.3f ms, board text rule %.3f ms, ratio %.2f\n",
                key == kKeys[0] ? "ascii" : "beyond ascii", kPins, bytes, rule, rule / bytes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Summary();
  return 0;
}
