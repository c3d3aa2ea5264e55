// The run-time error state of the guarded arithmetic.
//
// One instance per deliverable that links this unit: the engine's is shared by
// every formula and by CALC; the program's is used only to map points to
// pixels. A failing primitive assigns its code to CalcError (overwriting any
// earlier one) and returns zero; the caller of an evaluation latches the code
// with TakeCalcError exactly once afterwards.
#ifndef KWO_ENGINE_ARITH_CALC_ERROR_H_
#define KWO_ENGINE_ARITH_CALC_ERROR_H_

#include <cstdint>
#include <string_view>

namespace arith {

enum TCalcErrorCode : int16_t {
  rcNone = 0,
  rcInvalidOp = 1,
  rcZeroDivide = 2,
  rcOverflow = 3,
  rcUnderflow = 4,
};

// Code recorded by the latest failing primitive of the current evaluation.
extern int16_t CalcError;
// Code latched by the latest TakeCalcError.
extern int16_t LastCalcError;

// LastCalcError := CalcError; CalcError := 0; returns LastCalcError != 0.
// Inline: it follows every evaluation.
inline bool TakeCalcError() {
  LastCalcError = CalcError;
  CalcError = rcNone;
  return LastCalcError != rcNone;
}

// Text of a run-time code in Windows-1252 bytes; "R.A.S" for 0 and for any
// code outside 1..4.
std::string_view CalcErrorTextOf(int16_t code);

// Text of LastCalcError.
inline std::string_view CalcErrorText() { return CalcErrorTextOf(LastCalcError); }

}  // namespace arith

#endif  // KWO_ENGINE_ARITH_CALC_ERROR_H_
