// Measuring one engine over the sweep of a reference formula.
#ifndef KWO_BENCH_SWEEP_H_
#define KWO_BENCH_SWEEP_H_

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formulas.h"

namespace bench {

// Checks the engine's results against the reference first (a wrong result
// is reported, not timed), then times whole sweeps; the counter per_eval is
// the time per sample. Engine: void Sweep(std::vector<Value>& ys).
template <typename Value, typename Engine>
void MeasureSweep(benchmark::State& state, const TReferenceFormula& formula, Engine& engine) {
  std::vector<Value> ys(kSweepSamples);
  engine.Sweep(ys);
  std::string mismatch = Mismatch(formula, ys);
  if (!mismatch.empty()) {
    state.SkipWithError(mismatch.c_str());
    return;
  }
  for (auto _ : state) {
    engine.Sweep(ys);
    benchmark::DoNotOptimize(ys.data());
    benchmark::ClobberMemory();
  }
  state.counters["per_eval"] = benchmark::Counter(
      kSweepSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Registers "eval/<engine>/<formula id>" for every reference formula; Engine
// is built from the formula and says why it cannot run through Error().
template <typename Value, typename Engine>
void RegisterSweeps(const std::string& engine_name) {
  for (const TReferenceFormula& formula : ReferenceFormulas()) {
    benchmark::RegisterBenchmark(("eval/" + engine_name + "/" + formula.Id).c_str(),
                                 [&formula](benchmark::State& state) {
                                   Engine engine(formula);
                                   if (!engine.Error().empty()) {
                                     state.SkipWithError(engine.Error().c_str());
                                     return;
                                   }
                                   MeasureSweep<Value>(state, formula, engine);
                                 });
  }
}

}  // namespace bench

#endif  // KWO_BENCH_SWEEP_H_
