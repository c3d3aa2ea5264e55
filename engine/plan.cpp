#include "plan.h"

#include <algorithm>
#include <iterator>

#include "arith/calc_error.h"
#include "arith/deferred_primitives.h"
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
  for (const TStep& step : Steps) Deferrable = Deferrable && MayDefer(step);
}

// The built-ins called through their pointer that have no effect but on
// CalcError; HASARD draws, and a function the plan does not know may do
// anything.
bool TPlan::MayDefer(const TStep& step) {
  static constexpr arith::TUnaryFunc kPure[] = {
      arith::FnTan,   arith::FnArcSin, arith::FnArcCos, arith::FnArgSh, arith::FnArgCh,
      arith::FnArgTh, arith::FnLog,    arith::FnSh,     arith::FnCh,    arith::FnTh,
  };
  switch (step.Code) {
    case opUnary: return std::find(std::begin(kPure), std::end(kPure), step.Unary) != std::end(kPure);
    case opBinary: return step.Binary == arith::OpPower;
    case opNodeEval: return false;
    default: return true;
  }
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

const Real48* TPlan::Append(TStep step, size_t slot) {
  step.Result = &Scratch[slot];
  Steps.push_back(step);
  return step.Result;
}

template <bool kDeferred>
inline Real48 TPlan::Apply(const TStep& step, uint64_t* flags) {
  namespace checked = arith::fast;
  namespace deferred = arith::deferred;
  switch (step.Code) {
    case opAdd: return kDeferred ? deferred::Add(*step.A, *step.B, flags) : checked::Add(*step.A, *step.B);
    case opSub: return kDeferred ? deferred::Sub(*step.A, *step.B, flags) : checked::Sub(*step.A, *step.B);
    case opMul: return kDeferred ? deferred::Mul(*step.A, *step.B, flags) : checked::Mul(*step.A, *step.B);
    case opMulExact:
      return kDeferred ? deferred::MulExact(*step.A, *step.B, flags) : checked::MulExact(*step.A, *step.B);
    case opDiv: return kDeferred ? deferred::Div(*step.A, *step.B, flags) : checked::Div(*step.A, *step.B);
    case opWholePower:
      return kDeferred ? deferred::WholePower(*step.A, step.Exponent, flags)
                       : checked::WholePower(*step.A, step.Exponent);
    case opBinary: return step.Binary(*step.A, *step.B);
    case opNeg: return checked::Neg(*step.A);
    case opAbs: return checked::Abs(*step.A);
    case opCar: return kDeferred ? deferred::Car(*step.A, flags) : checked::Car(*step.A);
    case opRac: return kDeferred ? deferred::Rac(*step.A, flags) : checked::Rac(*step.A);
    case opFrac: return checked::Frac(*step.A);
    case opEnt: return checked::Ent(*step.A);
    case opArrondi: return checked::Arrondi(*step.A);
    case opSin: return checked::Sin(*step.A);
    case opCos: return checked::Cos(*step.A);
    case opArcTan: return checked::ArcTan(*step.A);
    case opExp: return checked::Exp(*step.A);
    case opLn: return checked::Ln(*step.A);
    case opUnary: return step.Unary(*step.A);
    case opNodeEval: return step.Node->Eval();
  }
  __builtin_unreachable();  // every step has one of the codes above
}

template <bool kDeferred>
Real48 TPlan::RunSteps(uint64_t* flags) {
  for (const TStep* step = Steps.data();; ++step) {
    Real48 r = Apply<kDeferred>(*step, flags);
    if (step == Last) return r;
    if (!kDeferred && CalcError != rcNone) return Real48();
    *step->Result = r;
  }
}

Real48 TPlan::RunCalls() noexcept {
  // With a code already pending the walk calls nothing; it is left to decide
  // which leaves it still reads.
  if (CalcError != rcNone) return Root.Eval();
  if (Deferrable) {
    uint64_t flags = 0;
    Real48 r = RunSteps<true>(&flags);
    if ((flags | static_cast<uint64_t>(CalcError)) == 0) return r;
    CalcError = rcNone;
  }
  return RunSteps<false>(nullptr);
}

}  // namespace zorvel
