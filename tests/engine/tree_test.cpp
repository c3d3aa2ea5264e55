/*
 * Hand-built expression trees are evaluated through Eval, and the tests check the value, the order
 * in which nodes run, the error code left behind and which nodes get destroyed. A failing
 * primitive reports through the global CalcError, which parent nodes consult before going on, so
 * an earlier failure decides what the rest of the tree does. TakeCalcError then moves that code to
 * LastCalcError, from which CalcErrorText gets its message. Because these globals outlive a test,
 * the fixture resets them before and after it.
 */
#include "tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "arith/calc_error.h"
#include "arith/primitives.h"
#include "tree_builders.h"

namespace zorvel {
namespace {

using arith::CalcError;
using arith::CalcErrorText;
using arith::TakeCalcError;

using test::C;
using test::Fn;
using test::Op;
using test::R;

// Proves that a primitive was not called at all, which a result of 0 alone could not show.
int sin_calls = 0;
Real48 CountingSin(Real48 x) {
  ++sin_calls;
  return arith::FnSin(x);
}

// A leaf that records when it is evaluated and when it is destroyed.
class TProbe : public TNode {
 public:
  // Zero children are requested from TNode. Both pointers refer to storage owned by the fixture,
  // so a probe must be destroyed before the fixture is.
  TProbe(int id, std::vector<int>* evaluated, int* destroyed)
      : TNode(0), id_(id), evaluated_(evaluated), destroyed_(destroyed) {}
  ~TProbe() override { ++*destroyed_; }
  Real48 Eval() const override {
    evaluated_->push_back(id_);
    // The id doubles as the value, so a sum also tells which probes were read.
    return R(id_);
  }
  bool HasChildArray() const { return Children != nullptr; }

 private:
  int id_;
  std::vector<int>* evaluated_;
  int* destroyed_;
};

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    // A code left pending here would make the next tree's parent nodes return 0.
    CalcError = arith::rcNone;
    arith::LastCalcError = arith::rcNone;
    arith::DegreeMode = 0;
    sin_calls = 0;
  }
  // The caller owns the probe, usually by handing it to a tree held in a unique_ptr.
  TProbe* Probe(int id) { return new TProbe(id, &evaluated_, &destroyed_); }

  std::vector<int> evaluated_;
  int destroyed_ = 0;
};

TEST_F(TreeTest, ConstantTreeReturnsItsValue) {
  TConstNode root(R(2.5));
  EXPECT_EQ(root.Eval().ToDouble(), 2.5);
  EXPECT_FALSE(TakeCalcError());
  EXPECT_EQ(CalcErrorText(), "R.A.S");
}

TEST_F(TreeTest, NodesHaveTheirSlotsEmptyAfterConstruction) {
  TOpNode op(arith::OpAdd);
  TFuncNode fn(arith::FnSin);
  EXPECT_EQ(op.ChildCount, 2);
  EXPECT_EQ(op.Child(1), nullptr);
  EXPECT_EQ(op.Child(2), nullptr);
  EXPECT_EQ(fn.ChildCount, 1);
  EXPECT_EQ(fn.Child(1), nullptr);
  Real48 cell;
  EXPECT_EQ(TVarNode(&cell).ChildCount, 0);
  EXPECT_EQ(TConstNode(R(1)).ChildCount, 0);
  std::unique_ptr<TProbe> leaf(Probe(1));
  EXPECT_FALSE(leaf->HasChildArray());
}

// The division sets the code while child 1 is evaluated, so the addition gives up before it
// reaches CountingSin.
TEST_F(TreeTest, FailureStopsEveryPrimitiveAbove) {
  Real48 x = R(0.5);
  // 1/0+SIN(X)
  std::unique_ptr<TNode> root(Op(arith::OpAdd, Op(arith::OpDiv, C(1), C(0)), Fn(CountingSin, new TVarNode(&x))));
  EXPECT_EQ(root->Eval().ToDouble(), 0);
  EXPECT_EQ(CalcError, arith::rcZeroDivide);
  EXPECT_EQ(sin_calls, 0);
  EXPECT_TRUE(TakeCalcError());
  EXPECT_EQ(CalcErrorText(), "Division par z\xE9ro.");
  // The latched code is consumed by the next take.
  EXPECT_FALSE(TakeCalcError());
  EXPECT_EQ(arith::LastCalcError, arith::rcNone);
  EXPECT_EQ(CalcErrorText(), "R.A.S");
}

// In the RAC(-1) case the right-hand product, 1E76, would overflow, but child 1 has already failed
// and its code stays.
TEST_F(TreeTest, FirstFailingPrimitiveInEvaluationOrderStands) {
  struct Case {
    const char* text;
    TNode* tree;
    int16_t code;
  } cases[] = {
      {"LN(0)+1/0", Op(arith::OpAdd, Fn(arith::FnLn, C(0)), Op(arith::OpDiv, C(1), C(0))), arith::rcInvalidOp},
      {"1/0+LN(0)", Op(arith::OpAdd, Op(arith::OpDiv, C(1), C(0)), Fn(arith::FnLn, C(0))), arith::rcZeroDivide},
      {"1+LN(0)", Op(arith::OpAdd, C(1), Fn(arith::FnLn, C(0))), arith::rcInvalidOp},
      {"EXP(LN(0))", Fn(arith::FnExp, Fn(arith::FnLn, C(0))), arith::rcInvalidOp},
      {"RAC(EXP(89))", Fn(arith::FnRac, Fn(arith::FnExp, C(89))), arith::rcOverflow},
      {"-RAC(-1)*1E38*1E38", Op(arith::OpMul, Fn(arith::OpNeg, Fn(arith::FnRac, C(-1))), Op(arith::OpMul, C(1e38), C(1e38))),
       arith::rcInvalidOp},
      // A chained built-in: its last failing step's code stands.
      {"TH(100)", Fn(arith::FnTh, C(100)), arith::rcZeroDivide},
  };
  for (const Case& c : cases) {
    // The table holds raw trees; ownership passes here, so they are freed even when an expectation
    // fails.
    std::unique_ptr<TNode> root(c.tree);
    // Eval leaves its failure code set, so the previous case must be cleared first.
    CalcError = arith::rcNone;
    EXPECT_EQ(root->Eval().ToDouble(), 0) << c.text;
    EXPECT_EQ(CalcError, c.code) << c.text;
  }
}

// 7 - (-3) gives 10, and the log shows the nested probe was read second.
TEST_F(TreeTest, ChildOneIsEvaluatedBeforeChildTwo) {
  std::unique_ptr<TNode> root(Op(arith::OpSub, Probe(7), Fn(arith::OpNeg, Probe(3))));
  EXPECT_EQ(root->Eval().ToDouble(), 10);
  EXPECT_EQ(evaluated_, (std::vector<int>{7, 3}));
}

TEST_F(TreeTest, FailingChildOneLeavesChildTwoUnevaluated) {
  std::unique_ptr<TNode> root(Op(arith::OpAdd, Fn(arith::FnLn, Probe(0)), Probe(2)));
  root->Eval();
  EXPECT_EQ(evaluated_, (std::vector<int>{0}));
}

TEST_F(TreeTest, RootReturnsItsOwnFunctionsValueOnFailure) {
  // ARCCOS(-2) fails with code 1 and returns pi at the root...
  std::unique_ptr<TNode> root(Fn(arith::FnArcCos, C(-2)));
  EXPECT_EQ(root->Eval(), arith::PiValue());
  EXPECT_EQ(CalcError, arith::rcInvalidOp);
  // ...but a parent returns 0 as soon as it sees the failure.
  CalcError = arith::rcNone;
  std::unique_ptr<TNode> sum(Op(arith::OpAdd, Fn(arith::FnArcCos, C(-2)), C(1)));
  EXPECT_EQ(sum->Eval().ToDouble(), 0);
  EXPECT_EQ(CalcError, arith::rcInvalidOp);
}

TEST_F(TreeTest, VariableCellIsReadAtEachEvaluation) {
  Real48 x = R(1);
  // X*X+1, then 1/X after a failure at X = 0.
  std::unique_ptr<TNode> square(Op(arith::OpAdd, Op(arith::OpMul, new TVarNode(&x), new TVarNode(&x)), C(1)));
  EXPECT_EQ(square->Eval().ToDouble(), 2);
  x = R(3);
  EXPECT_EQ(square->Eval().ToDouble(), 10);

  std::unique_ptr<TNode> inverse(Op(arith::OpDiv, C(1), new TVarNode(&x)));
  x = R(0);
  inverse->Eval();
  // Taking the failure also clears it; otherwise the evaluation at 4 would not return 1/4.
  EXPECT_TRUE(TakeCalcError());
  x = R(4);
  EXPECT_EQ(inverse->Eval().ToDouble(), 0.25);
  EXPECT_FALSE(TakeCalcError());
}

// Replacing probe 1 by probe 5 changes the sum from 1 + 2 to 5 + 2.
TEST_F(TreeTest, SetChildDestroysTheNodeItReplaces) {
  std::unique_ptr<TNode> root(Op(arith::OpAdd, Probe(1), Probe(2)));
  TNode* kept = root->Child(2);
  root->SetChild(Probe(5), 1);
  EXPECT_EQ(destroyed_, 1);
  EXPECT_EQ(root->Child(2), kept);
  EXPECT_EQ(root->Eval().ToDouble(), 7);
  // Storing the occupant again keeps it alive.
  root->SetChild(kept, 2);
  EXPECT_EQ(destroyed_, 1);
  EXPECT_EQ(root->Eval().ToDouble(), 7);
}

TEST_F(TreeTest, DestroyingTheRootDestroysEveryNodeOnce) {
  TNode* root = Op(arith::OpMul, Fn(arith::FnAbs, Probe(1)), Op(arith::OpSub, Probe(2), Fn(arith::FnCar, Probe(3))));
  delete root;
  // The probes sit at different depths, the third below two inner nodes, so the count shows that
  // destruction reaches down the whole tree.
  EXPECT_EQ(destroyed_, 3);
}

}  // namespace
}  // namespace zorvel
