// A formula of the engine as a study curve, evaluated as the program's graph
// evaluates it; and the checks every result must pass on those values.
#ifndef KWO_TESTS_STUDY_ENGINE_CURVE_H_
#define KWO_TESTS_STUDY_ENGINE_CURVE_H_

#include <cstdint>
#include <string>

#include "document/formulaset.h"
#include "study.h"

class TEngineCurve {
 public:
  explicit TEngineCurve(const std::string& text) : handle_(CompileFormula(text)) {}
  ~TEngineCurve() { DESTROYFORMUL(&handle_); }
  TEngineCurve(const TEngineCurve&) = delete;
  TEngineCurve& operator=(const TEngineCurve&) = delete;

  bool Valid() const { return handle_ != 0 && ISVALID(handle_); }
  bool operator()(arith::Real48 x, arith::Real48& y) const { return EvalFormula(handle_, x, y); }
  study::TCurve Curve() const {
    return [this](arith::Real48 x, arith::Real48& y) { return (*this)(x, y); };
  }

 private:
  FormulaHandle handle_;
};

// The value of a constant formula ("RAC(2)", "-PI").
inline arith::Real48 Constant(const std::string& text) {
  TEngineCurve c(text);
  arith::Real48 v;
  c(arith::Real48(), v);
  return v;
}

// The storage form read as a count of Real48 numbers from zero, worked out
// from the bytes (exponent byte, then the fraction), not from the study's
// own counting.
inline int64_t CountOf(arith::Real48 x) {
  uint8_t b[6];
  x.ToBytes(b);
  if (b[0] == 0) return 0;
  int64_t fraction = 0;
  for (int k = 5; k >= 1; --k) fraction = fraction << 8 | (k == 5 ? b[k] & 0x7F : b[k]);
  int64_t count = (int64_t{b[0]} - 1) * (int64_t{1} << 39) + fraction + 1;
  return (b[5] & 0x80) ? -count : count;
}

// The Real48 number of a count, built back into the storage form.
inline arith::Real48 FromCount(int64_t count) {
  uint8_t b[6] = {0, 0, 0, 0, 0, 0};
  if (count != 0) {
    int64_t m = (count < 0 ? -count : count) - 1;
    b[0] = static_cast<uint8_t>(m / (int64_t{1} << 39) + 1);
    int64_t fraction = m % (int64_t{1} << 39);
    for (int k = 1; k <= 5; ++k, fraction >>= 8) b[k] = static_cast<uint8_t>(fraction & 0xFF);
    if (count < 0) b[5] |= 0x80;
  }
  return arith::Real48::FromBytes(b);
}

#endif  // KWO_TESTS_STUDY_ENGINE_CURVE_H_
