// The reference formulas in muparser, which computes in double: the
// expression engine a user of the library could pick instead.
#include <muParser.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engines.h"
#include "formulas.h"
#include "sweep.h"

namespace bench {

namespace {

double Floor(double x) { return std::floor(x); }
double Trunc(double x) { return std::trunc(x); }

// muparser with x bound and the two functions it lacks for ENT and FRAC.
class TMuparser {
 public:
  TMuparser() {
    parser_.DefineVar("x", &x_);
    parser_.DefineFun("floor", Floor);
    parser_.DefineFun("trunc", Trunc);
  }
  // Sets the text and evaluates once, which is when muparser compiles it.
  std::string Compile(const std::string& text) {
    try {
      parser_.SetExpr(text);
      x_ = 1;
      parser_.Eval();
    } catch (const mu::Parser::exception_type& e) {
      return "muparser: " + e.GetMsg();
    }
    return "";
  }
  double Eval(double x) {
    x_ = x;
    return parser_.Eval();
  }

 private:
  mu::Parser parser_;
  double x_ = 0;
};

class TMuparserEngine {
 public:
  explicit TMuparserEngine(const TReferenceFormula& formula) : error_(parser_.Compile(formula.MuparserText)) {}
  const std::string& Error() const { return error_; }
  void Sweep(std::vector<double>& ys) {
    const std::vector<double>& xs = SweepXDouble();
    for (size_t i = 0; i < xs.size(); ++i) ys[i] = parser_.Eval(xs[i]);
  }

 private:
  TMuparser parser_;
  std::string error_;
};

TCompile CompileMuparser(const TReferenceFormula& formula) {
  auto parser = std::make_shared<TMuparser>();
  std::string text = formula.MuparserText;
  std::string problem = parser->Compile(text);
  return {problem, [parser, text] { parser->Compile(text); }};
}

}  // namespace

void RegisterMuparserBenchmarks() {
  AddEngine<double, TMuparserEngine>("muparser");
  Compilers().push_back({"muparser", CompileMuparser});
}

}  // namespace bench
