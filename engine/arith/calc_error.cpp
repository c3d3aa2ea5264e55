/*
 * Stores the pending and latched error codes, and maps a code to its French text.
 */
#include "calc_error.h"

namespace arith {

int16_t CalcError = rcNone;
int16_t LastCalcError = rcNone;

std::string_view CalcErrorTextOf(int16_t code) {
  switch (code) {
    // A hex digit right after \xE9 would be read into the escape.
    case rcInvalidOp: return "Op\xE9ration non valide.";
    case rcZeroDivide: return "Division par z\xE9ro.";
    case rcOverflow: return "D\xE9passement de capacit\xE9 .";
    case rcUnderflow: return "D\xE9passement de capacit\xE9.";
    default: return "R.A.S";
  }
}

}  // namespace arith
