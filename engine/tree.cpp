/*
 * Builds, frees and evaluates formula trees. Values pass from the leaves up to the root, while
 * failure travels beside them in the shared CalcError. Every child slot must be filled and
 * CalcError cleared before the root is evaluated, since a leftover code makes function and
 * operator nodes return 0.
 */
#include "tree.h"

#include "arith/calc_error.h"

namespace zorvel {

using arith::CalcError;
using arith::rcNone;

// The trailing () nulls the slots, so SetChild and the destructor can delete ones never filled.
TNode::TNode(uint8_t count, TNodeKind kind)
    : ChildCount(count), Children(count == 0 ? nullptr : new TNode*[count]()), Kind(kind) {}

TNode::~TNode() {
  for (uint8_t i = 0; i < ChildCount; ++i) delete Children[i];
  delete[] Children;
}

void TNode::SetChild(TNode* node, uint8_t index) {
  TNode*& slot = Children[index - 1];
  if (slot == node) return;  // storing the occupant again must not destroy it
  delete slot;
  slot = node;
}

TConstNode::TConstNode(Real48 value) : TNode(0, nkConst), Value(value) {}

Real48 TConstNode::Eval() const { return Value; }

TVarNode::TVarNode(const Real48* ref) : TNode(0, nkVar), Ref(ref) {}

// The cell is not owned and must outlive this node.
Real48 TVarNode::Eval() const { return *Ref; }

TFuncNode::TFuncNode(arith::TUnaryFunc func) : TNode(1, nkFunc), Func(func) {}

Real48 TFuncNode::Eval() const {
  Real48 v = Children[0]->Eval();
  if (CalcError != rcNone) return Real48();
  return Func(v);
}

TOpNode::TOpNode(arith::TBinaryFunc func) : TNode(2, nkOp), Func(func) {}

Real48 TOpNode::Eval() const {
  Real48 a = Children[0]->Eval();
  if (CalcError != rcNone) return Real48();
  Real48 b = Children[1]->Eval();
  // If the left gives 6 and the right fails, b is only a placeholder 0; without this test Func
  // would run on 6 and 0.
  if (CalcError != rcNone) return Real48();
  return Func(a, b);
}

}  // namespace zorvel
