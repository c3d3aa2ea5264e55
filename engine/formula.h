// Formulas behind handles: the engine's 50 slots, each formula with its own
// symbol table, its compiled tree and its pending error text, and the
// one-shot calculation. The exports of zorvel.h are a thin layer over this.
//
// Engine-global state, shared by every formula and by Calc without locks:
// CompileError (parser.h), arith::CalcError and arith::LastCalcError
// (arith/calc_error.h), arith::DegreeMode (arith/primitives.h).
#ifndef KWO_ENGINE_FORMULA_H_
#define KWO_ENGINE_FORMULA_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "arith/calc_error.h"
#include "arith/real48.h"
#include "last_variable.h"
#include "plan.h"
#include "symbols.h"
#include "tree.h"

namespace zorvel {

using FormulaHandle = int16_t;  // 1..kFormulaSlots; 0 = none
constexpr int kFormulaSlots = 50;

// A text of at most 255 characters held in place, as the boundary's short
// strings are: storing or copying one never allocates, so an error text can
// be kept even when memory has run out. A longer text keeps its first 255.
class TShortString {
 public:
  static constexpr size_t kCapacity = 255;

  TShortString() = default;
  TShortString(std::string_view text);  // implicit, as texts are assigned

  std::string_view view() const { return std::string_view(Chars, Length); }
  bool empty() const { return Length == 0; }
  void clear() { Length = 0; }

 private:
  uint8_t Length = 0;
  char Chars[kCapacity];
};

class TFormula {
 public:
  // Init: a standard symbol table, no tree, nothing pending. Throws
  // std::bad_alloc when the table cannot be made.
  TFormula();
  // Done: the plan, the tree, then the symbol table (each points into the
  // next).
  ~TFormula() = default;
  TFormula(const TFormula&) = delete;
  TFormula& operator=(const TFormula&) = delete;

  // Replaces the tree by the one of text. On failure there is no tree and
  // the compile error's text replaces the pending one. A successful compile
  // leaves a pending text in place, and a code already in CompileError makes
  // the compile fail with it. Memory exhaustion fails with ceOutOfMemory.
  void Compile(std::string_view text);

  // The name (cut to 20 characters) becomes a variable holding value; the
  // compiled tree sees it at its next evaluation. The same name given again
  // reaches its entry at once. Inline, as both run at every point; neither
  // allocates nor throws.
  void DefineVariable(std::string_view name, Real48 value) noexcept { Define(name, value); }

  // The tree's value, computed by its plan. A run-time error's text, or "Pas
  // de calcul à faire." when there is no tree (the value is then 0),
  // replaces the pending text.
  Real48 Evaluate() noexcept {
    if (!Plan) return NothingToEvaluate();
    Real48 value = Plan->Run();
    SettleCalcError();
    return value;
  }

  // A block of a series: for each sample i in turn, what DefineVariable
  // (name, samples.X[i]) then Evaluate give (samples.Y[i], and in failed[i]
  // 1 when the formula is then not valid, else 0), the pending text being
  // taken after each failed sample but the series' last (ends: this block
  // ends it). A sample of samples.Failing is not evaluated and fails with
  // its samples.Error as an evaluation would, leaving the variable as it
  // was.
  // The formula, its variables and the engine's error state are left as
  // those steps leave them; the plan runs the samples in lanes where it can.
  void EvaluateSamples(std::string_view name, TSamples& samples, uint8_t* failed, bool ends) noexcept;

  // The pending text, which is removed.
  TShortString TakeErrorText();

  // A tree and no pending text.
  bool IsValid() const { return Tree != nullptr && ErrorText.empty(); }

  std::unique_ptr<TSymbolTable> Symbols;  // never null
  std::unique_ptr<TNode> Tree;
  std::unique_ptr<TPlan> Plan;  // Tree's, present exactly when Tree is
  TShortString ErrorText;  // Windows-1252; empty = nothing pending

 private:
  void MakePlan();
  // DefineVariable, giving the name's entry (null for a refused name).
  TSymbol* Define(std::string_view name, Real48 value) noexcept {
    if (TSymbol* entry = LastVariable.Find(name)) {
      TSymbolTable::SetVariable(entry, value);
      return entry;
    }
    return DefineOtherVariable(name, value);
  }
  TSymbol* DefineOtherVariable(std::string_view name, Real48 value) noexcept;
  // TakeCalcError after an evaluation, with the text's copy out of line.
  void SettleCalcError() noexcept {
    if (arith::CalcError != arith::rcNone) {
      TakeCalcErrorText();
    } else {
      arith::LastCalcError = arith::rcNone;
    }
  }
  bool EvaluateInLanes(std::string_view name, TSamples& samples) noexcept;
  Real48 NothingToEvaluate() noexcept;
  void TakeCalcErrorText() noexcept;

  TLastVariable LastVariable;
};

// A new formula in the lowest free slot; 0 when all slots are in use or
// memory runs out.
FormulaHandle CreateFormula();

// Destroys the formula of a valid handle, empties a slot numbered 1..50 and
// sets *handle to 0 in every case.
void DestroyFormula(FormulaHandle* handle);

// The engine's slots: FormulaTable[i] holds the formula of handle i + 1.
extern std::unique_ptr<TFormula> FormulaTable[kFormulaSlots];

// The formula of a handle, or null when it is outside 1..50 or its slot is
// empty.
inline TFormula* FindFormula(FormulaHandle handle) {
  // One comparison: 0 and the negative handles wrap far above the slots.
  unsigned index = static_cast<uint16_t>(handle) - 1u;
  return index < kFormulaSlots ? FormulaTable[index].get() : nullptr;
}

// One-shot calculation of text against a fresh standard table (so no
// variable is known). Clears CompileError first. A compile error leaves its
// code in CompileError and gives 0; otherwise *failed tells whether the
// evaluation failed, its code then being in arith::LastCalcError.
Real48 Calc(std::string_view text, bool* failed);

// The pending compile error's text, which resets CompileError, or else the
// text of arith::LastCalcError ("R.A.S" when it is 0), which stays.
std::string_view CalcErrorMessage();

// Angles in radians (true) or degrees for every evaluation from now on.
void SetRadianMode(bool radian);

}  // namespace zorvel

#endif  // KWO_ENGINE_FORMULA_H_
