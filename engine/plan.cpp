#include "plan.h"

#include <algorithm>
#include <new>

#include "arith/calc_error.h"
#include "arith/fast_primitives.h"

namespace zorvel {

using arith::CalcError;
using arith::rcNone;
namespace fast = arith::fast;

namespace {

// node as a constant node when it is one, else null.
const TConstNode* AsConst(const TNode& node) {
  return node.Kind == nkConst ? static_cast<const TConstNode*>(&node) : nullptr;
}

// A constant by which every product fits in a double.
bool IsShortConstant(const TNode& node) {
  const TConstNode* constant = AsConst(node);
  return constant != nullptr && fast::IsShortFactor(constant->Value);
}

}  // namespace

TPlan::TPlan(const TNode& root) : Root(root), Scratch(CallCount(root)) {
  Steps.reserve(Scratch.size());
  Value = Emit(root, 0);
  if (!Steps.empty()) Last = &Steps.back();
}

// An upper bound of the steps, and of the scratch slots they use: one per
// node that is not a leaf.
size_t TPlan::CallCount(const TNode& node) {
  if (node.Kind == nkConst || node.Kind == nkVar) return 0;
  size_t count = 1;
  if (node.Kind == nkFunc || node.Kind == nkOp) {
    for (uint8_t i = 1; i <= node.ChildCount; ++i) count += CallCount(*node.Child(i));
  }
  return count;
}

TOpcode TPlan::UnaryCode(arith::TUnaryFunc func) {
  struct TInline {
    arith::TUnaryFunc Func;
    TOpcode Code;
  };
  static constexpr TInline kInline[] = {
      {arith::OpNeg, opNeg},   {arith::FnAbs, opAbs},         {arith::FnCar, opCar}, {arith::FnRac, opRac},
      {arith::FnFrac, opFrac}, {arith::FnEnt, opEnt},         {arith::FnArrondi, opArrondi},
      {arith::FnSin, opSin},   {arith::FnCos, opCos},         {arith::FnArcTan, opArcTan},
      {arith::FnExp, opExp},   {arith::FnLn, opLn},
  };
  for (const TInline& known : kInline) {
    if (known.Func == func) return known.Code;
  }
  return opUnary;
}

TOpcode TPlan::BinaryCode(arith::TBinaryFunc func) {
  if (func == arith::OpAdd) return opAdd;
  if (func == arith::OpSub) return opSub;
  if (func == arith::OpMul) return opMul;
  if (func == arith::OpDiv) return opDiv;
  return opBinary;
}

const Real48* TPlan::Emit(const TNode& node, size_t slot) {
  switch (node.Kind) {
    case nkConst: return &static_cast<const TConstNode&>(node).Value;
    case nkVar: return static_cast<const TVarNode&>(node).Ref;
    case nkFunc: return EmitFunc(static_cast<const TFuncNode&>(node), slot);
    case nkOp: return EmitOp(static_cast<const TOpNode&>(node), slot);
    case nkOther: break;
  }
  TStep step{opNodeEval};
  step.Node = &node;
  return Append(step, slot);
}

const Real48* TPlan::EmitFunc(const TFuncNode& node, size_t slot) {
  TStep step{UnaryCode(node.Func)};
  step.A = Emit(*node.Child(1), slot);
  step.Unary = node.Func;
  return Append(step, slot);
}

// A leaf's value cannot change while the tree is evaluated, so reading it
// when the call is made is reading it when the walk would.
const Real48* TPlan::EmitOp(const TOpNode& node, size_t slot) {
  TStep step{BinaryCode(node.Func)};
  if (step.Code == opMul && (IsShortConstant(*node.Child(1)) || IsShortConstant(*node.Child(2)))) {
    step.Code = opMulExact;
  }
  step.A = Emit(*node.Child(1), slot);
  bool left_in_slot = step.A == &Scratch[slot];
  const TConstNode* exponent = AsConst(*node.Child(2));
  int n;
  if (node.Func == arith::OpPower && exponent != nullptr && fast::IsWholeExponent(exponent->Value, &n)) {
    step.Code = opWholePower;
    step.Exponent = static_cast<int8_t>(n);
  } else {
    step.B = Emit(*node.Child(2), left_in_slot ? slot + 1 : slot);
    step.Binary = node.Func;
  }
  return Append(step, slot);
}

// An operand that the step just before leaves is taken from the register
// it is still in (a null operand): through the scratch slot it would wait
// for the store to reach the load, on the path from each step to the next.
const Real48* TPlan::Append(TStep step, size_t slot) {
  const Real48* previous = Steps.empty() ? nullptr : Steps.back().Result;
  if (previous != nullptr && step.B == previous) {
    step.B = nullptr;
  } else if (previous != nullptr && step.A == previous) {
    step.A = nullptr;
  }
  step.Result = &Scratch[slot];
  InLanes = InLanes && step.Code != opNodeEval && !(step.Code == opUnary && step.Unary == arith::FnHasard);
  Steps.push_back(step);
  return step.Result;
}

template <typename Visit>
inline auto TPlan::Dispatch(const TStep& step, Visit visit) {
  switch (step.Code) {
    case opAdd: return visit([](Real48 a, Real48 b) { return fast::Add(a, b); });
    case opSub: return visit([](Real48 a, Real48 b) { return fast::Sub(a, b); });
    case opMul: return visit([](Real48 a, Real48 b) { return fast::Mul(a, b); });
    case opMulExact: return visit([](Real48 a, Real48 b) { return fast::MulExact(a, b); });
    case opDiv: return visit([](Real48 a, Real48 b) { return fast::Div(a, b); });
    case opWholePower: return visit([n = step.Exponent](Real48 a, Real48) { return fast::WholePower(a, n); });
    case opBinary: return visit([f = step.Binary](Real48 a, Real48 b) { return f(a, b); });
    case opNeg: return visit([](Real48 a, Real48) { return fast::Neg(a); });
    case opAbs: return visit([](Real48 a, Real48) { return fast::Abs(a); });
    case opCar: return visit([](Real48 a, Real48) { return fast::Car(a); });
    case opRac: return visit([](Real48 a, Real48) { return fast::Rac(a); });
    case opFrac: return visit([](Real48 a, Real48) { return fast::Frac(a); });
    case opEnt: return visit([](Real48 a, Real48) { return fast::Ent(a); });
    case opArrondi: return visit([](Real48 a, Real48) { return fast::Arrondi(a); });
    case opSin: return visit([](Real48 a, Real48) { return fast::Sin(a); });
    case opCos: return visit([](Real48 a, Real48) { return fast::Cos(a); });
    case opArcTan: return visit([](Real48 a, Real48) { return fast::ArcTan(a); });
    case opExp: return visit([](Real48 a, Real48) { return fast::Exp(a); });
    case opLn: return visit([](Real48 a, Real48) { return fast::Ln(a); });
    case opUnary: return visit([f = step.Unary](Real48 a, Real48) { return f(a); });
    case opNodeEval: return visit([node = step.Node](Real48, Real48) { return node->Eval(); });
  }
  __builtin_unreachable();  // every step has one of the codes above
}

inline Real48 TPlan::Apply(const TStep& step, Real48 a, Real48 b) {
  return Dispatch(step, [a, b](auto form) { return form(a, b); });
}

Real48 TPlan::RunCalls() noexcept {
  // With a code already pending the walk calls nothing; it is left to decide
  // which leaves it still reads.
  if (CalcError != rcNone) return Root.Eval();
  Real48 previous;
  for (const TStep* step = Steps.data();; ++step) {
    Real48 r = Apply(*step, step->A ? *step->A : previous, step->B ? *step->B : previous);
    if (step == Last) return r;
    if (CalcError != rcNone) return Real48();
    *step->Result = r;
    previous = r;
  }
}

namespace {

constexpr size_t kLanes = lanes::kLanes;

bool HasTwoOperands(TOpcode code) {
  return code == opAdd || code == opSub || code == opMul || code == opMulExact || code == opDiv || code == opBinary;
}

}  // namespace

bool TPlan::MakeLanes() noexcept {
  if (!Lanes.empty()) return true;
  try {
    // A lane set per step, and at most two more per step for the operands
    // that are the same in every sample.
    Lanes.assign(3 * Steps.size() * kLanes, Real48());
    LaneSteps.resize(Steps.size());
    SlotLanes.resize(Scratch.size());
  } catch (const std::bad_alloc&) {
    Lanes.clear();
    return false;
  }
  return true;
}

// The lanes of an operand: the step before's, the samples' own for the
// variable, those of the step that last left its value in a slot, or a set
// of its own filled with the value that every sample shares.
const Real48* TPlan::LanesOf(const Real48* operand, const Real48* previous, const Real48* cell, const Real48* xs,
                             Real48** free_lanes) {
  if (operand == nullptr) return previous;
  if (operand == cell) return xs;
  if (operand >= Scratch.data() && operand < Scratch.data() + Scratch.size()) return SlotLanes[operand - Scratch.data()];
  Real48* shared = *free_lanes;
  *free_lanes += kLanes;
  std::fill(shared, shared + kLanes, *operand);
  return shared;
}

// Each step leaves its values in lanes of its own, not in its slot's (a
// step whose operand is in its own slot still reads it for the lanes that
// its vector form hands back), the root's in the samples' results.
void TPlan::BindLanes(const Real48* cell, const Real48* xs, Real48* ys) {
  Real48* free_lanes = &Lanes[Steps.size() * kLanes];
  const Real48* previous = nullptr;
  for (size_t i = 0; i < Steps.size(); ++i) {
    const TStep& step = Steps[i];
    TLaneStep& lanes = LaneSteps[i];
    lanes.A = LanesOf(step.A, previous, cell, xs, &free_lanes);
    lanes.B = HasTwoOperands(step.Code) ? LanesOf(step.B, previous, cell, xs, &free_lanes) : lanes.A;
    lanes.Result = i + 1 == Steps.size() ? ys : &Lanes[i * kLanes];
    SlotLanes[step.Result - Scratch.data()] = lanes.Result;
    previous = lanes.Result;
  }
}

uint64_t TPlan::ScalarLanes(const TStep& step, const TLaneStep& lanes, size_t count, uint64_t live,
                             int16_t* error) {
  return Dispatch(step, [&](auto form) {
    // Every lane of the block, the failures looked for once after them: the
    // primitives change nothing else, so the lanes are run again one by one
    // only when one failed.
    if (live == TSamples::AllOf(count)) {
      for (size_t i = 0; i < count; ++i) lanes.Result[i] = form(lanes.A[i], lanes.B[i]);
      if (CalcError == rcNone) return uint64_t{0};
      CalcError = rcNone;
    }
    uint64_t failed = 0;
    for (; live != 0; live &= live - 1) {
      int i = __builtin_ctzll(live);
      Real48 r = form(lanes.A[i], lanes.B[i]);
      if (CalcError != rcNone) {
        error[i] = CalcError;
        CalcError = rcNone;
        failed |= uint64_t{1} << i;
      }
      lanes.Result[i] = r;
    }
    return failed;
  });
}

bool TPlan::RunLanes(const Real48* cell, TSamples& samples) noexcept {
  if (!InLanes) return false;
  const uint64_t all = samples.All();
  uint64_t live = all & ~samples.Failing, valued = live;
  if (Last == nullptr) {
    for (size_t i = 0; i < samples.Count; ++i) samples.Y[i] = Value == cell ? samples.X[i] : *Value;
  } else {
    if (!MakeLanes()) return false;
    BindLanes(cell, samples.X, samples.Y);
    valued = RunSteps(samples.Count, &live, samples.Error);
  }
  // A sample that failed before the root's own call gives 0, as Run does.
  for (uint64_t zero = all & ~valued; zero != 0; zero &= zero - 1) samples.Y[__builtin_ctzll(zero)] = Real48();
  samples.Failing = all & ~live;
  return true;
}

uint64_t TPlan::RunSteps(size_t count, uint64_t* live, int16_t* error) noexcept {
  lanes::TKernel kernel = lanes::Kernel();
  uint64_t before_last = *live;
  for (size_t k = 0; k < Steps.size(); ++k) {
    const TStep& step = Steps[k];
    const TLaneStep& lanes = LaneSteps[k];
    uint64_t scalar = *live;
    if (kernel != nullptr && lanes::HasVectorForm(step.Code, fast::InDegrees())) {
      scalar &= kernel(step.Code, step.Exponent, Doubles(lanes.A), Doubles(lanes.B), Doubles(lanes.Result), count);
    }
    before_last = *live;
    *live &= ~ScalarLanes(step, lanes, count, scalar, error);
  }
  return before_last;
}

}  // namespace zorvel
