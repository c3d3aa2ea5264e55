// The engines of the evaluation and compile rounds: ZORVEL through its
// exports (per sample and as a series), and the hand-written lower bounds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engines.h"
#include "formulas.h"
#include "sweep.h"
#include "zorvel.h"

namespace bench {

namespace {

const uint8_t kX[] = {1, 'X'};

// The engine's short string: a length byte, then the characters.
class TShortString {
 public:
  explicit TShortString(const std::string& text) : bytes_(1, static_cast<char>(text.size())) { bytes_ += text; }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }

 private:
  std::string bytes_;
};

::Real48 ToEngine(Real48 value) {
  ::Real48 r;
  value.ToWords(r.w);
  return r;
}

// One formula through the exports, called as the program calls them: the
// program's own Real48 converted at the boundary in both directions, the
// pending text taken after each failure.
class TAbiEngine {
 public:
  explicit TAbiEngine(const TReferenceFormula& formula) : handle_(CREATEFORMULE()) {
    if (handle_ == 0) {
      error_ = "no free formula";
      return;
    }
    MODERADIAN(1);
    DEFVAR(handle_, kX, ToEngine(Real48()));
    COMPILE(handle_, TShortString(formula.Text).data());
    if (!ISVALID(handle_)) {
      GETERRORMSG(handle_, message_);
      error_ = "does not compile: " + std::string(message_ + 1, message_ + 1 + message_[0]);
    }
  }
  ~TAbiEngine() { DESTROYFORMUL(&handle_); }
  TAbiEngine(const TAbiEngine&) = delete;
  TAbiEngine& operator=(const TAbiEngine&) = delete;

  const std::string& Error() const { return error_; }
  FormulaHandle Handle() const { return handle_; }

  void Sweep(std::vector<THandValue>& ys) {
    const std::vector<Real48>& xs = SweepX();
    for (size_t i = 0; i < xs.size(); ++i) {
      DEFVAR(handle_, kX, ToEngine(xs[i]));
      ::Real48 y;
      ZBool failed;
      EVAL(handle_, &y, &failed);
      if (failed) GETERRORMSG(handle_, message_);
      ys[i] = THandValue{Real48::FromWords(y.w), failed != 0};
    }
  }

 private:
  FormulaHandle handle_;
  std::string error_;
  uint8_t message_[256];
};

// The same formula through the series export, over the sweep in the
// boundary's form (as a caller holds the values it fills a table with),
// into arrays of the boundary's form.
class TAbiSeriesEngine {
 public:
  explicit TAbiSeriesEngine(const TReferenceFormula& formula)
      : formula_(formula), ys_(kSweepSamples), failed_(kSweepSamples) {
    for (Real48 x : SweepX()) xs_.push_back(ToEngine(x));
  }
  const std::string& Error() const { return formula_.Error(); }

  void Run() { EVALSERIE(formula_.Handle(), kX, xs_.size(), xs_.data(), ys_.data(), failed_.data()); }
  void Sweep(std::vector<THandValue>& ys) {
    Run();
    for (size_t i = 0; i < xs_.size(); ++i) ys[i] = THandValue{Real48::FromWords(ys_[i].w), failed_[i] != 0};
  }

 private:
  TAbiEngine formula_;
  std::vector<::Real48> xs_, ys_;
  std::vector<ZBool> failed_;
};

class TNativeEngine {
 public:
  explicit TNativeEngine(const TReferenceFormula& formula) : formula_(formula) {}
  const std::string& Error() const { return error_; }
  void Sweep(std::vector<double>& ys) { formula_.NativeSweep(SweepXDouble(), ys); }

 private:
  const TReferenceFormula& formula_;
  std::string error_;
};

// The hand-written Real48 steps, checked or deferred.
template <bool kDeferred>
class THandEngine {
 public:
  explicit THandEngine(const TReferenceFormula& formula) : formula_(formula) {}
  const std::string& Error() const { return error_; }
  void Sweep(std::vector<THandValue>& ys) { (kDeferred ? formula_.DeferredSweep : formula_.HandSweep)(SweepX(), ys); }

 private:
  const TReferenceFormula& formula_;
  std::string error_;
};

TCompile CompileThroughAbi(const TReferenceFormula& formula) {
  auto engine = std::make_shared<TAbiEngine>(formula);
  if (!engine->Error().empty()) return {engine->Error(), nullptr};
  auto text = std::make_shared<TShortString>(formula.Text);
  return {"", [engine, text] { COMPILE(engine->Handle(), text->data()); }};
}

}  // namespace

void RegisterEngineBenchmarks() {
  AddEngine<THandValue, TAbiEngine>("zorvel_abi");
  AddEngine<THandValue, TAbiSeriesEngine>("zorvel_series");
  AddEngine<double, TNativeEngine>("double");
  AddEngine<THandValue, THandEngine<false>>("real48");
  AddEngine<THandValue, THandEngine<true>>("real48_deferred");
  Compilers().push_back({"zorvel", CompileThroughAbi});
}

}  // namespace bench
