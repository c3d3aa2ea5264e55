// Engines timed side by side: each round times every engine on every
// formula for a short block, and the rounds are repeated, so that a busy
// machine slows all of them alike. A ratio between two engines is taken per
// round; its median is reported with its range.
#ifndef KWO_BENCH_ROUNDS_H_
#define KWO_BENCH_ROUNDS_H_

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace bench {

// Median and range of a figure over the rounds.
struct TSpread {
  double Median = 0, Low = 0, High = 0;
};
TSpread SpreadOf(std::vector<double> values);

// Something timed in rounds: Measure times one block and gives nanoseconds
// per unit (a sample, a compile, a run of a program).
struct TContender {
  std::string Key;
  std::function<double()> Measure;
};

// ns[round][contender], the contenders timed in turn in each round.
std::vector<std::vector<double>> RunRounds(const std::vector<TContender>& contenders, int rounds);

// A block of calls of body long enough to be timed (about 200 µs, at least
// one call), in nanoseconds per unit; units is what one call does.
std::function<double()> TimedBlock(std::function<void()> body, double units);

// The counters by which the summary reads a rounds benchmark:
// "ns:<key>" the median nanoseconds per unit, "ratio:<key>:median|low|high"
// the spread of a ratio.
void PublishNs(benchmark::State& state, const std::string& key, const TSpread& ns);
void PublishRatio(benchmark::State& state, const std::string& key, const TSpread& ratio);

}  // namespace bench

#endif  // KWO_BENCH_ROUNDS_H_
