// The engines that evaluate the reference formulas, and how each is made
// ready to be timed: its results checked against the reference first (a
// wrong result is reported, not timed), then whole sweeps timed.
#ifndef KWO_BENCH_SWEEP_H_
#define KWO_BENCH_SWEEP_H_

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formulas.h"

namespace bench {

// One engine on one formula.
class TSweeper {
 public:
  virtual ~TSweeper() = default;
  // Empty when the engine can run the formula and gives the reference's
  // results; otherwise why not.
  virtual const std::string& Problem() const = 0;
  // One sweep of the 1921 samples.
  virtual void Sweep() = 0;
};

using TSweeperMaker = std::function<std::unique_ptr<TSweeper>(const TReferenceFormula&)>;

struct TEngine {
  std::string Key;  // "zorvel_abi", "muparser", ...
  TSweeperMaker Make;
};

// The engines in the order they are timed in each round.
std::vector<TEngine>& Engines();

// One timed sweep: engine.Run() where the engine has it (a series, whose
// results stay in its own arrays and are converted for the check alone),
// else engine.Sweep(ys).
template <typename Engine, typename Value>
auto TimedSweep(Engine& engine, std::vector<Value>&, int) -> decltype(engine.Run(), void()) {
  engine.Run();
}
template <typename Engine, typename Value>
void TimedSweep(Engine& engine, std::vector<Value>& ys, long) {
  engine.Sweep(ys);
}

// Engine: built from a formula, says why it cannot run through Error(),
// and has void Sweep(std::vector<Value>& ys).
template <typename Value, typename Engine>
class TSweeperOf final : public TSweeper {
 public:
  explicit TSweeperOf(const TReferenceFormula& formula) : engine_(formula), ys_(kSweepSamples) {
    problem_ = engine_.Error();
    if (!problem_.empty()) return;
    engine_.Sweep(ys_);
    problem_ = Mismatch(formula, ys_);
  }
  const std::string& Problem() const override { return problem_; }
  void Sweep() override {
    TimedSweep(engine_, ys_, 0);
    benchmark::DoNotOptimize(ys_.data());
    benchmark::ClobberMemory();
  }

 private:
  Engine engine_;
  std::vector<Value> ys_;
  std::string problem_;
};

// One engine's compile of one formula: Compile compiles it once more, and
// Problem is empty when it compiled.
struct TCompile {
  std::string Problem;
  std::function<void()> Compile;
};

struct TCompiler {
  std::string Key;  // "zorvel", "muparser"
  std::function<TCompile(const TReferenceFormula&)> Make;
};

std::vector<TCompiler>& Compilers();

template <typename Value, typename Engine>
void AddEngine(const std::string& key) {
  Engines().push_back(
      {key, [](const TReferenceFormula& formula) { return std::make_unique<TSweeperOf<Value, Engine>>(formula); }});
}

}  // namespace bench

#endif  // KWO_BENCH_SWEEP_H_
