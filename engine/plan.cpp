#include "plan.h"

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

TPlan::TOpcode TPlan::UnaryCode(arith::TUnaryFunc func) {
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

TPlan::TOpcode TPlan::BinaryCode(arith::TBinaryFunc func) {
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
  Steps.push_back(step);
  return step.Result;
}

inline Real48 TPlan::Apply(const TStep& step, Real48 previous) {
  const Real48 a = step.A ? *step.A : previous;
  const Real48 b = step.B ? *step.B : previous;  // read only by the two-operand codes
  switch (step.Code) {
    case opAdd: return fast::Add(a, b);
    case opSub: return fast::Sub(a, b);
    case opMul: return fast::Mul(a, b);
    case opMulExact: return fast::MulExact(a, b);
    case opDiv: return fast::Div(a, b);
    case opWholePower: return fast::WholePower(a, step.Exponent);
    case opBinary: return step.Binary(a, b);
    case opNeg: return fast::Neg(a);
    case opAbs: return fast::Abs(a);
    case opCar: return fast::Car(a);
    case opRac: return fast::Rac(a);
    case opFrac: return fast::Frac(a);
    case opEnt: return fast::Ent(a);
    case opArrondi: return fast::Arrondi(a);
    case opSin: return fast::Sin(a);
    case opCos: return fast::Cos(a);
    case opArcTan: return fast::ArcTan(a);
    case opExp: return fast::Exp(a);
    case opLn: return fast::Ln(a);
    case opUnary: return step.Unary(a);
    case opNodeEval: return step.Node->Eval();
  }
  __builtin_unreachable();  // every step has one of the codes above
}

Real48 TPlan::RunCalls() noexcept {
  // With a code already pending the walk calls nothing; it is left to decide
  // which leaves it still reads.
  if (CalcError != rcNone) return Root.Eval();
  Real48 previous;
  for (const TStep* step = Steps.data();; ++step) {
    Real48 r = Apply(*step, previous);
    if (step == Last) return r;
    if (CalcError != rcNone) return Real48();
    *step->Result = r;
    previous = r;
  }
}

}  // namespace zorvel
