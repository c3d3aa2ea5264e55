// The edge cases of the handles and exports, through the loaded library only.
// Texts are compared as the exact Windows-1252 bytes.
#include <gtest/gtest.h>

#include <string>

#include "zorvel_api.h"

namespace {

using Bytes = std::array<uint8_t, 6>;

// These are Real48 values in memory order: byte 0 is the exponent with a bias of 129, the next
// five hold the fraction from its low end up, and the top bit of the last is the sign. kThree is
// 1.5 * 2, so its exponent is 129 + 1 = 0x82 and the fraction 0.5 gives 0x40.
constexpr Bytes kZero = {0, 0, 0, 0, 0, 0};
constexpr Bytes kOne = {0x81, 0, 0, 0, 0, 0};
constexpr Bytes kThree = {0x82, 0, 0, 0, 0, 0x40};
constexpr Bytes kSix = {0x83, 0, 0, 0, 0, 0x40};
constexpr Bytes kNinety = {0x87, 0, 0, 0, 0, 0x34};
// 2.5 is 1.25 * 2: the fraction 0.25 gives 0x20, and the sign bit 0x80 turns that into 0xA0.
constexpr Bytes kMinusTwoAndAHalf = {0x82, 0, 0, 0, 0, 0xA0};
constexpr Bytes kTwicePi = {0x83, 0x21, 0xA2, 0xDA, 0x0F, 0x49};  // PI is 82 21 A2 DA 0F 49
constexpr Bytes kOneE11 = {0xA5, 0x00, 0x40, 0xB7, 0x43, 0x3A};

const char kNothingToDo[] = "Pas de calcul \xE0 faire.";
const char kBadHandle[] = "Identificateur de formule incorrect.";

struct Outcome {
  Bytes value;
  ZBool failed;
};

class AbiTest : public ::testing::Test {
 protected:
  // Handles, the angle mode and a pending CALC error belong to the library, not to the fixture, so
  // they would leak into the next test of the same process.
  void TearDown() override { ResetZorvel(); }

  // As the program sets up a formula: radians and the variable X.
  FormulaHandle NewFormula() {
    FormulaHandle handle = z.CreateFormule();
    EXPECT_NE(handle, 0);
    z.ModeRadian(1);
    DefVar(handle, "X", kZero);
    return handle;
  }

  void DefVar(FormulaHandle handle, std::string_view name, Bytes value) {
    z.DefVar(handle, ShortText(name).get(), FromBytes(value));
  }
  void Compile(FormulaHandle handle, std::string_view text) { z.Compile(handle, ShortText(text).get()); }

  // Both outputs start as 0x77 bytes, so a call that leaves one unwritten shows up as neither zero
  // nor a plain 0 or 1.
  Outcome Eval(FormulaHandle handle) {
    Real48 value = FromBytes({0x77, 0x77, 0x77, 0x77, 0x77, 0x77});
    ZBool failed = 0x77;
    z.Eval(handle, &value, &failed);
    return {BytesOf(value), failed};
  }

  Outcome Calc(std::string_view text) {
    ZBool failed = 0x77;
    Real48 value = z.Calc(ShortText(text).get(), &failed);
    return {BytesOf(value), failed};
  }

  // Reading takes the text away and with it the formula's failed state, so where a test calls this
  // among its other checks matters.
  std::string ErrorMsg(FormulaHandle handle) {
    ResultBuffer result;
    z.GetErrorMsg(handle, result.get());
    EXPECT_TRUE(result.GuardIntact());
    return result.Text();
  }

  // A compile error of CALC is gone after one read, while the result of an evaluation can be read
  // again until the next one.
  std::string CalcErrorMsg() {
    ResultBuffer result;
    z.GetCalcErrorMsg(result.get());
    EXPECT_TRUE(result.GuardIntact());
    return result.Text();
  }

  std::string FormateReal(Bytes value, uint8_t digits) {
    ResultBuffer result;
    z.FormateReal(FromBytes(value), digits, result.get());
    EXPECT_TRUE(result.GuardIntact());
    return result.Text();
  }

  const ZorvelApi& z = Zorvel();
};

// Under ctest every test runs in a process of its own, so this sees the
// library as it was loaded.
TEST_F(AbiTest, StateAtLoad) {
  // This has to come before the first Calc, which would replace the state being checked.
  EXPECT_EQ(CalcErrorMsg(), "R.A.S");
  EXPECT_EQ(FormateReal(Calc("SIN(PI/2)").value, 8), "1");  // radians
  EXPECT_EQ(z.CreateFormule(), 1);
}

TEST_F(AbiTest, FiftyHandlesThenNoneAndTheLowestFreeIsReused) {
  for (int i = 1; i <= 50; ++i) ASSERT_EQ(z.CreateFormule(), i);
  EXPECT_EQ(z.CreateFormule(), 0);
  // With all fifty handles in use, 7 is the one slot free after this, and taking it again fills
  // the table.
  FormulaHandle seven = 7;
  z.DestroyFormul(&seven);
  EXPECT_EQ(seven, 0);
  EXPECT_EQ(z.CreateFormule(), 7);
  EXPECT_EQ(z.CreateFormule(), 0);
}

TEST_F(AbiTest, DestroyingABadHandleOnlyZeroesTheVariable) {
  FormulaHandle live = NewFormula();
  Compile(live, "X+1");
  // 0, -3 and 51 lie outside 1 to 50; 2 is in range but was not created.
  for (FormulaHandle bad : {0, 51, -3, 2}) {
    FormulaHandle handle = bad;
    z.DestroyFormul(&handle);
    EXPECT_EQ(handle, 0) << bad;
  }
  EXPECT_EQ(z.IsValid(live), 1);
  EXPECT_EQ(Eval(live).value, kOne);
  // The live formula still holds 1, so 2 shows that no slot was lost or taken by the bad calls.
  EXPECT_EQ(z.CreateFormule(), 2);
}

TEST_F(AbiTest, BadHandlesGetFixedAnswers) {
  for (FormulaHandle bad : {0, -3, 5, 51, -32768}) {
    SCOPED_TRACE(bad);
    Compile(bad, "1");
    DefVar(bad, "X", kOne);
    Outcome outcome = Eval(bad);
    EXPECT_EQ(outcome.value, kZero);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(z.IsValid(bad), 0);
    EXPECT_EQ(ErrorMsg(bad), kBadHandle);
  }
  EXPECT_EQ(z.CreateFormule(), 1);  // nothing was created on the way
}

TEST_F(AbiTest, EmptyCompileLeavesNothingToDo) {
  FormulaHandle handle = NewFormula();
  Compile(handle, "");
  EXPECT_EQ(z.IsValid(handle), 0);
  EXPECT_EQ(ErrorMsg(handle), kNothingToDo);
  // The first read took the text, so the second finds none.
  EXPECT_EQ(ErrorMsg(handle), "");
}

TEST_F(AbiTest, NewFormulaEvaluatesToZeroAndFails) {
  FormulaHandle handle = z.CreateFormule();
  Outcome outcome = Eval(handle);
  EXPECT_EQ(outcome.value, kZero);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(ErrorMsg(handle), kNothingToDo);
}

TEST_F(AbiTest, CompiledFormulaSeesTheNextDefinition) {
  FormulaHandle handle = NewFormula();
  Compile(handle, "X*2");
  EXPECT_EQ(z.IsValid(handle), 1);
  // X was 0 at the compile; 3 * 2 = 6 shows that its value is looked up at evaluation.
  DefVar(handle, "X", kThree);
  Outcome outcome = Eval(handle);
  EXPECT_EQ(outcome.value, kSix);
  EXPECT_EQ(outcome.failed, 0);
}

TEST_F(AbiTest, NamesKeepTwentyCharacters) {
  FormulaHandle handle = NewFormula();
  DefVar(handle, "ABCDEFGHIJKLMNOPQRSTUVWXY", kThree);
  // The first name has 25 characters and is cut to the 20 that end in T. The last differs in case
  // and after the 20th character, and still finds the same variable.
  for (const char* text : {"ABCDEFGHIJKLMNOPQRSTUVWXY*2", "ABCDEFGHIJKLMNOPQRST*2", "abcdefghijklmnopqrstZZZ*2"}) {
    Compile(handle, text);
    Outcome outcome = Eval(handle);
    EXPECT_EQ(outcome.value, kSix) << text;
    EXPECT_EQ(outcome.failed, 0) << text;
  }
  Compile(handle, "ABCDEFGHIJKLMNOPQRS*2");  // 19 characters: another name
  EXPECT_EQ(ErrorMsg(handle), "Mot inconnu.");
}

TEST_F(AbiTest, RunTimeTextKeepsEvaluationsFailingUntilTaken) {
  FormulaHandle handle = NewFormula();
  Compile(handle, "1/X");
  Outcome outcome = Eval(handle);
  EXPECT_EQ(outcome.value, kZero);
  EXPECT_EQ(outcome.failed, 1);
  DefVar(handle, "X", kOne);
  // The value is the right one, 1/1, but the untaken text of the division by zero still sets the
  // failure flag and keeps IsValid at 0.
  outcome = Eval(handle);
  EXPECT_EQ(outcome.value, kOne);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(z.IsValid(handle), 0);
  // Taking the text is what clears the failure; the formula needs no new compile.
  EXPECT_EQ(ErrorMsg(handle), "Division par z\xE9ro.");
  EXPECT_EQ(Eval(handle).failed, 0);
  EXPECT_EQ(z.IsValid(handle), 1);
}

TEST_F(AbiTest, TextOfAFailedCompileOutlivesTheNextSuccess) {
  FormulaHandle handle = NewFormula();
  Compile(handle, "SIN X");
  Compile(handle, "X+3");
  EXPECT_EQ(z.IsValid(handle), 0);
  // X is 0, so 3 comes from the second formula, while the flag still tells of the first one's
  // error.
  Outcome outcome = Eval(handle);
  EXPECT_EQ(outcome.value, kThree);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(ErrorMsg(handle), "Erreur de parenth\xE8ses.");
  EXPECT_EQ(z.IsValid(handle), 1);
}

TEST_F(AbiTest, CalcCompileErrorIsReadOnce) {
  Outcome outcome = Calc("2+");
  EXPECT_EQ(outcome.value, kZero);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(CalcErrorMsg(), "Expression attendue.");
  EXPECT_EQ(CalcErrorMsg(), "R.A.S");
}

TEST_F(AbiTest, CalcErrorMessageTellsTheLastEvaluationOfAnyFormula) {
  FormulaHandle handle = NewFormula();
  Compile(handle, "LN(X)");
  Eval(handle);
  EXPECT_EQ(CalcErrorMsg(), "Op\xE9ration non valide.");
  EXPECT_EQ(Calc("1/0").failed, 1);
  // Read twice on purpose: unlike a compile error, an evaluation's code is not used up by reading.
  EXPECT_EQ(CalcErrorMsg(), "Division par z\xE9ro.");
  EXPECT_EQ(CalcErrorMsg(), "Division par z\xE9ro.");
  DefVar(handle, "X", kOne);
  // The formula's own text from LN(0) was never taken, yet the shared code follows this latest
  // evaluation, which succeeds.
  Eval(handle);
  EXPECT_EQ(CalcErrorMsg(), "R.A.S");
}

TEST_F(AbiTest, CalcKnowsPiButNoVariable) {
  Outcome outcome = Calc("X");
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(CalcErrorMsg(), "Mot inconnu.");
  outcome = Calc("2*PI");
  EXPECT_EQ(outcome.value, kTwicePi);
  EXPECT_EQ(outcome.failed, 0);
}

TEST_F(AbiTest, CodeLeftByCalcFailsTheNextCompileOnce) {
  FormulaHandle handle = NewFormula();
  // The error is left unread, so the compile of the correct "1" below picks it up as its own.
  Calc("2+");
  Compile(handle, "1");
  EXPECT_EQ(z.IsValid(handle), 0);
  EXPECT_EQ(ErrorMsg(handle), "Expression attendue.");
  EXPECT_EQ(CalcErrorMsg(), "R.A.S");  // the code went with the compile
  Compile(handle, "1");
  EXPECT_EQ(z.IsValid(handle), 1);
  EXPECT_EQ(Eval(handle).value, kOne);
}

TEST_F(AbiTest, AngleModeIsGlobalAndReadAtEvaluation) {
  FormulaHandle handle = NewFormula();
  DefVar(handle, "X", kNinety);
  Compile(handle, "SIN(X)");
  // The mode changes after the compile, yet SIN(X) with X = 90 gives 1, so the compiled formula
  // holds no angle unit.
  z.ModeRadian(0);
  EXPECT_EQ(Calc("SIN(90)").value, kOne);
  EXPECT_EQ(Eval(handle).value, kOne);
  z.ModeRadian(2);  // any non-zero byte is true
  Outcome outcome = Eval(handle);
  EXPECT_NE(outcome.value, kOne);
  // The sine of 90 radians.
  EXPECT_EQ(FormateReal(outcome.value, 8), "0.89399666");
}

TEST_F(AbiTest, FormateRealReadsTheThreeWords) {
  EXPECT_EQ(FormateReal(kTwicePi, 11), "6.2831853072");
  EXPECT_EQ(FormateReal(kMinusTwoAndAHalf, 8), "-2.5");
  // With no digits asked for, one still appears, and the half in -2.5 is rounded away from zero.
  EXPECT_EQ(FormateReal(kMinusTwoAndAHalf, 0), "-3");
  // The form with an exponent keeps ten decimals though 8 digits were asked for, and a blank
  // stands where a minus would.
  EXPECT_EQ(FormateReal(kOneE11, 8), " 1.0000000000E+11");
  EXPECT_EQ(FormateReal({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 8), "0");  // exponent 0 is zero
  // The largest positive Real48, with the largest digit count a byte can hold.
  EXPECT_EQ(FormateReal({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 255), " 1.7014118346E+38");
}

TEST_F(AbiTest, TextsAreWindows1252) {
  FormulaHandle handle = NewFormula();
  DefVar(handle, "\xE9t\xE9", kThree);  // été is the variable ETE
  Compile(handle, "ETE*2");
  EXPECT_EQ(Eval(handle).value, kSix);
  Compile(handle, "\xC9t\xE9");  // capital É is not folded
  // This read also takes the error away, so that it does not hang over the compile that follows.
  EXPECT_EQ(ErrorMsg(handle), "Mot inconnu.");
  Compile(handle, "X\xB2+2\xB2");  // the superscript two
  DefVar(handle, "X", kOne);
  // With X = 1 this is 1 squared plus 2 squared, hence 5.
  Outcome outcome = Eval(handle);
  EXPECT_EQ(FormateReal(outcome.value, 8), "5");
}

TEST_F(AbiTest, StringArgumentsAreCopiedAndEndAtTheirLength) {
  FormulaHandle handle = NewFormula();
  ShortText text("X+1");
  text.mutable_bytes()[0] = 1;  // only "X"
  z.Compile(handle, text.get());
  ShortText name("X");
  z.DefVar(handle, name.get(), FromBytes(kSix));
  // The caller's buffers now read "(" and "Y". The result stays 6 only if the library kept copies
  // of both the formula and the name.
  text.mutable_bytes()[1] = '(';
  name.mutable_bytes()[1] = 'Y';
  EXPECT_EQ(Eval(handle).value, kSix);
  std::string longest = "1";
  while (longest.size() < 255) longest += "+1";  // 255 characters: 128 ones
  Outcome outcome = Calc(longest);
  EXPECT_EQ(outcome.failed, 0);
  EXPECT_EQ(FormateReal(outcome.value, 8), "128");
}

TEST_F(AbiTest, NullPointersAreBadCallsThatChangeNothing) {
  FormulaHandle handle = NewFormula();
  Compile(handle, "X+3");
  z.Compile(handle, nullptr);
  z.DefVar(handle, nullptr, FromBytes(kOne));
  // 0 + 3: the earlier formula and the earlier X are both still in place.
  EXPECT_EQ(Eval(handle).value, kThree);

  ZBool failed = 0;
  Real48 value = z.Calc(nullptr, &failed);
  EXPECT_EQ(BytesOf(value), kZero);
  EXPECT_EQ(failed, 1);
  // Had "2+" been compiled, its error would be waiting for the next line.
  z.Calc(ShortText("2+").get(), nullptr);
  EXPECT_EQ(CalcErrorMsg(), "R.A.S");  // nothing was calculated

  // A value other than zero, so that the zero checked below must have been written by the call
  // with the null flag.
  value = FromBytes(kSix);
  z.Eval(handle, nullptr, &failed);
  EXPECT_EQ(failed, 1);
  z.Eval(handle, &value, nullptr);
  EXPECT_EQ(BytesOf(value), kZero);
  EXPECT_EQ(z.IsValid(handle), 1);  // no evaluation took place

  // Division by zero is found at evaluation, so the Eval below is needed to leave a text.
  Compile(handle, "1/0");
  Eval(handle);
  z.GetErrorMsg(handle, nullptr);
  EXPECT_EQ(ErrorMsg(handle), "Division par z\xE9ro.");  // not consumed
  Calc("(");
  z.GetCalcErrorMsg(nullptr);
  EXPECT_EQ(CalcErrorMsg(), "Erreur de parenth\xE8ses.");  // still pending
  z.FormateReal(FromBytes(kOne), 8, nullptr);
  z.DestroyFormul(nullptr);
  // The formula is valid again because its text was taken above; the null calls since then have
  // not touched it.
  EXPECT_EQ(z.IsValid(handle), 1);
}

TEST_F(AbiTest, WepReturnsOne) {
  EXPECT_EQ(z.Wep(0), 1);
  EXPECT_EQ(z.Wep(1), 1);
}

}  // namespace
