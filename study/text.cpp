// Numbers written for reading back, and the names of the kinds of result.
#include <string>

#include "arith/decimal.h"
#include "study.h"

namespace study {

namespace {

// kept digits (0.D * 10^Point) as plain decimals when the point is near, else
// with an exponent; trailing zeros of Digits are written.
std::string Written(bool negative, const arith::DecimalDigits& d) {
  if (d.Digits.empty()) return "0";
  std::string text = negative ? "-" : "";
  int length = static_cast<int>(d.Digits.size()), point = d.Point;
  if (point > 12 || point < -4) {
    text += d.Digits.substr(0, 1);
    if (length > 1) text += "." + d.Digits.substr(1);
    return text + "E" + std::to_string(point - 1);
  }
  if (point <= 0) return text + "0." + std::string(-point, '0') + d.Digits;
  if (point >= length) return text + d.Digits + std::string(point - length, '0');
  return text + d.Digits.substr(0, point) + "." + d.Digits.substr(point);
}

}  // namespace

std::string ShortestText(Real48 value) {
  arith::DecimalDigits exact = arith::ExactDigits(value);
  for (int kept = 1;; ++kept) {
    arith::DecimalDigits d = arith::RoundHalfUp(exact, kept);
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    std::string text = Written(value.IsNegative(), d);
    Real48 back;
    if (arith::DecimalToReal48(text, &back) == arith::Narrowing::kOk && back == value) return text;
  }
}

std::string TrustedText(Real48 value, Real48 error) {
  if (error.IsZero() || value.IsZero()) return ShortestText(value);
  arith::DecimalDigits exact = arith::ExactDigits(value), e = arith::ExactDigits(error);
  // Digits down to the place of the error's first digit.
  int kept = exact.Point - e.Point + 1;
  if (kept > 12) return ShortestText(value);
  if (kept < 1) kept = 1;
  arith::DecimalDigits d = arith::RoundHalfUp(exact, kept);
  d.Digits.resize(kept + (d.Point - exact.Point), '0');
  return Written(value.IsNegative(), d);
}

const char* KindName(TKind kind) {
  switch (kind) {
    case TKind::kZero: return "zéro";
    case TKind::kContact: return "contact";
    case TKind::kBreak: return "discontinuité";
    case TKind::kMinimum: return "minimum";
    case TKind::kMaximum: return "maximum";
    case TKind::kPlateau: return "palier";
    case TKind::kIntersection: return "intersection";
  }
  return "";
}

}  // namespace study
