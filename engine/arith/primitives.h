// The arithmetic of the formula language: the five operators, the prefix
// negation, the 22 built-in functions and the two angle conversions.
//
// Every primitive takes Real48 arguments and returns a Real48. A primitive
// never raises: it reports a failure by assigning a run-time code to
// CalcError (calc_error.h) and returning zero. Arguments are widened exactly
// to extended precision, the operation is computed there and the result is
// narrowed to Real48; a result whose rounded magnitude is 2^127 or more is an
// overflow (rcOverflow). The sine, cosine, arctangent, exponential and
// logarithm are rounded the same way from their exact values. Built-ins made
// of other primitives call them in a fixed order, and
// every step runs even after an earlier one failed, so the code of the last
// failing step stands.
#ifndef KWO_ENGINE_ARITH_PRIMITIVES_H_
#define KWO_ENGINE_ARITH_PRIMITIVES_H_

#include <cstdint>

#include "real48.h"

namespace arith {

using TUnaryFunc = Real48 (*)(Real48);
using TBinaryFunc = Real48 (*)(Real48, Real48);

// Angle unit read by the trigonometric functions: 0 radians (at load), 1 degrees.
extern int16_t DegreeMode;
// State of HASARD's generator: 0 at load, advanced only by FnHasard.
extern uint32_t RandomState;

// Constants, exactly as stored (bytes exponent first).
Real48 PiValue();      // 82 21 A2 DA 0F 49
Real48 HalfPiValue();  // 81 21 A2 DA 0F 49

Real48 OpAdd(Real48 a, Real48 b);
Real48 OpSub(Real48 a, Real48 b);
Real48 OpMul(Real48 a, Real48 b);
Real48 OpDiv(Real48 a, Real48 b);
Real48 OpPower(Real48 a, Real48 b);
Real48 OpNeg(Real48 x);

Real48 FnFrac(Real48 x);
Real48 FnEnt(Real48 x);
Real48 FnAbs(Real48 x);
Real48 FnHasard(Real48 x);
Real48 FnArrondi(Real48 x);
Real48 FnRac(Real48 x);
Real48 FnCar(Real48 x);
Real48 FnSin(Real48 x);
Real48 FnCos(Real48 x);
Real48 FnTan(Real48 x);
Real48 FnArcSin(Real48 x);
Real48 FnArcCos(Real48 x);
Real48 FnArcTan(Real48 x);
Real48 FnArgSh(Real48 x);
Real48 FnArgCh(Real48 x);
Real48 FnArgTh(Real48 x);
Real48 FnExp(Real48 x);
Real48 FnLn(Real48 x);
Real48 FnLog(Real48 x);
Real48 FnSh(Real48 x);
Real48 FnCh(Real48 x);
Real48 FnTh(Real48 x);

Real48 DegToRad(Real48 x);
Real48 RadToDeg(Real48 x);

}  // namespace arith

#endif  // KWO_ENGINE_ARITH_PRIMITIVES_H_
