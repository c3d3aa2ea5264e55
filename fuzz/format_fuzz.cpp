// FORMATEREAL: random 6 bytes as a Real48 and a random digit count. The text
// must have the display form, and must read back through CALC to the value
// within the rounding of its digits.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "arith/decimal.h"
#include "engine_calls.h"

namespace {

using fuzz::Require;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [-]digits[.digits], at most 14 characters, no trailing zero after a point.
bool IsPlainText(const std::string& t) {
  if (t.empty() || t.size() > 14) return false;
  size_t i = t[0] == '-' ? 1 : 0;
  size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (digits == 0) return false;
  if (i == t.size()) return true;
  if (t[i] != '.') return false;
  size_t decimals = 0;
  for (++i; i < t.size(); ++i, ++decimals) {
    if (!IsDigit(t[i])) return false;
  }
  return decimals > 0 && t.back() != '0';
}

// " D.DDDDDDDDDDE+XX" or "-D.DDDDDDDDDDE-XX": 17 characters.
bool IsScientificText(const std::string& t) {
  if (t.size() != 17 || (t[0] != ' ' && t[0] != '-')) return false;
  for (size_t i = 1; i < 17; ++i) {
    bool ok = i == 2 ? t[i] == '.' : i == 13 ? t[i] == 'E' : i == 14 ? (t[i] == '+' || t[i] == '-') : IsDigit(t[i]);
    if (!ok) return false;
  }
  return t[1] != '0';
}

double PowerOfTen(int n) { return std::pow(10.0, n); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t bytes[7] = {};
  for (size_t i = 0; i < size && i < 7; ++i) bytes[i] = data[i];
  arith::Real48 value = arith::Real48::FromBytes(bytes);
  uint8_t digits = bytes[6];
  std::string text = fuzz::FormatReal(value, digits);
  if (value.IsZero()) {
    Require(text == "0", "zero is written 0");
    return 0;
  }
  bool scientific = text.size() == 17;
  Require(scientific ? IsScientificText(text) : IsPlainText(text), "the text has the display form");
  Require((text[0] == '-') == value.IsNegative() || text == "0", "the text has the value's sign");

  ZBool failed = 1;
  arith::Real48 back = fuzz::FromEngine(CALC(fuzz::TShortString(text).data(), &failed));
  Require(!failed, "the text reads back through CALC");
  fuzz::CalcErrorMessage();

  // Half a unit of the last place kept: the 11th significant digit, or the
  // last decimal in plain form; then the rounding of reading back.
  int point = arith::ExactDigits(value).Point;  // value = 0.D1D2... * 10^point
  double place = PowerOfTen(point - 11);
  if (!scientific) place = std::fmax(place, PowerOfTen(-std::min<int>(digits, 11)));
  double v = value.ToDouble();
  double tolerance = (place / 2 + std::fabs(v) * 0x1p-40) * (1 + 1e-12);
  Require(std::fabs(back.ToDouble() - v) <= tolerance, "the text reads back within the rounding of its digits");
  return 0;
}
