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
// RunLanes evaluates a block of samples, each with its own value of one
// variable, step by step: each step over every sample of the block, through
// the vector forms of lanes.h where the processor has them, so that a
// step's dispatch is paid once a block. Each sample gets what Run gives it.
//
// The plan points into its tree and into the symbol table the tree's
// variables live in; it must not outlive either.
#ifndef KWO_ENGINE_PLAN_H_
#define KWO_ENGINE_PLAN_H_

#include <cstdint>
#include <type_traits>
#include <vector>

#include "arith/primitives.h"
#include "arith/real48.h"
#include "lanes.h"
#include "tree.h"

namespace zorvel {

// A block of samples of a series: the variable's value in each, and what
// the evaluation gives each.
struct TSamples {
  size_t Count = 0;  // at most lanes::kLanes
  Real48 X[lanes::kLanes];
  Real48 Y[lanes::kLanes];
  // The samples that fail (bit i: sample i), each with its code in Error.
  // In: those that are not to be evaluated; out: every one that failed.
  uint64_t Failing = 0;
  int16_t Error[lanes::kLanes];

  // Every sample of the block, and of a block of count samples.
  uint64_t All() const { return AllOf(Count); }
  static uint64_t AllOf(size_t count) { return count >= lanes::kLanes ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }
};

// Values as the vector forms and conversions of lanes.h take them: a Real48
// is the double that holds it.
static_assert(sizeof(Real48) == sizeof(double) && std::is_standard_layout_v<Real48>);
inline const double* Doubles(const Real48* values) { return reinterpret_cast<const double*>(values); }
inline double* Doubles(Real48* values) { return reinterpret_cast<double*>(values); }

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

  // Whether RunLanes can run the plan: no step draws from HASARD's state or
  // evaluates a node of its own, which would then be called in another
  // order.
  bool RunsInLanes() const { return InLanes; }

  // samples.Y[i] := what Run gives with *cell = samples.X[i], for each
  // sample not in samples.Failing (the others get 0), and samples.Failing
  // and Error those whose run left a code in CalcError; cell is the
  // variable's (null: none) and is not written. CalcError must be 0, and is
  // left so. False, with nothing done, when the plan cannot run in lanes or
  // memory for them runs out.
  bool RunLanes(const Real48* cell, TSamples& samples) noexcept;

 private:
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

  // visit(form), form being the step's primitive as a callable of its two
  // operands (the second read only by the two-operand codes).
  template <typename Visit>
  static auto Dispatch(const TStep& step, Visit visit);
  static Real48 Apply(const TStep& step, Real48 a, Real48 b);

  // Where each step reads and leaves its operands over the lanes.
  struct TLaneStep {
    const Real48* A;
    const Real48* B;
    Real48* Result;
  };
  bool MakeLanes() noexcept;
  void BindLanes(const Real48* cell, const Real48* xs, Real48* ys);
  const Real48* LanesOf(const Real48* operand, const Real48* previous, const Real48* cell, const Real48* xs,
                        Real48** free_lanes);
  // The steps over the lanes, those of *live (a mask) each through its
  // vector form or its scalar one, the lanes that fail taken out of *live;
  // gives the lanes that were live when the root's own call ran.
  uint64_t RunSteps(size_t count, uint64_t* live, int16_t* error) noexcept;
  // The step over the lanes of live (a mask), through the scalar form; the
  // lanes that fail record their code in error. Returns them.
  static uint64_t ScalarLanes(const TStep& step, const TLaneStep& lanes, size_t count, uint64_t live,
                              int16_t* error);

  const TNode& Root;
  std::vector<Real48> Scratch;  // sized once, before any step points into it
  std::vector<TStep> Steps;
  const Real48* Value;          // where the root's value is after the last step
  const TStep* Last = nullptr;  // the root's own call; null when the root is a leaf
  bool InLanes = true;

  // Made at the first RunLanes: lanes::kLanes values for each step and for
  // each operand that is the same in every sample (a constant, another
  // variable); the lanes that hold each slot's value.
  std::vector<Real48> Lanes;
  std::vector<TLaneStep> LaneSteps;
  std::vector<Real48*> SlotLanes;
};

}  // namespace zorvel

#endif  // KWO_ENGINE_PLAN_H_
