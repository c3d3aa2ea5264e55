/*
 * Checks the parser by compiling texts against a symbol table and looking at what comes out: the
 * shape of the tree, its value, or the error code. A failed parse returns no tree and leaves its
 * code in the global CompileError, which makes the next parse fail too, so the helpers clear it
 * after each text. Trees read variables through the table at evaluation but fix functions and
 * constants when compiled. The last tests parse very deep nesting on a thread with a small stack,
 * where a nesting limit has to stop the recursion in time.
 */
#include "parser.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "arith/calc_error.h"
#include "arith/decimal.h"

namespace zorvel {
namespace {

using PNode = std::unique_ptr<TNode>;

// The numbers given to R here are whole or 0.5, which a Real48 holds exactly, so no rounding
// enters the expected values.
Real48 R(double v) { return Real48::FromExact(v); }

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Finds the name of an arithmetic function by comparing it with each entry; N is deduced from the
// array. A function that is not listed, such as that of ABS, gives "?", so a wrong node shows up
// in the compared text.
template <class TFunc, size_t N>
const char* NameIn(TFunc f, const std::pair<TFunc, const char*> (&names)[N]) {
  for (auto [func, name] : names) {
    if (func == f) return name;
  }
  return "?";
}

const char* NameOf(arith::TUnaryFunc f) {
  static const std::pair<arith::TUnaryFunc, const char*> kNames[] = {
      {arith::OpNeg, "neg"}, {arith::FnCar, "CAR"}, {arith::FnSin, "SIN"}, {arith::FnCos, "COS"}, {arith::FnExp, "EXP"}};
  return NameIn(f, kNames);
}

const char* NameOf(arith::TBinaryFunc f) {
  static const std::pair<arith::TBinaryFunc, const char*> kNames[] = {
      {arith::OpAdd, "+"}, {arith::OpSub, "-"}, {arith::OpMul, "*"}, {arith::OpDiv, "/"}, {arith::OpPower, "^"}};
  return NameIn(f, kNames);
}

// Each test gets a new fixture and so a new table, and redefining SIN or PI in one test cannot
// reach another.
class ParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CompileError = 0;
    arith::CalcError = 0;
    arith::DegreeMode = 0;
    // 0.5 is exact in binary, so products such as 4X can be compared with ==.
    table_->DefineVariable("X", R(0.5));
  }
  void TearDown() override {
    CompileError = 0;
    arith::CalcError = 0;
  }

  // The caller owns the tree. Its variable nodes point into table_, so the table has to outlive
  // it, which holds for trees local to a test.
  PNode Compile(std::string_view text) { return PNode(ParseFormula(text, table_.get())); }

  // The compile error code of a text that must not compile; resets it.
  int ErrorOf(std::string_view text) {
    PNode tree = Compile(text);
    EXPECT_EQ(tree, nullptr) << text;
    int code = CompileError;
    // Without this reset, the next text would fail with the same code.
    CompileError = 0;
    return code;
  }

  double ValueOf(std::string_view text) {
    PNode tree = Compile(text);
    EXPECT_EQ(CompileError, 0) << text;
    CompileError = 0;
    // NAN equals nothing, itself included, so a text without a tree fails any EXPECT_EQ on its
    // value.
    if (tree == nullptr) return NAN;
    Real48 v = tree->Eval();
    EXPECT_EQ(arith::CalcError, 0) << text;
    return v.ToDouble();
  }

  // Prefix form of a tree: "(+ 1 (* 2 X))".
  std::string Shape(const TNode* node) const {
    std::ostringstream out;
    if (auto* c = dynamic_cast<const TConstNode*>(node)) {
      out.precision(17);
      out << c->Value.ToDouble();
    } else if (auto* v = dynamic_cast<const TVarNode*>(node)) {
      // A variable node knows only the address of its value, so it is recognised by comparing that
      // address with the one in the entry of X.
      TSymbol* x = table_->Lookup("X");
      out << (x != nullptr && v->Ref == &x->Payload.Value ? "X" : "var");
    } else if (auto* f = dynamic_cast<const TFuncNode*>(node)) {
      out << "(" << NameOf(f->Func) << " " << Shape(f->Child(1)) << ")";
    } else if (auto* o = dynamic_cast<const TOpNode*>(node)) {
      out << "(" << NameOf(o->Func) << " " << Shape(o->Child(1)) << " " << Shape(o->Child(2)) << ")";
    }
    return out.str();
  }

  std::string ShapeOf(std::string_view text) {
    PNode tree = Compile(text);
    EXPECT_EQ(CompileError, 0) << text;
    CompileError = 0;
    return tree ? Shape(tree.get()) : "none";
  }

  std::unique_ptr<TSymbolTable> table_ = NewStandardTable();
};

// A missing operator is a product, and powers group from the left. A minus sign takes the whole
// power after it but not a product: -X^2 negates the square, while -2*3 multiplies -2 by 3. A ")"
// without its "(" ends the text quietly.
TEST_F(ParserTest, BuildsTreesLeftOperandFirstWithoutFolding) {
  struct Case { const char* text; const char* shape; } cases[] = {
      {"2+3", "(+ 2 3)"},
      {"1+2*3", "(+ 1 (* 2 3))"},
      {"10-2-3", "(- (- 10 2) 3)"},
      {"8/2/2", "(/ (/ 8 2) 2)"},
      {"2^3^2", "(^ (^ 2 3) 2)"},
      {"-X^2", "(neg (^ X 2))"},
      {"-X\xB2", "(neg (CAR X))"},
      {"-2*3", "(* (neg 2) 3)"},
      {"2^-3", "(^ 2 (neg 3))"},
      {"--3", "(neg (neg 3))"},
      {"2X", "(* 2 X)"},
      {"2 X", "(* 2 X)"},
      {"2*X", "(* 2 X)"},
      {"x", "X"},
      {"2(X+1)", "(* 2 (+ X 1))"},
      {"X(X+1)", "(* X (+ X 1))"},
      {"(X+1)(X-1)", "(* (+ X 1) (- X 1))"},
      {"2SIN(X)", "(* 2 (SIN X))"},
      {"SIN(X)COS(X)", "(* (SIN X) (COS X))"},
      {"sin ( x ) ", "(SIN X)"},
      {"2 EXP(1)", "(* 2 (EXP 1))"},
      {"X\xB2", "(CAR X)"},
      {"X \xB2", "(CAR X)"},
      {"2X\xB2", "(* 2 (CAR X))"},
      {"-X\xB2\xB2", "(CAR (neg (CAR X)))"},  // the square after a negation's operand
      {"  1 +  2 ", "(+ 1 2)"},
      {"2+3)junk", "(+ 2 3)"},
      {"(1))+5", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShapeOf(c.text), c.shape) << c.text;
}

TEST_F(ParserTest, EvaluatesWithPrecedenceAndAssociativity) {
  struct Case { const char* text; double value; } cases[] = {
      {"1+2*3", 7},    {"(1+2)*3", 9}, {"2^3^2", 64},  {"-2^2", -4},    {"2^-1", 0.5},
      {"10-2-3", 5},   {"8/2/2", 2},   {"2+3)X", 5},   {"1.5E3", 1500}, {"1.E2", 100},
      {"1e-60", 0},    {"1E-63", 0},   {"4X", 2},      {"X\xB2", 0.25}, {"2\xE9" "1", 20},  // é folds to E
  };
  for (const Case& c : cases) EXPECT_EQ(ValueOf(c.text), c.value) << c.text;
  // The space keeps E from being read as an exponent. The expected value goes through the same
  // rounded operations as the tree, so the two agree to the last bit.
  EXPECT_EQ(ValueOf("2 EXP(1)"), arith::OpMul(R(2), arith::FnExp(R(1))).ToDouble());
  EXPECT_EQ(ValueOf("SIN(X)COS(X)"), arith::OpMul(arith::FnSin(R(0.5)), arith::FnCos(R(0.5))).ToDouble());
  EXPECT_NEAR(ValueOf("1E38"), 1e38, 1e27);
  // Longer than any fixed buffer would hold, and still converted exactly.
  Real48 e30;
  ASSERT_EQ(arith::DecimalToReal48("1E30", &e30), arith::Narrowing::kOk);
  // 1 followed by 90 zeros is 10^90, and E-60 brings it to 10^30. The digits alone would overflow,
  // so the exponent has to be applied before the range is checked.
  EXPECT_EQ(ValueOf("1" + Repeat("0", 90) + "E-60"), e30.ToDouble());
}

TEST_F(ParserTest, PiIsTheStoredConstant) {
  // PI compiles to a constant node, not a variable, and is compared as raw bytes.
  PNode tree = Compile("PI");
  auto* pi = dynamic_cast<const TConstNode*>(tree.get());
  ASSERT_NE(pi, nullptr);
  uint8_t bytes[6];
  pi->Value.ToBytes(bytes);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t>{0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}));
}

// The parser keeps the first code it meets, but a missing ")" replaces the code from inside the
// parentheses. "(1+" therefore reports the parenthesis, while "(1+)" reports the unknown word. An
// exponent may run from -63 to 63, so "1E63" passes that limit and fails only because the value is
// too large, and "1E64" fails on the exponent itself.
TEST_F(ParserTest, ReportsTheFirstErrorExceptAMissingParenthesis) {
  struct Case { std::string text; int code; } cases[] = {
      {"", ceNothingToDo},
      {"   ", ceExpressionExpected},
      {"2+", ceExpressionExpected},
      {"-", ceExpressionExpected},
      {"SIN(", ceExpressionExpected},
      {"SIN(1+", ceExpressionExpected},  // a function's argument keeps its own code
      {std::string("1+\0" "2", 4), ceExpressionExpected},  // a NUL ends the text
      {"(2+3", ceParenthesis},
      {"(1+", ceParenthesis},  // the missing ')' wins over the missing operand
      {"(1+$)", ceParenthesis},
      {"SIN X", ceParenthesis},
      {"SIN(X", ceParenthesis},
      {"(1+)", ceUnknownWord},  // ')' is there: the inner code stands
      {"SINUS(X)", ceUnknownWord},
      {"Y", ceUnknownWord},
      {"\xC9t\xE9", ceUnknownWord},  // capital É is not folded
      {"X\xB2\xB2", ceUnknownWord},
      {"3,5", ceUnknownWord},
      {".5", ceUnknownWord},
      {"+1", ceUnknownWord},
      {"2*+3", ceUnknownWord},
      {"2.5.1", ceUnknownWord},
      {"X$", ceUnknownWord},
      {"1\t+2", ceUnknownWord},  // only the space is a blank
      {"1E64", ceBadNumber},
      {"1E-64", ceBadNumber},
      {"1E+99999999999", ceBadNumber},
      {"2E38", ceBadNumber},
      {"1E63", ceBadNumber},
      {"1E", ceBadNumber},
      {"2E+", ceBadNumber},
      {"2EXP(1)", ceBadNumber},
      {Repeat("9", 200), ceBadNumber},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.code) << c.text;
}

TEST_F(ParserTest, APendingCodeFailsTheNextParse) {
  CompileError = ceExpressionExpected;
  // The text is fine; the code set beforehand makes the parse fail. ErrorOf then clears it, and
  // the same text compiles.
  EXPECT_EQ(ErrorOf("1"), ceExpressionExpected);
  EXPECT_NE(Compile("1"), nullptr);
}

TEST_F(ParserTest, ErrorTextsAreExactAndResetTheCode) {
  // The index is the code. Code 0 and codes from 10 up have no text, and reading resets them just
  // the same. The literal with \xE9 is split because the c after it would be taken as another hex
  // digit.
  const char* texts[] = {
      "",
      "Erreur de syntaxe.",
      "Symbole inconnu.",
      "Identificateur d\xE9j\xE0 utilis\xE9.",
      "Expression attendue.",
      "M\xE9moire insuffisante.",
      "Erreur de parenth\xE8ses.",
      "Mot inconnu.",
      ("Nombre mal \xE9" "crit."),
      "Pas de calcul \xE0 faire.",
      "",
      "",
  };
  for (int code = 0; code <= 11; ++code) {
    CompileError = static_cast<uint8_t>(code);
    EXPECT_EQ(CompileErrorText(), texts[code]) << code;
    EXPECT_EQ(CompileError, 0);
  }
  CompileError = 255;
  EXPECT_EQ(CompileErrorText(), "");
}

// Both the definition and the use are cut to 20 characters, so any ending after the T still finds
// the variable, while the first 19 letters alone do not.
TEST_F(ParserTest, NamesAreFoldedAndKeepTwentyCharacters) {
  const std::string name25 = "abcdefghijklmnopqrstuvwxy";
  table_->DefineVariable(name25, R(7));
  table_->DefineVariable("\xE9t\xE9", R(3));  // été, stored as ETE
  struct Case { std::string text; double value; } cases[] = {
      {name25, 7},
      {"ABCDEFGHIJKLMNOPQRST", 7},
      {"ABCDEFGHIJKLMNOPQRST0123456789", 7},
      {"ETE", 3},
      {"\xE9t\xE9", 3},
      {"\xC8T\xCB", NAN},  // capitals È Ë stay unknown
  };
  for (const Case& c : cases) {
    // NAN marks a text that must not compile; it needs isnan, since a comparison with NAN is never
    // true.
    if (std::isnan(c.value)) {
      EXPECT_EQ(ErrorOf(c.text), ceUnknownWord) << c.text;
    } else {
      EXPECT_EQ(ValueOf(c.text), c.value) << c.text;
    }
  }
  EXPECT_EQ(ErrorOf("ABCDEFGHIJKLMNOPQRS"), ceUnknownWord);
  EXPECT_EQ(ErrorOf(Repeat("A", 200)), ceUnknownWord);
}

TEST_F(ParserTest, VariablesAreReadAtEachEvaluation) {
  PNode tree = Compile("X*2");
  ASSERT_NE(tree, nullptr);
  table_->DefineVariable("X", R(3));
  EXPECT_EQ(tree->Eval(), R(6));
  table_->DefineVariable("x", R(-4));
  EXPECT_EQ(tree->Eval(), R(-8));
}

// Once SIN is a variable, "SIN(3)" reads as a product, 2 times 3. Trees built earlier keep the
// sine function and the constant PI, because they took these from the table when compiled.
TEST_F(ParserTest, RedefinedNamesChangeOnlyLaterCompiles) {
  PNode sine_before = Compile("SIN(3)");
  PNode pi_before = Compile("PI");
  table_->DefineVariable("SIN", R(2));
  table_->DefineVariable("PI", R(3));
  PNode sine_after = Compile("SIN(3)");
  PNode pi_after = Compile("PI");
  ASSERT_TRUE(sine_before && pi_before && sine_after && pi_after);
  EXPECT_EQ(sine_before->Eval(), arith::FnSin(R(3)));
  EXPECT_EQ(sine_after->Eval(), R(6));
  EXPECT_EQ(pi_before->Eval(), arith::PiValue());
  EXPECT_EQ(pi_after->Eval(), R(3));
  // pi_after was compiled when PI was already a variable, so it follows this change, and pi_before
  // does not.
  table_->DefineVariable("PI", R(5));
  EXPECT_EQ(pi_after->Eval(), R(5));
  EXPECT_EQ(pi_before->Eval(), arith::PiValue());
}

// Names are matched whole: X1 is neither X times 1 nor the start of X10, and X itself is defined
// beside them.
TEST_F(ParserTest, HundredVariablesAreAllFound) {
  for (int i = 0; i < 100; ++i) table_->DefineVariable("X" + std::to_string(i), R(i));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ValueOf("X" + std::to_string(i)), i);
}

// Numbers and operators need no table; only a name does, and without one it is reported like any
// unknown word.
TEST_F(ParserTest, WithoutATableEveryNameIsUnknown) {
  PNode sum(ParseFormula("1+2", nullptr));
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->Eval(), R(3));
  for (const char* text : {"X", "PI", "SIN(1)"}) {
    EXPECT_EQ(ParseFormula(text, nullptr), nullptr);
    EXPECT_EQ(CompileError, ceUnknownWord) << text;
    CompileError = 0;
  }
}

// Runs body on a thread with a small stack: a sixteenth of the usual 8 MB,
// and three times what the deepest nesting takes in the tests' unoptimised
// AddressSanitizer build.
void OnSmallStack(const std::function<void()>& body) {
  constexpr size_t kStackSize = 512 * 1024;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // A failed ASSERT returns from this helper only, not from the test that called it.
  ASSERT_EQ(pthread_attr_setstacksize(&attr, kStackSize), 0);
  pthread_t thread;
  // pthread_create wants a plain function pointer, so the lambda captures nothing and receives
  // body through its argument.
  auto run = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body)), 0);
  // body refers to variables of the caller, so the thread has to end before this function returns.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// Works from the innermost exponent outwards: 1, then 2^-1 = 0.5, then 2^-0.5, about 0.707. This
// is the order in which the tree of "2^-2^-1" evaluates, so the rounding is the same.
Real48 NestedPowers(int count) {
  Real48 v = R(1);
  for (int i = 0; i < count; ++i) v = arith::OpPower(R(2), arith::OpNeg(v));
  return v;
}

// 1/(1+1/(1+ ... 1/(1+1) ...)) with count fractions.
std::string ContinuedFraction(int count) { return Repeat("1/(1+", count) + "1" + Repeat(")", count); }

// Starts from the innermost 1 and repeats the tree's own operations: 1/(1+1) = 0.5, then
// 1/(1+0.5), about 0.667.
Real48 ContinuedFractionValue(int count) {
  Real48 v = R(1);
  for (int i = 0; i < count; ++i) v = arith::OpDiv(R(1), arith::OpAdd(R(1), v));
  return v;
}

TEST_F(ParserTest, DeepNestingCompilesOrIsRefusedOnASmallStack) {
  const int n = kMaxNesting;  // operands nested in n - 1 levels still compile
  // The expected results need an even kMaxNesting: n - 1 minus signs give -1 only when n - 1 is
  // odd, and n / 2 times "-(" reaches n levels, two for each pair, only when n is even. Refused
  // texts expect {}, the zero that value starts with.
  struct Case { std::string text; int code; Real48 value; } cases[] = {
      {Repeat("(", n - 1) + "1" + Repeat(")", n - 1), 0, R(1)},
      {Repeat("(", n) + "1" + Repeat(")", n), ceOutOfMemory, {}},
      {Repeat("-", n - 1) + "1", 0, R(-1)},
      {Repeat("-", n) + "1", ceOutOfMemory, {}},
      {Repeat("ABS(", n - 1) + "-2" + Repeat(")", n - 1), ceOutOfMemory, {}},  // '-' is one level more
      {Repeat("ABS(", n - 2) + "-2" + Repeat(")", n - 2), 0, R(2)},
      {Repeat("-(", n / 2) + "1" + Repeat(")", n / 2), ceOutOfMemory, {}},
      {Repeat("2^-", n - 2) + "1", 0, NestedPowers(n - 2)},
      // Every text of 255 characters, however deep, compiles or fails for
      // what it says, never for its depth.
      {Repeat("-", 254) + "1", 0, R(1)},
      {Repeat("(", 127) + "1" + Repeat(")", 127), 0, R(1)},
      {ContinuedFraction(42), 0, ContinuedFractionValue(42)},  // 253 characters
      {Repeat("ABS(", 50) + "X" + Repeat(")", 50), 0, R(0.5)},
      {Repeat("2^-", 84) + "1", 0, NestedPowers(84)},
      {Repeat("-", 255), ceExpressionExpected, {}},
      {Repeat("(", 255), ceParenthesis, {}},
      // Far longer texts than a formula holds.
      {Repeat("(", 100000), ceOutOfMemory, {}},  // the refusal stands over the missing ")"
      {Repeat("ABS(", 10000) + "1" + Repeat(")", 10000), ceOutOfMemory, {}},
  };
  for (const Case& c : cases) {
    // No expected code is -1, so a thread that never ran cannot pass for a success.
    int code = -1;
    Real48 value;
    // The tree is local to the lambda, so it is parsed, evaluated and destroyed on the small
    // stack, and each recursion is put to the test there.
    OnSmallStack([&] {
      PNode tree(ParseFormula(c.text, table_.get()));
      code = CompileError;
      if (tree) value = tree->Eval();
    });
    CompileError = 0;
    EXPECT_EQ(code, c.code) << c.text.substr(0, 20) << "... (" << c.text.size() << " characters)";
    EXPECT_EQ(value, c.value) << c.text.substr(0, 20);
  }
}

}  // namespace
}  // namespace zorvel
