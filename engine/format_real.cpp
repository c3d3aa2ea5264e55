/*
 * Turns a Real48 into display text by one of two routes chosen by magnitude. Very large and very
 * small values get a fixed-width scientific form built digit by digit from the exact expansion;
 * the rest go through FixedText and then lose their trailing zeros. Zero is answered before either
 * route.
 */
#include "format_real.h"

#include <algorithm>

#include "arith/decimal.h"

namespace zorvel {

namespace {

using arith::DecimalDigits;
using arith::Real48;

constexpr uint8_t kUpperBoundBytes[6] = {0xA5, 0x00, 0x40, 0xB7, 0x43, 0x3A};  // 1E11
constexpr uint8_t kLowerBoundBytes[6] = {0x5C, 0xCB, 0x0B, 0xFF, 0xEB, 0x2F};  // nearest to 1E-11
constexpr int kSignificantDigits = 11;
constexpr int kMaxDecimals = 11;

// Digit at `position` (1 = first significant digit) of an expansion; the
// places before and after the digits it holds are zeros.
char DigitAt(const DecimalDigits& number, int position) {
  // With three digits held, positions 1 to 3 read them and position 4 gives '0', so short
  // expansions pad to full width.
  bool held = position >= 1 && position <= static_cast<int>(number.Digits.size());
  return held ? number.Digits[position - 1] : '0';
}

// "12.500" becomes "12.5" and "-0.00" becomes "0". Text without a point returns at once, or "100"
// would shrink to "1".
void TrimPlainText(std::string* text) {
  if (text->find('.') == std::string::npos) return;
  while (!text->empty() && text->back() == '0') text->pop_back();
  if (!text->empty() && text->back() == '.') text->pop_back();
  if (*text == "-0" || *text == "-" || text->empty()) *text = "0";
}

std::string ScientificText(Real48 value) {
  DecimalDigits mantissa = arith::RoundHalfUp(arith::ExactDigits(value), kSignificantDigits);
  // Point counts the digits before the decimal point, while this form keeps one there: Point 12
  // gives E+11. It is read after rounding, which can carry into a new leading digit.
  int exponent = mantissa.Point - 1;
  std::string text(1, value.IsNegative() ? '-' : ' ');
  text += DigitAt(mantissa, 1);
  text += '.';
  for (int i = 2; i <= kSignificantDigits; ++i) text += DigitAt(mantissa, i);
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  // Two digits are enough, as Real48 magnitudes stay within about 1E-39 to 1E+38.
  text += static_cast<char>('0' + magnitude / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

}  // namespace

std::string FormatReal(Real48 value, uint8_t digits) {
  // Without this, zero would fall under the lower bound and come out in scientific form.
  if (value.IsZero()) return "0";
  static const Real48 upper_bound = Real48::FromBytes(kUpperBoundBytes);
  static const Real48 lower_bound = Real48::FromBytes(kLowerBoundBytes);
  Real48 magnitude = value.Abs();
  if (magnitude >= upper_bound || magnitude <= lower_bound) return ScientificText(value);
  std::string text = arith::FixedText(value, std::min<int>(digits, kMaxDecimals), kSignificantDigits);
  TrimPlainText(&text);
  return text;
}

}  // namespace zorvel
