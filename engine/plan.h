// The evaluation plan of a compiled formula: its tree flattened, at compile
// time, into the sequence of primitive calls that the tree's walk makes.
//
// Each step is one call. Its operands are read from where they are: the
// value of a constant node, a variable's cell, or the scratch slot where an
// earlier step left a subtree's value, so leaves cost nothing at run time.
// The cheap primitives are run inline (arith/fast_primitives.h), a product
// by a constant of at most 13 significant bits skips the tie test (it is
// exact), and a power with a constant whole exponent |n| < 100 goes straight
// to its chain of products; any other function is called through its
// pointer, and a node of a kind the plan does not know is evaluated by its
// own Eval.
//
// Run gives what the root's Eval gives, bit for bit, with the same code left
// in CalcError and the same primitives called in the same order (HASARD's
// draws included): the steps run in the tree's depth-first order, the first
// step that records a failure ends the run, and the result is then that
// step's value when it is the root's own call, 0 otherwise.
//
// The plan points into its tree and into the symbol table the tree's
// variables live in; it must not outlive either.
#ifndef KWO_ENGINE_PLAN_H_
#define KWO_ENGINE_PLAN_H_

#include <cstdint>
#include <vector>

#include "arith/primitives.h"
#include "arith/real48.h"
#include "tree.h"

namespace zorvel {

class TPlan {
 public:
  // The plan of the tree under root. Throws std::bad_alloc when memory runs
  // out.
  explicit TPlan(const TNode& root);
  TPlan(const TPlan&) = delete;
  TPlan& operator=(const TPlan&) = delete;

  // The root's value, as root.Eval() gives it. Allocates nothing; changes
  // nothing but CalcError, the random state and the plan's scratch slots.
  // Inline for a root that is a leaf, whose value is read whatever is
  // pending.
  Real48 Run() noexcept { return Last == nullptr ? *Value : RunCalls(); }

 private:
  enum TOpcode : uint8_t {
    opAdd, opSub, opMul, opMulExact, opDiv, opWholePower, opBinary,
    opNeg, opAbs, opCar, opRac, opFrac, opEnt, opArrondi, opSin, opCos, opArcTan, opExp, opLn, opUnary,
    opNodeEval,
  };

  struct TStep {
    TOpcode Code;
    int8_t Exponent = 0;                // opWholePower
    const Real48* A = nullptr;          // first or only operand; null: the step before's result
    const Real48* B = nullptr;          // second operand; null: the step before's result
    Real48* Result = nullptr;
    arith::TUnaryFunc Unary = nullptr;  // opUnary
    arith::TBinaryFunc Binary = nullptr;  // opBinary
    const TNode* Node = nullptr;        // opNodeEval
  };

  static TOpcode UnaryCode(arith::TUnaryFunc func);
  static TOpcode BinaryCode(arith::TBinaryFunc func);
  static size_t CallCount(const TNode& node);

  // Appends the steps of node, whose scratch slots are free from slot on,
  // and returns where its value will be once they have run.
  const Real48* Emit(const TNode& node, size_t slot);
  const Real48* EmitFunc(const TFuncNode& node, size_t slot);
  const Real48* EmitOp(const TOpNode& node, size_t slot);
  const Real48* Append(TStep step, size_t slot);

  Real48 RunCalls() noexcept;

  static Real48 Apply(const TStep& step, Real48 previous);

  const TNode& Root;
  std::vector<Real48> Scratch;  // sized once, before any step points into it
  std::vector<TStep> Steps;
  const Real48* Value;          // where the root's value is after the last step
  const TStep* Last = nullptr;  // the root's own call; null when the root is a leaf
};

}  // namespace zorvel

#endif  // KWO_ENGINE_PLAN_H_
