/*
 * Checks that a TPlan built from an expression tree gives what walking the tree with Eval gives.
 * Random trees and random parsed texts are evaluated both ways from the same global state, and the
 * value's bits, the error code, the random state and the order of noted leaves must agree. Fixed
 * cases then pin down the plan's own answers: failing values, calls skipped after a failure, a
 * code pending before the run and variables read at run time. Trees hold pointers to variable
 * cells and to the fixture's list of notes, so both must outlive them.
 */
#include "plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "arith/calc_error.h"
#include "arith/primitives.h"
#include "parser.h"
#include "symbols.h"
#include "tree_builders.h"

namespace zorvel {
namespace {

using arith::CalcError;
using PNode = std::unique_ptr<TNode>;
using test::BitsOf;
using test::C;
using test::Fn;
using test::Op;
using test::R;

// A node of a kind the plan does not know: it notes each evaluation.
class TNotedLeaf final : public TNode {
 public:
  // The id is also the leaf's value, and the list belongs to the caller.
  TNotedLeaf(int id, std::vector<int>* noted) : TNode(0), id_(id), noted_(noted) {}
  Real48 Eval() const override {
    // Noting at each call shows a leaf that is skipped, repeated or evaluated out of order.
    noted_->push_back(id_);
    return R(id_);
  }

 private:
  int id_;
  std::vector<int>* noted_;
};

// Everything an evaluation can show: the value's bits, the code left in
// CalcError, HASARD's state and the unknown nodes evaluated, in order.
struct TOutcome {
  // Kept for the failure message; the comparison uses bits instead, which tells apart values a
  // printed number could hide.
  double value;
  uint64_t bits;
  int16_t code;
  uint32_t random_state;
  std::vector<int> noted;

  bool operator==(const TOutcome& o) const {
    return bits == o.bits && code == o.code && random_state == o.random_state && noted == o.noted;
  }
};

// The engine's global state before one evaluation.
struct TStart {
  int16_t pending_code;
  int16_t degree_mode;
  uint32_t random_state;
};

// Holds the list that noted leaves write to and runs both kinds of evaluation from a chosen global
// state.
class PlanTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CalcError = arith::rcNone;
    arith::DegreeMode = 0;
    // Tests here rely on finding the random state at 0, as when NothingRunsAfterAFailure expects
    // it to be still 0 after its run.
    arith::RandomState = 0;
  }

  // Clears the notes and sets the three globals before calling eval, so nothing from an earlier
  // evaluation leaks in. The notes are copied into the outcome because the next Run clears them.
  TOutcome Run(const std::function<Real48()>& eval, const TStart& start) {
    noted_.clear();
    CalcError = start.pending_code;
    arith::DegreeMode = start.degree_mode;
    arith::RandomState = start.random_state;
    // The call must finish before the outcome is built, since it changes CalcError and the random
    // state.
    Real48 value = eval();
    return TOutcome{value.ToDouble(), BitsOf(value), CalcError, arith::RandomState, noted_};
  }

  // The plan of root gives what the walk of root gives, from start.
  ::testing::AssertionResult SameAsWalk(const TNode& root, TPlan& plan, const TStart& start) {
    TOutcome walk = Run([&] { return root.Eval(); }, start);
    // The plan runs second, so the globals left to the caller are the plan's; the failure count in
    // the random tree test reads CalcError after this.
    TOutcome run = Run([&] { return plan.Run(); }, start);
    if (run == walk) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "walk gives " << walk.value << " code " << walk.code << " state "
                                         << walk.random_state << ", plan " << run.value << " code " << run.code
                                         << " state " << run.random_state;
  }

  std::vector<int> noted_;
};

// Values around every edge of the primitives: zero, units, halves, whole
// exponents at and beyond 100, the overflow edges of EXP and CAR, the range
// ends.
const double kInteresting[] = {0,     1,    -1,   0.5,   -0.5,  2,     -2,     3,    -3,     2.5,   -2.5,
                               10,    99,   100,  -99,   -100,  1e10,  1e19,   2e19, 1e38,   -1e38, 1e-20,
                               88.5,  -89,  0.1,  7,     1e-38, 89,    1.0 / 3, 38,  39,     -1e10, 1.5};

// Random trees over every operator, built-in and leaf kind, written out as
// text for the messages.
class TTreeMaker {
 public:
  // Keeps the addresses of x and y, so a test can change the variables after a tree is built. A
  // fixed seed repeats the same trees in every run.
  TTreeMaker(uint64_t seed, const Real48* x, const Real48* y, std::vector<int>* noted)
      : rng_(seed), x_(x), y_(y), noted_(noted) {}

  // Builds a tree at most depth operators deep and hands its ownership to the caller. Above depth
  // 0, a quarter of the nodes are leaves, three eighths unary and three eighths binary.
  TNode* Make(int depth, std::string* text) {
    if (depth == 0 || Chance(4)) return Leaf(text);
    if (Chance(2)) return Unary(depth, text);
    return Binary(depth, text);
  }

  double Interesting() { return kInteresting[rng_() % std::size(kInteresting)]; }
  // One value in three comes from the table of edges; the others are below 2^58 in magnitude, with
  // scales chosen from 2^-20 to 2^59 before the factor of at most one half.
  double Any() { return Chance(3) ? Interesting() : std::ldexp(Uniform() - 0.5, static_cast<int>(rng_() % 80) - 20); }

 private:
  // Each call takes a draw from the shared generator, so adding or moving one changes every tree
  // that follows.
  bool Chance(int one_in) { return rng_() % one_in == 0; }
  // Keeps the top 53 bits, as many as a double holds, so the result lies in [0, 1) without
  // rounding.
  double Uniform() { return (rng_() >> 11) * 0x1p-53; }

  TNode* Leaf(std::string* text) {
    // Draws 3 to 7 fall to the default: five leaves in eight are constants.
    switch (rng_() % 8) {
      case 0: *text = "X"; return new TVarNode(x_);
      case 1: *text = "Y"; return new TVarNode(y_);
      case 2: {
        // Id 0 evaluates to zero, so a noted leaf can also be a divisor that fails.
        int id = static_cast<int>(rng_() % 5);
        *text = "noted" + std::to_string(id);
        return new TNotedLeaf(id, noted_);
      }
      default: return Constant(Any(), text);
    }
  }

  TNode* Constant(double value, std::string* text) {
    // The message shows the rounded value the node holds rather than the draw. It has six
    // decimals, so 1e-20 prints as 0.000000.
    Real48 r = R(value);
    *text = std::to_string(r.ToDouble());
    return new TConstNode(r);
  }

  TNode* Unary(int depth, std::string* text) {
    static const std::pair<arith::TUnaryFunc, const char*> kUnary[] = {
        {arith::OpNeg, "-"},         {arith::FnFrac, "FRAC"},     {arith::FnEnt, "ENT"},       {arith::FnAbs, "ABS"},
        {arith::FnHasard, "HASARD"}, {arith::FnArrondi, "ARRONDI"}, {arith::FnRac, "RAC"},     {arith::FnCar, "CAR"},
        {arith::FnSin, "SIN"},       {arith::FnCos, "COS"},       {arith::FnTan, "TAN"},       {arith::FnArcSin, "ARCSIN"},
        {arith::FnArcCos, "ARCCOS"}, {arith::FnArcTan, "ARCTAN"}, {arith::FnArgSh, "ARGSH"},   {arith::FnArgCh, "ARGCH"},
        {arith::FnArgTh, "ARGTH"},   {arith::FnExp, "EXP"},       {arith::FnLn, "LN"},         {arith::FnLog, "LOG"},
        {arith::FnSh, "SH"},         {arith::FnCh, "CH"},         {arith::FnTh, "TH"},
    };
    auto [func, name] = kUnary[rng_() % std::size(kUnary)];
    std::string operand;
    auto* node = new TFuncNode(func);
    // Child 1 is the sole operand here; a TOpNode takes its left operand as child 1 and its right
    // one as child 2.
    node->SetChild(Make(depth - 1, &operand), 1);
    *text = std::string(name) + "(" + operand + ")";
    return node;
  }

  TNode* Binary(int depth, std::string* text) {
    static const std::pair<arith::TBinaryFunc, const char*> kBinary[] = {
        {arith::OpAdd, "+"}, {arith::OpSub, "-"}, {arith::OpMul, "*"}, {arith::OpDiv, "/"}, {arith::OpPower, "^"}};
    auto [func, name] = kBinary[rng_() % std::size(kBinary)];
    std::string left, right;
    auto* node = new TOpNode(func);
    node->SetChild(Make(depth - 1, &left), 1);
    // Powers mostly get a constant exponent, whole or not, below 100 or not.
    bool constant_exponent = func == arith::OpPower && !Chance(4);
    // Three powers in four take a constant here; the rest get a whole subtree as exponent.
    node->SetChild(constant_exponent ? Constant(Exponent(), &right) : Make(depth - 1, &right), 2);
    *text = "(" + left + name + right + ")";
    return node;
  }

  // The values 99 and 100, with both signs, lie on either side of the limit where OpPower stops
  // multiplying and goes through the logarithm.
  double Exponent() {
    static const double kExponents[] = {0, 1, 2, 3, -1, -2, 5, 10, 38, 39, 99, -99, 100, -100, 0.5, -0.5, 1.5, 1e10};
    return kExponents[rng_() % std::size(kExponents)];
  }

  std::mt19937_64 rng_;
  const Real48* x_;
  const Real48* y_;
  std::vector<int>* noted_;
};

TEST_F(PlanTest, RandomTreesGiveWhatTheirWalkGives) {
  Real48 x, y;
  TTreeMaker maker(7, &x, &y, &noted_);
  int evaluations = 0, failures = 0;
  for (int i = 0; i < 30000; ++i) {
    std::string text;
    PNode root(maker.Make(1 + i % 8, &text));
    // One plan serves all twelve runs, so anything it wrongly kept from one run to the next would
    // show as a difference.
    TPlan plan(*root);
    for (int j = 0; j < 12; ++j) {
      x = R(maker.Any());
      y = R(maker.Any());
      // Odd runs use degrees, and run 7 of the twelve starts with an overflow already pending. The
      // random state differs from run to run so that draws are compared from many starting points.
      TStart start{j % 8 == 7 ? arith::rcOverflow : arith::rcNone, static_cast<int16_t>(j % 2),
                   static_cast<uint32_t>(i * 7919 + j)};
      ASSERT_TRUE(SameAsWalk(*root, plan, start)) << text << " at X=" << x.ToDouble() << " Y=" << y.ToDouble();
      ++evaluations;
      // Runs that began with a pending code are left out, because the code they end with says
      // nothing about the evaluation itself.
      failures += CalcError != arith::rcNone && start.pending_code == arith::rcNone;
    }
  }
  // Both outcomes must be well represented for the comparison to mean anything.
  EXPECT_GT(failures, evaluations / 20);
  // With 30000 trees of twelve runs each, the failures must lie between 18000 and 180000 out of
  // 360000.
  EXPECT_LT(failures, evaluations / 2);
}

// Formula texts as typed, through the parser: implicit products, postfix
// squares, prefix minus, PI and every built-in.
class TTextMaker {
 public:
  explicit TTextMaker(uint64_t seed) : rng_(seed) {}

  // Parts joined by an operator get no parentheses of their own, so the parser's precedence
  // decides the shape of the tree. Two draws in six go to the binary form.
  std::string Make(int depth) {
    if (depth == 0 || rng_() % 4 == 0) return Operand();
    switch (rng_() % 6) {
      case 0: return Function() + "(" + Make(depth - 1) + ")";
      case 1: return "-" + Make(depth - 1);
      case 2: return Make(depth - 1) + "\xB2";
      case 3: return "(" + Make(depth - 1) + ")" + Operand();  // implicit product
      default: return Make(depth - 1) + Operator() + Make(depth - 1);
    }
  }

 private:
  std::string Operand() {
    static const char* kOperands[] = {"X", "x", "PI", "0", "1", "2", "3", "0.5", "100", "99", "1E10", "2.5E-3", "88.5", "1E38"};
    return kOperands[rng_() % std::size(kOperands)];
  }
  std::string Function() {
    static const char* kFunctions[] = {"FRAC", "ENT",    "ABS",    "HASARD", "ARRONDI", "RAC",   "CAR",   "SIN",
                                       "COS",  "TAN",    "ARCSIN", "ARCCOS", "ARCTAN",  "ARGSH", "ARGCH", "ARGTH",
                                       "EXP",  "LN",     "LOG",    "SH",     "CH",      "TH",    "sin",   "rac"};
    return kFunctions[rng_() % std::size(kFunctions)];
  }
  std::string Operator() {
    // The blank puts two operands side by side with no operator between them.
    static const char* kOperators[] = {"+", "-", "*", "/", "^", " "};
    return kOperators[rng_() % std::size(kOperators)];
  }

  std::mt19937_64 rng_;
};

TEST_F(PlanTest, CompiledTextsGiveWhatTheirTreeGives) {
  std::unique_ptr<TSymbolTable> table = NewStandardTable();
  table->DefineVariable("X", Real48());
  // Points into the table's own entry: writing through it changes X for the parsed trees without
  // another definition.
  Real48* x = &table->Lookup("X")->Payload.Value;
  TTextMaker texts(11);
  // Serves just as a source of values through Any; it builds no tree here.
  TTreeMaker values(13, x, x, &noted_);
  int compiled = 0;
  for (int i = 0; i < 40000; ++i) {
    std::string text = texts.Make(1 + i % 7);
    PNode root(ParseFormula(text, table.get()));
    // A rejected text leaves its code behind, which must not reach the texts that follow.
    CompileError = 0;
    if (!root) continue;
    ++compiled;
    TPlan plan(*root);
    for (int j = 0; j < 8; ++j) {
      *x = R(values.Any());
      TStart start{arith::rcNone, static_cast<int16_t>(j % 2), static_cast<uint32_t>(i + j)};
      ASSERT_TRUE(SameAsWalk(*root, plan, start)) << text << " at X=" << x->ToDouble();
    }
  }
  // More than half of the 40000 texts must parse, or skipping the rejected ones would leave little
  // tested.
  EXPECT_GT(compiled, 20000);
}

// The plan's own answers, against what the language says they are.
TEST_F(PlanTest, ValuesCodesAndTheFailingRootsValue) {
  // Declared before the table because the nodes in it store its address.
  Real48 x;
  struct TCase {
    const char* text;
    double x;
    TNode* tree;
    int16_t code;
    // Checked along with the code, since a failing call at the root still returns something:
    // (-2)^100 records rcInvalidOp and gives 1.
    double value;
  } cases[] = {
      {"X^3", 2, Op(arith::OpPower, new TVarNode(&x), C(3)), arith::rcNone, 8},
      {"X^-2", 2, Op(arith::OpPower, new TVarNode(&x), C(-2)), arith::rcNone, 0.25},
      {"X^0", 0, Op(arith::OpPower, new TVarNode(&x), C(0)), arith::rcNone, 1},
      {"X^-1", 0, Op(arith::OpPower, new TVarNode(&x), C(-1)), arith::rcZeroDivide, 0},
      {"X^3", -2, Op(arith::OpPower, new TVarNode(&x), C(3)), arith::rcNone, -8},
      {"X^39", 10, Op(arith::OpPower, new TVarNode(&x), C(39)), arith::rcOverflow, 0},
      {"X^-2", 1e-20, Op(arith::OpPower, new TVarNode(&x), C(-2)), arith::rcZeroDivide, 0},
      {"X^100", -2, Op(arith::OpPower, new TVarNode(&x), C(100)), arith::rcInvalidOp, 1},
      {"1/X+SIN(X)", 0, Op(arith::OpAdd, Op(arith::OpDiv, C(1), new TVarNode(&x)), Fn(arith::FnSin, new TVarNode(&x))),
       arith::rcZeroDivide, 0},
      // The root's own failing call keeps its value; a parent gives 0.
      {"ARCCOS(X)", -2, Fn(arith::FnArcCos, new TVarNode(&x)), arith::rcInvalidOp, 3.1415926535883045},
      {"ARCCOS(X)+1", -2, Op(arith::OpAdd, Fn(arith::FnArcCos, new TVarNode(&x)), C(1)), arith::rcInvalidOp, 0},
      {"EXP(X)*EXP(X)", 89, Op(arith::OpMul, Fn(arith::FnExp, new TVarNode(&x)), Fn(arith::FnExp, new TVarNode(&x))),
       arith::rcOverflow, 0},
      {"X", 5, new TVarNode(&x), arith::rcNone, 5},
  };
  for (const TCase& c : cases) {
    // Takes ownership of the case's tree, which is freed at the end of the iteration.
    PNode root(c.tree);
    // The plan is built before x gets the case's value, so one that read variables while being
    // built would fail here.
    TPlan plan(*root);
    x = R(c.x);
    CalcError = arith::rcNone;
    EXPECT_EQ(plan.Run().ToDouble(), R(c.value).ToDouble()) << c.text << " at " << c.x;
    EXPECT_EQ(CalcError, c.code) << c.text << " at " << c.x;
  }
}

// A global, because the function's signature has no room for a pointer to a counter.
int sin_calls = 0;
Real48 CountedSin(Real48 x) {
  ++sin_calls;
  return arith::FnSin(x);
}

TEST_F(PlanTest, NothingRunsAfterAFailure) {
  Real48 x = R(0);
  // 1/X+SIN(X)*HASARD(1): neither the sine nor the draw happens.
  PNode root(Op(arith::OpAdd, Op(arith::OpDiv, C(1), new TVarNode(&x)),
                Op(arith::OpMul, Fn(CountedSin, new TVarNode(&x)), Fn(arith::FnHasard, C(1)))));
  TPlan plan(*root);
  // Reset after the plan is built, so that just the calls made by Run are counted.
  sin_calls = 0;
  EXPECT_EQ(plan.Run().ToDouble(), 0);
  EXPECT_EQ(CalcError, arith::rcZeroDivide);
  EXPECT_EQ(sin_calls, 0);
  // A single draw from state 0 would have left 1 here.
  EXPECT_EQ(arith::RandomState, 0u);
  // At another x the same plan runs everything.
  CalcError = arith::rcNone;
  x = R(2);
  // 0.5 is 1/2, and the last factor is the first draw from random state 0. The expected value
  // calls FnSin directly, so it does not add to the counter checked next.
  EXPECT_EQ(plan.Run(), arith::OpAdd(R(0.5), arith::OpMul(arith::FnSin(R(2)), R(0.5000000002328306))));
  EXPECT_EQ(sin_calls, 1);
}

TEST_F(PlanTest, UnknownNodesAreEvaluatedInTheirPlace) {
  // noted1 - (noted2 + ABS(noted3)) / noted4
  PNode root(Op(arith::OpSub, new TNotedLeaf(1, &noted_),
                Op(arith::OpDiv, Op(arith::OpAdd, new TNotedLeaf(2, &noted_), Fn(arith::FnAbs, new TNotedLeaf(3, &noted_))),
                   new TNotedLeaf(4, &noted_))));
  TPlan plan(*root);
  // (2 + 3) / 4 is 1.25, and 1 - 1.25 gives -0.25.
  EXPECT_EQ(plan.Run().ToDouble(), 1 - 5.0 / 4);
  EXPECT_EQ(noted_, (std::vector<int>{1, 2, 3, 4}));
}

// A code left pending before the run: the walk reads its first leaves and
// calls nothing, and so does the plan.
TEST_F(PlanTest, APendingCodeCallsNothing) {
  struct TCase {
    const char* text;
    TNode* tree;
    // A leaf to the left of the first call is still read, hence {1} for noted1+HASARD(1); once a
    // call is refused, the leaves after it are not reached.
    std::vector<int> noted;
    double value;
  } cases[] = {
      {"HASARD(1)+noted1", Op(arith::OpAdd, Fn(arith::FnHasard, C(1)), new TNotedLeaf(1, &noted_)), {}, 0},
      {"noted1+HASARD(1)", Op(arith::OpAdd, new TNotedLeaf(1, &noted_), Fn(arith::FnHasard, C(1))), {1}, 0},
      {"2.5", C(2.5), {}, 2.5},
  };
  for (const TCase& c : cases) {
    PNode root(c.tree);
    TPlan plan(*root);
    // The trees of all cases write to the same list, so it must be emptied between them.
    noted_.clear();
    CalcError = arith::rcInvalidOp;
    EXPECT_EQ(plan.Run().ToDouble(), c.value) << c.text;
    EXPECT_EQ(noted_, c.noted) << c.text;
    EXPECT_EQ(arith::RandomState, 0u) << c.text;
    EXPECT_EQ(CalcError, arith::rcInvalidOp) << c.text;
  }
}

TEST_F(PlanTest, VariablesAreReadAtEachRun) {
  Real48 x = R(1);
  // X*X+X with both operands of the product in the cell.
  PNode root(Op(arith::OpAdd, Op(arith::OpMul, new TVarNode(&x), new TVarNode(&x)), new TVarNode(&x)));
  TPlan plan(*root);
  EXPECT_EQ(plan.Run().ToDouble(), 2);
  // At 1 the sum was 1*1+1 = 2; the same plan must now give 3*3+3 = 12.
  x = R(3);
  EXPECT_EQ(plan.Run().ToDouble(), 12);
}

}  // namespace
}  // namespace zorvel
