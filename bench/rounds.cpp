/*
 * Times contenders in turn and reduces their figures to medians and ranges. TimedBlock sizes a
 * block from one trial call and returns the closure that RunRounds later calls once per round.
 * SpreadOf condenses a column of those figures, and the Publish functions store the result as
 * counters whose names the summary takes apart.
 */
#include "rounds.h"

#include <algorithm>
#include <chrono>

namespace bench {

namespace {

constexpr double kBlockNs = 200e3;

double NsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TSpread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

std::vector<std::vector<double>> RunRounds(const std::vector<TContender>& contenders, int rounds) {
  std::vector<std::vector<double>> ns(rounds, std::vector<double>(contenders.size()));
  for (int r = 0; r < rounds; ++r) {
    for (size_t c = 0; c < contenders.size(); ++c) ns[r][c] = contenders[c].Measure();
  }
  return ns;
}

std::function<double()> TimedBlock(std::function<void()> body, double units) {
  auto start = std::chrono::steady_clock::now();
  body();  // also warms the caches before the first block is timed
  double once = std::max(NsSince(start), 1.0);
  // A body of 5 µs gives 200000 / 5000 = 40 calls; one slower than 200 µs still gets one. The
  // floor of 1 ns above keeps the division defined when the clock shows no progress.
  int calls = static_cast<int>(std::clamp(kBlockNs / once, 1.0, 1e6));
  return [body = std::move(body), units, calls] {
    auto block_start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) body();
    return NsSince(block_start) / (calls * units);
  };
}

void PublishNs(benchmark::State& state, const std::string& key, const TSpread& ns) {
  state.counters["ns:" + key] = ns.Median;
}

void PublishRatio(benchmark::State& state, const std::string& key, const TSpread& ratio) {
  state.counters["ratio:" + key + ":median"] = ratio.Median;
  state.counters["ratio:" + key + ":low"] = ratio.Low;
  state.counters["ratio:" + key + ":high"] = ratio.High;
}

}  // namespace bench
