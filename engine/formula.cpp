#include "formula.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "arith/calc_error.h"
#include "arith/primitives.h"
#include "parser.h"

namespace zorvel {

namespace {

constexpr std::string_view kNothingToDo = "Pas de calcul \xE0 faire.";

}  // namespace

std::unique_ptr<TFormula> FormulaTable[kFormulaSlots];

TShortString::TShortString(std::string_view text)
    : Length(static_cast<uint8_t>(std::min(text.size(), kCapacity))) {
  std::memcpy(Chars, text.data(), Length);
}

TFormula::TFormula() : Symbols(NewStandardTable()) {
  // A null table becomes the exception that CreateFormula catches and answers with 0.
  if (!Symbols) throw std::bad_alloc();
}

void TFormula::Compile(std::string_view text) {
  // The plan points into the tree, so it goes first. Both are gone even if the new text fails to
  // parse.
  Plan.reset();
  Tree.reset();
  // CompileError is not cleared first: a code left by CALC fails this parse.
  Tree.reset(ParseFormula(text, Symbols.get()));
  if (Tree) MakePlan();
  // Fetching the text also resets CompileError, so this failure does not carry over to the next
  // compile.
  if (CompileError != 0) ErrorText = CompileErrorText();
}

// The plan is part of the compiled form: without memory for it the compile
// fails as it would for want of a node.
void TFormula::MakePlan() {
  try {
    Plan = std::make_unique<TPlan>(*Tree);
  } catch (const std::bad_alloc&) {
    // Dropping the tree keeps the rule that tree and plan are present together or not at all.
    Tree.reset();
    CompileError = ceOutOfMemory;
  }
}

TSymbol* TFormula::DefineOtherVariable(std::string_view name, Real48 value) noexcept {
  TSymbol* entry = Symbols->DefineVariable(name, value);
  LastVariable.Remember(name, entry);
  return entry;
}

void TFormula::EvaluateSamples(std::string_view name, TSamples& samples, uint8_t* failed, bool ends) noexcept {
  const bool in_lanes = EvaluateInLanes(name, samples);
  if (in_lanes && samples.Failing == 0 && IsValid()) {
    // What each sample would settle: no code, nothing pending.
    arith::LastCalcError = arith::rcNone;
    std::memset(failed, 0, samples.Count);
    return;
  }
  for (size_t i = 0; i < samples.Count; ++i) {
    const int16_t code = (samples.Failing >> i & 1) != 0 ? samples.Error[i] : int16_t{arith::rcNone};
    if (!in_lanes && code == arith::rcNone) {
      DefineVariable(name, samples.X[i]);
      samples.Y[i] = Evaluate();
    } else {
      if (!in_lanes) samples.Y[i] = Real48();
      arith::CalcError = code;
      SettleCalcError();
    }
    failed[i] = !IsValid();
    if (failed[i] && !(ends && i + 1 == samples.Count)) ErrorText.clear();
  }
}

// The variable holds each sample's value in turn only in the lanes: it is
// defined before (the entry the plan reads) and left with the last one.
bool TFormula::EvaluateInLanes(std::string_view name, TSamples& samples) noexcept {
  if (!Plan || !Plan->RunsInLanes() || arith::CalcError != arith::rcNone) return false;
  const uint64_t valued = samples.All() & ~samples.Failing;
  const TSymbol* entry = valued != 0 ? Define(name, samples.X[63 - __builtin_clzll(valued)]) : nullptr;
  return Plan->RunLanes(entry != nullptr ? &entry->Payload.Value : nullptr, samples);
}

Real48 TFormula::NothingToEvaluate() noexcept {
  ErrorText = kNothingToDo;
  return Real48();
}

void TFormula::TakeCalcErrorText() noexcept {
  // Must come first: CalcErrorText reads LastCalcError, which this call updates.
  arith::TakeCalcError();
  ErrorText = arith::CalcErrorText();
}

TShortString TFormula::TakeErrorText() {
  TShortString text = ErrorText;
  ErrorText.clear();
  return text;
}

FormulaHandle CreateFormula() {
  for (int i = 0; i < kFormulaSlots; ++i) {
    if (FormulaTable[i]) continue;
    // Sixteen times what a formula takes at its creation (some 3 KB).
    if (!HasRoom(size_t(48) << 10)) return 0;
    try {
      FormulaTable[i] = std::make_unique<TFormula>();
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return static_cast<FormulaHandle>(i + 1);
  }
  return 0;
}

void DestroyFormula(FormulaHandle* handle) {
  // The range test guards the index: handle 0 would reach slot -1.
  if (*handle >= 1 && *handle <= kFormulaSlots) FormulaTable[*handle - 1].reset();
  *handle = 0;
}

Real48 Calc(std::string_view text, bool* failed) {
  CompileError = 0;
  // Declared before the tree so that it is destroyed after it, since variable nodes point into
  // table entries.
  std::unique_ptr<TSymbolTable> table = NewStandardTable();
  std::unique_ptr<TNode> tree;
  if (table) {
    tree.reset(ParseFormula(text, table.get()));
  } else {
    CompileError = ceOutOfMemory;
  }
  if (CompileError != 0) {
    *failed = true;
    return Real48();
  }
  // Evaluated directly, without a plan, as the tree runs only once. The value is returned even
  // when the evaluation failed.
  Real48 value = tree->Eval();
  *failed = arith::TakeCalcError();
  return value;
}

std::string_view CalcErrorMessage() {
  return CompileError != 0 ? CompileErrorText() : arith::CalcErrorText();
}

void SetRadianMode(bool radian) { arith::DegreeMode = radian ? 0 : 1; }

}  // namespace zorvel
