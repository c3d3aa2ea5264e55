// The series evaluation of the engine's inner formula on each path of
// vector forms the processor has, the path chosen before each sweep: the
// series export's body (engine/series.h) without the handle's lookup.
#include <memory>
#include <string>
#include <vector>

#include "engines.h"
#include "formula.h"
#include "formulas.h"
#include "lanes.h"
#include "series.h"
#include "sweep.h"

namespace bench {

namespace {

template <zorvel::lanes::TPath kPath>
class TSeriesEngine {
 public:
  explicit TSeriesEngine(const TReferenceFormula& formula) : ys_(kSweepSamples), failed_(kSweepSamples) {
    formula_.DefineVariable("X", Real48());
    formula_.Compile(formula.Text);
    if (!formula_.IsValid()) error_ = "does not compile: " + std::string(formula_.TakeErrorText().view());
  }

  const std::string& Error() const { return error_; }

  void Run() {
    zorvel::lanes::UsePath(kPath);
    const std::vector<Real48>& xs = SweepX();
    zorvel::EvaluateSeries(
        formula_, "X", xs.size(), xs.data(), ys_.data(), failed_.data(), zorvel::CopyIn, zorvel::CopyOut);
  }
  void Sweep(std::vector<THandValue>& ys) {
    Run();
    for (size_t i = 0; i < ys.size(); ++i) ys[i] = THandValue{ys_[i], failed_[i] != 0};
  }

 private:
  zorvel::TFormula formula_;
  std::vector<Real48> ys_;
  std::vector<uint8_t> failed_;
  std::string error_;
};

template <zorvel::lanes::TPath kPath>
void AddSeriesEngine(const char* key) {
  for (zorvel::lanes::TPath path : zorvel::lanes::SupportedPaths()) {
    if (path == kPath) AddEngine<THandValue, TSeriesEngine<kPath>>(key);
  }
}

}  // namespace

void RegisterSeriesBenchmarks() {
  using zorvel::lanes::TPath;
  AddSeriesEngine<TPath::kScalar>("series_scalar");
  AddSeriesEngine<TPath::kAvx2>("series_avx2");
  AddSeriesEngine<TPath::kAvx512>("series_avx512");
  AddSeriesEngine<TPath::kNeon>("series_neon");
}

}  // namespace bench
