// The exports: copies across the boundary, the answers to bad handles
// and bad calls, and a guard wherever something may throw, so that no
// exception ever reaches a C caller.
#include "zorvel.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "arith/calc_error.h"
#include "arith/narrow_fast.h"
#include "format_real.h"
#include "formula.h"
#include "series.h"
#include "symbols.h"

namespace {

// Turns each C call into a call on the zorvel engine and turns the answer back. Calls with a
// handle look its formula up with FindFormula first; texts come in as views of the caller's bytes,
// reals as words rebuilt into arith::Real48, and results go out through the caller's pointers.
// CALC works without a handle and leaves its error in engine-wide state, where GETCALCERRORMSG
// reads it. The two series exports share one template and differ in the functions that convert a
// block of samples.
constexpr size_t kMaxText = 255;
constexpr std::string_view kBadHandleText = "Identificateur de formule incorrect.";

// The view points into the caller's buffer without copying, so it holds only as long as that
// buffer does. A length byte of 0 gives an empty view.
std::string_view TextOf(const uint8_t* text) {
  return std::string_view(reinterpret_cast<const char*>(text + 1), text[0]);
}

void WriteText(std::string_view text, uint8_t* result) {
  // The length must fit one byte: uncut, 300 characters would be stored as 300 - 256 = 44. With
  // the cut, length byte and text fill at most the 256 bytes of result.
  size_t length = std::min(text.size(), kMaxText);
  result[0] = static_cast<uint8_t>(length);
  std::memcpy(result + 1, text.data(), length);
}

arith::Real48 Inward(Real48 value) { return arith::Real48::FromWords(value.w); }

Real48 Outward(arith::Real48 value) {
  Real48 words;
  value.ToWords(words.w);
  return words;
}

// Runs body; if anything is thrown, runs fallback (which must not throw).
template <typename Body, typename Fallback>
void Guarded(Body body, Fallback fallback) noexcept {
  try {
    body();
  } catch (...) {
    fallback();
  }
}

template <typename Body>
void Guarded(Body body) noexcept {
  // With nothing to do on failure, the caller's variables keep what they held before the throw.
  Guarded(body, [] {});
}

}  // namespace

Real48 CALC(const uint8_t* text, ZBool* failed) {
  Real48 value{};
  if (text == nullptr || failed == nullptr) {
    // A null text is still reported when there is a flag to report it in.
    if (failed != nullptr) *failed = 1;
    return value;
  }
  Guarded(
      [&] {
        // Calc reports through a bool*, while the caller's flag is a ZBool byte, so the answer
        // passes through a local.
        bool calc_failed = true;
        value = Outward(zorvel::Calc(TextOf(text), &calc_failed));
        *failed = calc_failed;
      },
      [&] {
        value = Real48{};
        *failed = 1;
      });
  return value;
}

void GETCALCERRORMSG(uint8_t result[256]) {
  // Tested before the message is asked for, since reading it resets CompileError: a call without a
  // buffer consumes nothing.
  if (result == nullptr) return;
  Guarded([&] { WriteText(zorvel::CalcErrorMessage(), result); }, [&] { result[0] = 0; });
}

void MODERADIAN(ZBool radian) { zorvel::SetRadianMode(radian != 0); }

void FORMATEREAL(Real48 value, uint8_t digits, uint8_t result[256]) {
  if (result == nullptr) return;
  Guarded([&] { WriteText(zorvel::FormatReal(Inward(value), digits), result); },
          [&] { result[0] = 0; });
}

FormulaHandle CREATEFORMULE(void) {
  FormulaHandle handle = 0;
  // The handle stays 0, meaning none, if creation throws.
  Guarded([&] { handle = zorvel::CreateFormula(); });
  return handle;
}

void DESTROYFORMUL(FormulaHandle* handle) {
  if (handle != nullptr) zorvel::DestroyFormula(handle);
}

void COMPILE(FormulaHandle handle, const uint8_t* text) {
  zorvel::TFormula* formula = zorvel::FindFormula(handle);
  if (formula == nullptr || text == nullptr) return;
  // Compile drops the old plan and tree before parsing, so if the parser throws, the formula is
  // left without a tree and ISVALID gives 0.
  Guarded([&] { formula->Compile(TextOf(text)); });
}

// DEFVAR and EVAL run at every point and can throw nothing (noexcept down
// to the primitives): no guard.
void DEFVAR(FormulaHandle handle, const uint8_t* name, Real48 value) {
  zorvel::TFormula* formula = zorvel::FindFormula(handle);
  if (formula == nullptr || name == nullptr) return;
  // substr throws only when its start is past the end; a start of 0 never is, even for an empty
  // name, so this needs no guard.
  formula->DefineVariable(TextOf(name).substr(0, zorvel::kNameLength), Inward(value));
}

namespace {

void RefuseEval(Real48* value, ZBool* failed) {
  if (value != nullptr) *value = Real48{};
  if (failed != nullptr) *failed = 1;
}

}  // namespace

// The flag is read after Evaluate, which may leave an error text. A text pending from earlier also
// sets it, so a value can be computed and still be flagged until GETERRORMSG takes the text.
void EVAL(FormulaHandle handle, Real48* value, ZBool* failed) {
  zorvel::TFormula* formula = zorvel::FindFormula(handle);
  if (formula == nullptr || value == nullptr || failed == nullptr) return RefuseEval(value, failed);
  *value = Outward(formula->Evaluate());
  *failed = !formula->IsValid();
}

void GETERRORMSG(FormulaHandle handle, uint8_t result[256]) {
  if (result == nullptr) return;
  zorvel::TFormula* formula = zorvel::FindFormula(handle);
  if (formula == nullptr) {
    WriteText(kBadHandleText, result);
    return;
  }
  // TakeErrorText returns a temporary that lives to the end of the full expression, so its view is
  // still valid while WriteText copies it.
  Guarded([&] { WriteText(formula->TakeErrorText().view(), result); }, [&] { result[0] = 0; });
}

ZBool ISVALID(FormulaHandle handle) {
  zorvel::TFormula* formula = zorvel::FindFormula(handle);
  return formula != nullptr && formula->IsValid();
}

int WEP(int /*exit_type*/) { return 1; }

namespace {

// The series' checks of its arguments, then the series itself, its blocks
// read in and written out by in and out (series.h).
template <typename Value, typename In, typename Out>
void EvaluateSeries(FormulaHandle handle, const uint8_t* name, size_t count, const Value* xs, Value* ys,
                    ZBool* failed, In in, Out out) noexcept {
  if (count == 0 || xs == nullptr || ys == nullptr || failed == nullptr) return;
  zorvel::TFormula* formula = zorvel::FindFormula(handle);
  if (formula == nullptr || name == nullptr) {
    // Value{} is zero for both sample types, Real48 words and double.
    std::fill(ys, ys + count, Value{});
    std::fill(failed, failed + count, ZBool{1});
    return;
  }
  zorvel::EvaluateSeries(*formula, TextOf(name).substr(0, zorvel::kNameLength), count, xs, ys, failed, in, out);
}

// The boundary's words, by the path's vector conversions as far as they go.
void ReadWords(const Real48* xs, zorvel::TSamples& samples) {
  zorvel::lanes::TDecoder decode = zorvel::lanes::Decoder();
  // The decoder may be null or stop early; it returns how many samples it converted and the loop
  // does the rest. If it returns 60 of 64, the loop converts samples 60 to 63.
  size_t done = decode != nullptr ? decode(xs[0].w, zorvel::Doubles(samples.X), samples.Count) : 0;
  for (size_t i = done; i < samples.Count; ++i) samples.X[i] = Inward(xs[i]);
}

void WriteWords(const zorvel::TSamples& samples, Real48* ys) {
  zorvel::lanes::TEncoder encode = zorvel::lanes::Encoder();
  size_t done = encode != nullptr ? encode(zorvel::Doubles(samples.Y), ys[0].w, samples.Count) : 0;
  for (size_t i = done; i < samples.Count; ++i) ys[i] = Outward(samples.Y[i]);
}

// Each x narrowed; NaN, the infinities and the values beyond range overflow.
void ReadDoubles(const double* xs, zorvel::TSamples& samples) {
  // Bit i of Failing marks sample i, so a block holds at most 64 samples. Bits are only set here,
  // never cleared. If sample 3 is 1e39, beyond 2^127 (about 1.7e38), Error[3] gets rcOverflow and
  // Failing gains 8; EvaluateSamples then keeps that x from the variable.
  for (size_t i = 0; i < samples.Count; ++i) {
    if (arith::TFastNarrowing::Narrow(xs[i], &samples.X[i]) != arith::Narrowing::kOk) {
      samples.Error[i] = arith::rcOverflow;
      samples.Failing |= uint64_t{1} << i;
    }
  }
}

void WriteDoubles(const zorvel::TSamples& samples, double* ys) {
  for (size_t i = 0; i < samples.Count; ++i) ys[i] = samples.Y[i].ToDouble();
}

}  // namespace

void EVALSERIE(FormulaHandle handle, const uint8_t* name, size_t count, const Real48* xs, Real48* ys,
               ZBool* failed) {
  EvaluateSeries(handle, name, count, xs, ys, failed, ReadWords, WriteWords);
}

void EVALSERIED(FormulaHandle handle, const uint8_t* name, size_t count, const double* xs, double* ys,
                ZBool* failed) {
  EvaluateSeries(handle, name, count, xs, ys, failed, ReadDoubles, WriteDoubles);
}
