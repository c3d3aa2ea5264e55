// The evaluation and the compile of the reference formulas, every engine
// timed in the same rounds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engines.h"
#include "formulas.h"
#include "rounds.h"
#include "sweep.h"

namespace bench {

// Times the registered engines and compilers on the reference formulas and publishes medians and
// per-round ratios as counters. EvalRounds and CompileRounds each fill a TTable with timed blocks,
// run its rounds once, then have it publish. The two registries are function-local statics, built
// on first use, so registering code can append to them in any order. They are read when a
// benchmark runs, so entries must be added before that.
std::vector<TEngine>& Engines() {
  static std::vector<TEngine> engines;
  return engines;
}

std::vector<TCompiler>& Compilers() {
  static std::vector<TCompiler> compilers;
  return compilers;
}

namespace {

// Run asks for this many rounds, and PerRound and Publish index up to it, so ns_ needs as many
// rows.
constexpr int kRounds = 61;

// Which contender runs which formula, and the contenders' figures.
class TTable {
 public:
  void Add(const std::string& engine, const std::string& formula, std::function<double()> measure) {
    // Taken before the push, the size is the new contender's position, which is also its column in
    // ns_.
    index_[engine + "/" + formula] = contenders_.size();
    contenders_.push_back({engine + "/" + formula, std::move(measure)});
  }
  // The rounds; their time in seconds.
  double Run() {
    auto start = std::chrono::steady_clock::now();
    ns_ = RunRounds(contenders_, kRounds);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  // engine's figure on formula in each round (empty when not measured);
  // "geometric mean" is over F1..F7.
  std::vector<double> PerRound(const std::string& engine, const std::string& formula) const {
    if (formula != kMean) return Column(engine + "/" + formula);
    std::vector<double> mean(kRounds, 0.0);
    for (const TReferenceFormula& f : ReferenceFormulas()) {
      std::vector<double> column = Column(engine + "/" + f.Id);
      // One missing formula drops the whole mean, so engines are not compared over different sets
      // of formulas.
      if (column.empty()) return {};
      // Averages logarithms, which exp turns back into a geometric mean: 2 ns and 8 ns over two
      // formulas would give 4 ns.
      for (int r = 0; r < kRounds; ++r) mean[r] += std::log(column[r]) / ReferenceFormulas().size();
    }
    for (double& m : mean) m = std::exp(m);
    return mean;
  }

  void Publish(benchmark::State& state, const std::vector<std::string>& engines,
               const std::vector<std::pair<std::string, std::string>>& ratios) const {
    for (const std::string& formula : Formulas()) {
      for (const std::string& engine : engines) {
        std::vector<double> ns = PerRound(engine, formula);
        if (!ns.empty()) PublishNs(state, engine + "/" + formula, SpreadOf(ns));
      }
      for (const auto& [a, b] : ratios) {
        std::vector<double> x = PerRound(a, formula), y = PerRound(b, formula);
        // A ratio may name an engine that was not registered or could not run the formula; it is
        // left out.
        if (x.empty() || y.empty()) continue;
        // Divides within the same round, before any median is taken: 30 ns over 10 ns gives 3, so
        // above 1 means a is slower than b.
        for (int r = 0; r < kRounds; ++r) x[r] /= y[r];
        PublishRatio(state, a + "/" + b + "/" + formula, SpreadOf(x));
      }
    }
  }

  static constexpr const char* kMean = "geometric mean";

 private:
  std::vector<double> Column(const std::string& key) const {
    auto it = index_.find(key);
    // An unknown key gives an empty column, which callers take as not measured.
    if (it == index_.end()) return {};
    std::vector<double> column;
    for (const std::vector<double>& round : ns_) column.push_back(round[it->second]);
    return column;
  }
  static std::vector<std::string> Formulas() {
    std::vector<std::string> ids;
    for (const TReferenceFormula& f : ReferenceFormulas()) ids.push_back(f.Id);
    // Listed for publishing, though PerRound leaves it out of the mean.
    ids.push_back(FixedCostFormula().Id);
    ids.push_back(kMean);
    return ids;
  }

  std::vector<TContender> contenders_;
  // Maps "engine/formula" to a position in contenders_, which is also the column in each row of
  // ns_.
  std::map<std::string, size_t> index_;
  std::vector<std::vector<double>> ns_;
};

std::vector<const TReferenceFormula*> TimedFormulas() {
  std::vector<const TReferenceFormula*> formulas;
  for (const TReferenceFormula& f : ReferenceFormulas()) formulas.push_back(&f);
  formulas.push_back(&FixedCostFormula());
  return formulas;
}

// What could not be measured, for the summary.
void Label(benchmark::State& state, const std::string& problems) {
  if (!problems.empty()) state.SetLabel(problems);
}

void EvalRounds(benchmark::State& state) {
  std::vector<std::unique_ptr<TSweeper>> sweepers;
  std::vector<std::string> keys;
  std::string problems;
  TTable table;
  for (const TEngine& engine : Engines()) {
    keys.push_back(engine.Key);
    for (const TReferenceFormula* formula : TimedFormulas()) {
      std::unique_ptr<TSweeper> sweeper = engine.Make(*formula);
      if (!sweeper->Problem().empty()) {
        problems += engine.Key + ": " + sweeper->Problem() + "; ";
        continue;
      }
      // std::function needs a copyable callable, so the block captures a raw pointer. The sweepers
      // vector owns the object and must outlive table.Run(); its growth moves only the owning
      // pointers.
      TSweeper* s = sweeper.get();
      // One call sweeps 1921 samples, so a 19210 ns call counts as 10 ns per sample.
      table.Add(engine.Key, formula->Id, TimedBlock([s] { s->Sweep(); }, kSweepSamples));
      sweepers.push_back(std::move(sweeper));
    }
  }
  for (auto _ : state) {
    // Reports the table's own elapsed time, as the benchmark is registered with manual time.
    state.SetIterationTime(table.Run());
  }
  table.Publish(state, keys,
                {{"zorvel_abi", "muparser"},
                 {"zorvel_tree", "muparser"},
                 {"zorvel_series", "muparser"},
                 {"series_scalar", "muparser"},
                 {"series_avx2", "muparser"},
                 {"series_avx512", "muparser"},
                 {"series_neon", "muparser"},
                 {"series_scalar", "zorvel_tree"},
                 {"zorvel_abi", "real48"},
                 {"zorvel_tree", "real48"},
                 {"zorvel_tree", "real48_deferred"}});
  Label(state, problems);
}

void CompileRounds(benchmark::State& state) {
  std::vector<std::string> keys;
  std::string problems;
  TTable table;
  for (const TCompiler& compiler : Compilers()) {
    keys.push_back(compiler.Key);
    // The fixed-cost formula is not compiled here, so Publish finds no column for it and skips it.
    for (const TReferenceFormula& formula : ReferenceFormulas()) {
      TCompile compile = compiler.Make(formula);
      if (!compile.Problem.empty()) {
        problems += compiler.Key + ": " + compile.Problem + "; ";
        continue;
      }
      // A unit is one compile. The block takes its own copy of the function, so it outlives the
      // local compile.
      table.Add(compiler.Key, formula.Id, TimedBlock(compile.Compile, 1));
    }
  }
  for (auto _ : state) {
    state.SetIterationTime(table.Run());
  }
  table.Publish(state, keys, {{"zorvel", "muparser"}});
  Label(state, problems);
}

}  // namespace

void RegisterRoundBenchmarks() {
  // A single iteration, because the rounds already repeat the work and another Run would replace
  // the earlier figures.
  benchmark::RegisterBenchmark("eval/rounds", EvalRounds)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("compile/rounds", CompileRounds)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
