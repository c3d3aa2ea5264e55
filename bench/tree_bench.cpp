// The engine's inner evaluation run directly: no handle, no boundary
// conversion, the new x written straight into the variable's cell, and the
// compiled tree's plan run as the formula runs it.
#include <memory>
#include <string>
#include <vector>

#include "arith/calc_error.h"
#include "engines.h"
#include "formulas.h"
#include "parser.h"
#include "plan.h"
#include "sweep.h"
#include "symbols.h"
#include "tree.h"

namespace bench {

namespace {

class TTreeEngine {
 public:
  explicit TTreeEngine(const TReferenceFormula& formula) : table_(zorvel::NewStandardTable()) {
    table_->DefineVariable("X", Real48());
    cell_ = &table_->Lookup("X")->Payload.Value;
    root_.reset(zorvel::ParseFormula(formula.Text, table_.get()));
    if (!root_) {
      error_ = "does not compile: " + std::string(zorvel::CompileErrorText());
      return;
    }
    plan_ = std::make_unique<zorvel::TPlan>(*root_);
  }

  const std::string& Error() const { return error_; }

  void Sweep(std::vector<THandValue>& ys) {
    const std::vector<Real48>& xs = SweepX();
    for (size_t i = 0; i < xs.size(); ++i) {
      *cell_ = xs[i];
      Real48 y = plan_->Run();
      ys[i] = THandValue{y, arith::TakeCalcError()};
    }
  }

 private:
  std::unique_ptr<zorvel::TSymbolTable> table_;
  Real48* cell_ = nullptr;
  std::unique_ptr<zorvel::TNode> root_;
  std::unique_ptr<zorvel::TPlan> plan_;
  std::string error_;
};

}  // namespace

void RegisterTreeBenchmarks() { AddEngine<THandValue, TTreeEngine>("zorvel_tree"); }

}  // namespace bench
