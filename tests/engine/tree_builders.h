// Trees written out in tests: C(2.5), Fn(arith::FnSin, C(1)),
// Op(arith::OpAdd, a, b). The caller owns what they return. And the values
// they hold: R(2.5), and BitsOf(r) to compare results bit for bit.
#ifndef KWO_TESTS_ENGINE_TREE_BUILDERS_H_
#define KWO_TESTS_ENGINE_TREE_BUILDERS_H_

#include <cstdint>
#include <cstring>

#include "tree.h"

namespace zorvel {
namespace test {

// The Real48 nearest to x.
inline Real48 R(double x) { return arith::NarrowOrZero(x); }

// The bits of the double that holds r.
inline uint64_t BitsOf(Real48 r) {
  const double d = r.ToDouble();
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

inline TNode* C(double v) { return new TConstNode(R(v)); }

inline TNode* Fn(arith::TUnaryFunc f, TNode* a) {
  auto* n = new TFuncNode(f);
  n->SetChild(a, 1);
  return n;
}

inline TNode* Op(arith::TBinaryFunc f, TNode* a, TNode* b) {
  auto* n = new TOpNode(f);
  n->SetChild(a, 1);
  n->SetChild(b, 2);
  return n;
}

}  // namespace test
}  // namespace zorvel

#endif  // KWO_TESTS_ENGINE_TREE_BUILDERS_H_
