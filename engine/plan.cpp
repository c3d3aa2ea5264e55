#include "plan.h"

#include "arith/calc_error.h"
#include "arith/fast_primitives.h"

namespace zorvel {

using arith::CalcError;
using arith::rcNone;
namespace fast = arith::fast;

namespace {

// A constant by which every product fits in a double.
bool IsShortConstant(const TNode& node) {
  auto* constant = dynamic_cast<const TConstNode*>(&node);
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
  if (dynamic_cast<const TConstNode*>(&node) || dynamic_cast<const TVarNode*>(&node)) return 0;
  size_t count = 1;
  if (dynamic_cast<const TFuncNode*>(&node) || dynamic_cast<const TOpNode*>(&node)) {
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
  if (auto* constant = dynamic_cast<const TConstNode*>(&node)) return &constant->Value;
  if (auto* variable = dynamic_cast<const TVarNode*>(&node)) return variable->Ref;
  if (auto* func = dynamic_cast<const TFuncNode*>(&node)) return EmitFunc(*func, slot);
  if (auto* op = dynamic_cast<const TOpNode*>(&node)) return EmitOp(*op, slot);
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
  auto* exponent = dynamic_cast<const TConstNode*>(node.Child(2));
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

inline Real48 TPlan::Apply(const TStep& step) {
  switch (step.Code) {
    case opAdd: return fast::Add(*step.A, *step.B);
    case opSub: return fast::Sub(*step.A, *step.B);
    case opMul: return fast::Mul(*step.A, *step.B);
    case opMulExact: return fast::MulExact(*step.A, *step.B);
    case opDiv: return fast::Div(*step.A, *step.B);
    case opWholePower: return fast::WholePower(*step.A, step.Exponent);
    case opBinary: return step.Binary(*step.A, *step.B);
    case opNeg: return fast::Neg(*step.A);
    case opAbs: return fast::Abs(*step.A);
    case opCar: return fast::Car(*step.A);
    case opRac: return fast::Rac(*step.A);
    case opFrac: return fast::Frac(*step.A);
    case opEnt: return fast::Ent(*step.A);
    case opArrondi: return fast::Arrondi(*step.A);
    case opSin: return fast::Sin(*step.A);
    case opCos: return fast::Cos(*step.A);
    case opArcTan: return fast::ArcTan(*step.A);
    case opExp: return fast::Exp(*step.A);
    case opLn: return fast::Ln(*step.A);
    case opUnary: return step.Unary(*step.A);
    case opNodeEval: return step.Node->Eval();
  }
  __builtin_unreachable();  // every step has one of the codes above
}

Real48 TPlan::Run() {
  // With a code already pending the walk calls nothing; it is left to decide
  // which leaves it still reads.
  if (CalcError != rcNone) return Root.Eval();
  if (Last == nullptr) return *Value;
  for (const TStep* step = Steps.data();; ++step) {
    Real48 r = Apply(*step);
    if (step == Last || CalcError != rcNone) return step == Last ? r : Real48();
    *step->Result = r;
  }
}

}  // namespace zorvel
