// The compiled form of a formula: a tree of nodes evaluated depth first.
//
// A node owns its children. Eval never raises and allocates nothing: a
// failing primitive records its code in arith::CalcError, and from then on
// every ancestor returns 0 without evaluating its remaining children, so the
// code that stands is the one of the first failing primitive.
#ifndef KWO_ENGINE_TREE_H_
#define KWO_ENGINE_TREE_H_

#include <cstdint>

#include "arith/primitives.h"
#include "arith/real48.h"

namespace zorvel {

using arith::Real48;

// Which of the node types below a node is, for code that flattens trees
// without a dynamic_cast per node; nkOther for any other type.
enum TNodeKind : uint8_t { nkOther, nkConst, nkVar, nkFunc, nkOp };

class TNode {
 public:
  // Init: ChildCount slots, all empty.
  explicit TNode(uint8_t count, TNodeKind kind = nkOther);
  // Done: destroys the whole subtree.
  virtual ~TNode();
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;

  virtual Real48 Eval() const = 0;

  // Puts node into slot index (1-based, within ChildCount), destroying the
  // node the slot held; the parent owns it from then on.
  void SetChild(TNode* node, uint8_t index);
  TNode* Child(uint8_t index) const { return Children[index - 1]; }

  const uint8_t ChildCount;

 protected:
  TNode** const Children;  // ChildCount slots, or null for a leaf

 public:
  const TNodeKind Kind;
};

class TConstNode final : public TNode {
 public:
  explicit TConstNode(Real48 value);
  Real48 Eval() const override;
  const Real48 Value;
};

// Reads a variable's cell of the symbol table at each evaluation.
class TVarNode final : public TNode {
 public:
  explicit TVarNode(const Real48* ref);
  Real48 Eval() const override;
  const Real48* const Ref;
};

class TFuncNode final : public TNode {
 public:
  explicit TFuncNode(arith::TUnaryFunc func);
  Real48 Eval() const override;
  const arith::TUnaryFunc Func;
};

class TOpNode final : public TNode {
 public:
  explicit TOpNode(arith::TBinaryFunc func);
  Real48 Eval() const override;
  const arith::TBinaryFunc Func;
};

}  // namespace zorvel

#endif  // KWO_ENGINE_TREE_H_
