// The engine's state at load, which each test of the formulas starts from.
#ifndef KWO_TESTS_ENGINE_ENGINE_STATE_H_
#define KWO_TESTS_ENGINE_ENGINE_STATE_H_

#include "arith/calc_error.h"
#include "formula.h"
#include "parser.h"

namespace zorvel {
namespace test {

// All slots empty, no error codes, radians.
inline void ResetEngine() {
  for (FormulaHandle slot = 1; slot <= kFormulaSlots; ++slot) {
    FormulaHandle handle = slot;
    DestroyFormula(&handle);
  }
  CompileError = 0;
  arith::CalcError = arith::rcNone;
  arith::LastCalcError = arith::rcNone;
  SetRadianMode(true);
}

}  // namespace test
}  // namespace zorvel

#endif  // KWO_TESTS_ENGINE_ENGINE_STATE_H_
