/*
 * Checks a formula's life from slot handle to compiled tree, evaluation and error text, and the
 * one-shot Calc beside it. Compile and Evaluate turn numeric codes into a pending text that lasts
 * until it is taken or replaced, while Calc leaves its codes for CalcErrorMessage to read. Slots,
 * CompileError, CalcError, LastCalcError and the angle mode are global, so the order of calls
 * inside a test matters and the fixture resets the engine after each one.
 */
#include "formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arith/calc_error.h"
#include "arith/primitives.h"
#include "engine_state.h"
#include "parser.h"

namespace zorvel {
namespace {

// Rounding the expected value to Real48 lets the tests compare with exact equality; a value that
// does not narrow fails the test.
Real48 Near(arith::Extended x) {
  Real48 r;
  EXPECT_EQ(arith::Narrow(x, &r), arith::Narrowing::kOk);
  return r;
}

// Every test starts from the engine's state at load: all slots empty, no
// error codes, radians.
class FormulaTest : public ::testing::Test {
 protected:
  // GoogleTest also runs this after a failed ASSERT, so an aborted test does not pass its codes
  // on.
  void TearDown() override { test::ResetEngine(); }

  // A new formula with the variable X.
  TFormula& NewFormula(arith::Extended x = 0.0) {
    FormulaHandle handle = CreateFormula();
    EXPECT_NE(handle, 0);
    TFormula& formula = *FindFormula(handle);
    formula.DefineVariable("X", Near(x));
    return formula;
  }
};

TEST(ShortStringTest, KeepsAtMost255Characters) {
  EXPECT_EQ(TShortString().view(), "");
  EXPECT_EQ(TShortString("Mot inconnu.").view(), "Mot inconnu.");
  std::string long_text(300, 'a');
  // Index 254 is the 255th character, the last one kept; the 45 characters behind it must go.
  long_text[254] = 'z';
  EXPECT_EQ(TShortString(long_text).view(), long_text.substr(0, 255));
}

TEST_F(FormulaTest, HandlesGoToTheLowestFreeSlot) {
  for (int i = 1; i <= kFormulaSlots; ++i) ASSERT_EQ(CreateFormula(), i);
  EXPECT_EQ(CreateFormula(), 0);
  FormulaHandle seven = 7;
  DestroyFormula(&seven);
  EXPECT_EQ(FindFormula(7), nullptr);
  EXPECT_EQ(CreateFormula(), 7);
  FormulaHandle three = 3, fifty = 50;
  DestroyFormula(&fifty);
  DestroyFormula(&three);
  // Slot 50 was freed first, yet 3 comes back first: position decides, not the order of release.
  EXPECT_EQ(CreateFormula(), 3);
  EXPECT_EQ(CreateFormula(), 50);
  EXPECT_EQ(CreateFormula(), 0);
}

TEST_F(FormulaTest, BadHandlesFindNothingAndAreZeroedOnDestroy) {
  ASSERT_EQ(CreateFormula(), 1);
  for (FormulaHandle bad : {0, -3, 2, 51, 32767, -32768}) {
    EXPECT_EQ(FindFormula(bad), nullptr) << bad;
    FormulaHandle handle = bad;
    DestroyFormula(&handle);
    EXPECT_EQ(handle, 0);
  }
  // The bad handles destroyed above must leave the one live slot alone.
  ASSERT_NE(FindFormula(1), nullptr);
  FormulaHandle one = 1;
  DestroyFormula(&one);
  EXPECT_EQ(one, 0);
  EXPECT_EQ(FindFormula(1), nullptr);
}

TEST_F(FormulaTest, NewFormulaHasItsOwnStandardTableAndNothingToCompute) {
  TFormula& a = NewFormula();
  // Created directly, because NewFormula would define X here too.
  TFormula& b = *FindFormula(CreateFormula());
  ASSERT_NE(b.Symbols, nullptr);
  EXPECT_NE(b.Symbols->Lookup("PI"), nullptr);
  EXPECT_EQ(b.Symbols->Lookup("X"), nullptr);  // a's variable is a's alone
  EXPECT_NE(a.Symbols->Lookup("X"), nullptr);
  EXPECT_EQ(b.Tree, nullptr);
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(b.Evaluate(), Real48());
  EXPECT_EQ(b.TakeErrorText().view(), "Pas de calcul \xE0 faire.");
  EXPECT_EQ(b.TakeErrorText().view(), "");
}

TEST_F(FormulaTest, CompiledTreeSeesLaterDefinitions) {
  TFormula& formula = NewFormula(0);
  formula.Compile("X*2");
  ASSERT_TRUE(formula.IsValid());
  // The lower-case name reaches the same entry, and the tree compiled while X was 0 now gives 3*2
  // = 6.
  formula.DefineVariable("x", Near(3));
  EXPECT_EQ(formula.Evaluate(), Near(6));
  EXPECT_TRUE(formula.IsValid());
}

TEST_F(FormulaTest, FailedCompileDropsTheTreeAndConsumesTheCode) {
  TFormula& formula = NewFormula();
  formula.Compile("X+1");
  ASSERT_NE(formula.Tree, nullptr);
  formula.Compile("2+");
  EXPECT_EQ(formula.Tree, nullptr);
  EXPECT_EQ(formula.ErrorText.view(), "Expression attendue.");
  // Compile has turned the code into text and cleared it; a code left standing would fail the next
  // Compile.
  EXPECT_EQ(CompileError, 0);
  formula.Compile("");
  EXPECT_EQ(formula.ErrorText.view(), "Pas de calcul \xE0 faire.");  // the newer text replaces
}

TEST_F(FormulaTest, TextOfAFailedCompileOutlivesASuccessfulOne) {
  TFormula& formula = NewFormula();
  formula.Compile("(1");
  formula.Compile("1");
  ASSERT_NE(formula.Tree, nullptr);
  // IsValid needs an empty error text as well as a tree, so the old text still counts against the
  // good one.
  EXPECT_FALSE(formula.IsValid());
  EXPECT_EQ(formula.Evaluate(), Near(1));
  EXPECT_EQ(formula.TakeErrorText().view(), "Erreur de parenth\xE8ses.");
  EXPECT_TRUE(formula.IsValid());
}

TEST_F(FormulaTest, RunTimeErrorStaysPendingUntilTaken) {
  TFormula& formula = NewFormula(0);
  formula.Compile("1/X");
  EXPECT_EQ(formula.Evaluate(), Real48());
  EXPECT_EQ(arith::LastCalcError, arith::rcZeroDivide);
  // The evaluation hands its code over to LastCalcError and leaves CalcError clear for the next
  // one.
  EXPECT_EQ(arith::CalcError, arith::rcNone);
  formula.DefineVariable("X", Near(1));
  EXPECT_EQ(formula.Evaluate(), Near(1));
  EXPECT_EQ(arith::LastCalcError, arith::rcNone);
  EXPECT_FALSE(formula.IsValid());
  EXPECT_EQ(formula.TakeErrorText().view(), "Division par z\xE9ro.");
  EXPECT_TRUE(formula.IsValid());
}

TEST_F(FormulaTest, LatestRunTimeErrorReplacesThePendingText) {
  TFormula& formula = NewFormula(1);
  // At X=1 the division fails first; at X=-1 it gives -0.5 and LN(-1) fails instead.
  formula.Compile("1/(X-1)+LN(X)");
  formula.Evaluate();
  EXPECT_EQ(formula.ErrorText.view(), "Division par z\xE9ro.");
  formula.DefineVariable("X", Near(-1));
  formula.Evaluate();
  EXPECT_EQ(formula.ErrorText.view(), "Op\xE9ration non valide.");
}

TEST_F(FormulaTest, CalcKnowsPiButNoVariable) {
  bool failed = true;
  Real48 twice_pi = Calc("2*PI", &failed);
  EXPECT_FALSE(failed);
  // Doubling changes just the binary exponent, so the product fits a Real48 without rounding.
  EXPECT_EQ(twice_pi, Real48::FromExact(2 * arith::PiValue().ToDouble()));
  EXPECT_EQ(CalcErrorMessage(), "R.A.S");

  EXPECT_EQ(Calc("X", &failed), Real48());
  EXPECT_TRUE(failed);
  EXPECT_EQ(CompileError, ceUnknownWord);
  EXPECT_EQ(CalcErrorMessage(), "Mot inconnu.");
  EXPECT_EQ(CompileError, 0);
}

TEST_F(FormulaTest, CalcCompileErrorIsReadOnceThenTheLastEvaluationSpeaks) {
  bool failed = false;
  Calc("1/0", &failed);
  ASSERT_TRUE(failed);
  // This text never reaches evaluation, so the division's code stays in LastCalcError behind the
  // new compile code.
  EXPECT_EQ(Calc("2+", &failed), Real48());
  EXPECT_TRUE(failed);
  EXPECT_EQ(CalcErrorMessage(), "Expression attendue.");
  EXPECT_EQ(CalcErrorMessage(), "Division par z\xE9ro.");
  EXPECT_EQ(CalcErrorMessage(), "Division par z\xE9ro.");  // LastCalcError stays
}

TEST_F(FormulaTest, CalcStartsWithoutTheCodeOfAnEarlierCalc) {
  bool failed = false;
  Calc("2+", &failed);
  EXPECT_EQ(Calc("1+1", &failed), Near(2));
  EXPECT_FALSE(failed);
}

TEST_F(FormulaTest, CodeLeftByCalcFailsTheNextCompile) {
  TFormula& formula = NewFormula();
  bool failed = false;
  Calc("2+", &failed);
  // Unlike Calc, Compile does not clear an earlier code first: it takes it as its own failure,
  // then consumes it.
  formula.Compile("1");
  EXPECT_EQ(formula.Tree, nullptr);
  EXPECT_EQ(formula.TakeErrorText().view(), "Expression attendue.");
  EXPECT_EQ(CompileError, 0);
  formula.Compile("1");
  EXPECT_TRUE(formula.IsValid());
}

TEST_F(FormulaTest, AngleModeIsReadAtEvaluation) {
  TFormula& formula = NewFormula();
  // Compiled in radian mode on purpose: the switch below must still change what this tree gives.
  formula.Compile("SIN(90)");
  SetRadianMode(false);
  EXPECT_EQ(arith::DegreeMode, 1);
  bool failed = true;
  EXPECT_EQ(Calc("SIN(90)", &failed), Near(1));
  EXPECT_FALSE(failed);
  EXPECT_EQ(formula.Evaluate(), Near(1));
  SetRadianMode(true);
  EXPECT_EQ(arith::DegreeMode, 0);
  EXPECT_NEAR(formula.Evaluate().ToDouble(), std::sin(90.0), 1e-11);
}

}  // namespace
}  // namespace zorvel
