// A formula's DefineVariable reaches the entry of the name it was given last
// without a lookup: every sequence of names must still land where the
// symbol table puts them.
#include "last_variable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "arith/calc_error.h"
#include "formula.h"
#include "parser.h"

namespace zorvel {
namespace {

Real48 R(double x) { return arith::NarrowOrZero(x); }

// The value of text compiled now in formula, NAN when it does not compile
// or fails.
double ValueOf(TFormula& formula, const std::string& text) {
  formula.Compile(text);
  double value = formula.IsValid() ? formula.Evaluate().ToDouble() : NAN;
  formula.TakeErrorText();
  return value;
}

class LastVariableTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CompileError = 0;
    arith::CalcError = arith::rcNone;
  }
};

TEST_F(LastVariableTest, EverySequenceOfNamesLandsOnItsOwnEntry) {
  const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
  struct TCase {
    const char* label;
    std::vector<std::pair<std::string, double>> definitions;
    std::string text;
    double value;
  } cases[] = {
      {"alternating names", {{"X", 1}, {"Y", 2}, {"X", 3}, {"Y", 4}}, "X*10+Y", 34},
      {"the same name twice", {{"X", 1}, {"X", 2}}, "X", 2},
      {"same length, other letters", {{"AB", 1}, {"AC", 2}, {"AB", 3}}, "AB*10+AC", 32},
      {"a prefix of the last name", {{"AB", 1}, {"A", 2}, {"AB", 5}}, "AB*10+A", 52},
      {"both cases of one name", {{"x", 1}, {"X", 2}, {"x", 3}}, "X", 3},
      {"an accented name and its folding", {{"\xE9t\xE9", 1}, {"ETE", 2}, {"\xE9t\xE9", 4}}, "ETE", 4},
      {"a name cut to 20 characters", {{long_name, 1}, {long_name.substr(0, 20), 2}, {long_name, 6}}, long_name, 6},
      {"names equal up to 20 characters", {{long_name, 1}, {long_name.substr(0, 20) + "Z", 7}}, long_name, 7},
      // A refused name neither reaches nor stays bound to the last entry.
      {"a refused name after a good one", {{"X", 1}, {"1A", 2}, {"1A", 3}}, "X", 1},
      {"a good name after a refused one", {{"1A", 2}, {"X", 8}, {"1A", 3}}, "X", 8},
      // A function's name becomes a variable, and stays one when given again.
      {"a built-in's name", {{"SIN", 2}, {"SIN", 4}}, "SIN(3)", 12},
  };
  for (const TCase& c : cases) {
    TFormula formula;
    for (const auto& [name, value] : c.definitions) formula.DefineVariable(name, R(value));
    EXPECT_EQ(ValueOf(formula, c.text), c.value) << c.label;
  }
}

// A compiled formula sees each new value of the variable it was compiled
// with, given by the name in any of its spellings.
TEST_F(LastVariableTest, CompiledFormulaSeesEveryNewValue) {
  TFormula formula;
  formula.DefineVariable("x", R(0));
  formula.Compile("X+1");
  for (const char* name : {"x", "x", "X", "x"}) {
    for (double x : {1.0, -2.0, 0.5}) {
      formula.DefineVariable(name, R(x));
      EXPECT_EQ(formula.Evaluate().ToDouble(), x + 1) << name;
    }
  }
}

TEST(TLastVariableTest, FindsOnlyTheRememberedName) {
  TSymbol entry;
  TLastVariable last;
  EXPECT_EQ(last.Find("X"), nullptr);
  last.Remember("XY", &entry);
  EXPECT_EQ(last.Find("XY"), &entry);
  EXPECT_EQ(last.Find("X"), nullptr);
  EXPECT_EQ(last.Find("XYZ"), nullptr);
  EXPECT_EQ(last.Find("xy"), nullptr);
  last.Remember("XY", nullptr);
  EXPECT_EQ(last.Find("XY"), nullptr);
}

}  // namespace
}  // namespace zorvel
