#include "decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace arith {

namespace {

// A natural number in base 2^32, least significant limb first, without
// leading zero limbs. Only what exact decimal conversion needs.
class BigNat {
 public:
  explicit BigNat(uint64_t value) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<uint32_t>(value));
  }

  // *this = *this * factor + addend.
  void MulAdd(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t& limb : limbs_) {
      carry += uint64_t{limb} * factor;
      limb = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  // *this *= base^count.
  void MulPower(uint32_t base, int64_t count) {
    while (count > 0) {
      uint32_t chunk = 1;
      for (; count > 0 && chunk <= UINT32_MAX / base; --count) chunk *= base;
      MulAdd(chunk, 0);
    }
  }

  // *this /= divisor; returns the remainder.
  uint32_t DivMod(uint32_t divisor) {
    uint64_t remainder = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      uint64_t current = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    Trim();
    return static_cast<uint32_t>(remainder);
  }

  void ShiftLeft(int bits) {
    if (limbs_.empty()) return;
    limbs_.insert(limbs_.begin(), static_cast<size_t>(bits / 32), 0);
    int shift = bits % 32;
    if (shift == 0) return;
    uint32_t carry = 0;
    for (uint32_t& limb : limbs_) {
      uint32_t next = limb >> (32 - shift);
      limb = (limb << shift) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  void ShiftRightOne() {
    for (size_t i = 0; i < limbs_.size(); ++i) {
      uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
      limbs_[i] = (limbs_[i] >> 1) | high;
    }
    Trim();
  }

  // Requires *this >= other.
  void Subtract(const BigNat& other) {
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      int64_t current = int64_t{limbs_[i]} - borrow - (i < other.limbs_.size() ? int64_t{other.limbs_[i]} : 0);
      borrow = current < 0;
      limbs_[i] = static_cast<uint32_t>(current + (borrow << 32));
    }
    Trim();
  }

  int BitLength() const {
    if (limbs_.empty()) return 0;
    int bits = 32 * static_cast<int>(limbs_.size() - 1);
    for (uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }

  bool IsZero() const { return limbs_.empty(); }

  friend bool operator>=(const BigNat& a, const BigNat& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() > b.limbs_.size();
    return !std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(), b.limbs_.rend());
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<uint32_t> limbs_;
};

constexpr uint32_t kDecimalChunk = 1000000000;  // 10^9, the largest power of ten in a limb
constexpr int kChunkDigits = 9;

// Decimal digits of n, without leading zeros ("" for zero); consumes n.
std::string DecimalText(BigNat n) {
  std::string reversed;
  while (!n.IsZero()) {
    uint32_t chunk = n.DivMod(kDecimalChunk);
    for (int i = 0; i < kChunkDigits; ++i, chunk /= 10) reversed.push_back(static_cast<char>('0' + chunk % 10));
  }
  while (!reversed.empty() && reversed.back() == '0') reversed.pop_back();
  return std::string(reversed.rbegin(), reversed.rend());
}

void DropTrailingZeros(DecimalDigits* d) {
  d->Digits.erase(d->Digits.find_last_not_of('0') + 1);
  if (d->Digits.empty()) d->Point = 0;
}

// floor(num / den), known to be below 2^bits (bits <= 64).
uint64_t Quotient(BigNat num, BigNat den, int bits) {
  den.ShiftLeft(bits - 1);
  uint64_t q = 0;
  for (int i = 0; i < bits; ++i) {
    q <<= 1;
    if (num >= den) {
      num.Subtract(den);
      q |= 1;
    }
    den.ShiftRightOne();
  }
  return q;
}

// A parsed decimal: (-1)^Negative * Significand * 10^Exponent, with the
// significand's leading and trailing zeros removed ("" for zero).
struct DecimalNumber {
  bool Negative = false;
  std::string Significand;
  int64_t Exponent = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Far beyond any exponent that could matter; keeps the arithmetic in range
// for texts of any length.
constexpr int64_t kExponentCap = int64_t{1} << 40;

// Parses [+-]digits[.[digits]][(E|e)[+-]digits], the whole text.
bool ParseDecimal(std::string_view text, DecimalNumber* out) {
  size_t i = 0;
  auto take_sign = [&] {
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    return negative;
  };
  auto take_digit = [&](bool fraction) {
    if (!(i < text.size() && IsDigit(text[i]))) return false;
    if (!(text[i] == '0' && out->Significand.empty())) out->Significand.push_back(text[i]);
    if (fraction) --out->Exponent;
    ++i;
    return true;
  };
  out->Negative = take_sign();
  if (!take_digit(false)) return false;
  while (take_digit(false)) {}
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (take_digit(true)) {}
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative = take_sign();
    if (!(i < text.size() && IsDigit(text[i]))) return false;
    int64_t exponent = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
    out->Exponent += negative ? -exponent : exponent;
  }
  size_t kept = out->Significand.find_last_not_of('0') + 1;
  out->Exponent += static_cast<int64_t>(out->Significand.size() - kept);
  out->Significand.resize(kept);
  return i == text.size();
}

// Decimal orders of magnitude outside which no rounding can bring a value
// back into the Real48 range (2.9E-39 .. 1.7E38).
constexpr int64_t kLowestOrder = -39;
constexpr int64_t kHighestOrder = 39;

// The Real48 nearest to a positive decimal value, ties away from zero.
Narrowing NearestReal48(const DecimalNumber& d, Real48* out) {
  int64_t order = static_cast<int64_t>(d.Significand.size()) + d.Exponent;  // value < 10^order
  if (d.Significand.empty() || order < kLowestOrder) {
    *out = Real48();
    return Narrowing::kOk;
  }
  if (order > kHighestOrder) return Narrowing::kOverflow;
  BigNat num(0), den(1);
  for (char c : d.Significand) num.MulAdd(10, static_cast<uint32_t>(c - '0'));
  (d.Exponent >= 0 ? num : den).MulPower(10, d.Exponent >= 0 ? d.Exponent : -d.Exponent);
  // Scale so that q = floor(num / den * 2^shift) has 41 or 42 bits.
  int shift = 41 - num.BitLength() + den.BitLength();
  (shift >= 0 ? num : den).ShiftLeft(shift >= 0 ? shift : -shift);
  uint64_t q = Quotient(num, den, 42);
  if (q >> 41) {
    q >>= 1;  // floor of a floor: still the exact 41 leading bits
    --shift;
  }
  // 40 bits kept; the 41st decides, a tie going away from zero.
  uint64_t significand = (q >> 1) + (q & 1);
  double magnitude = std::ldexp(static_cast<double>(significand), 1 - shift);  // exact: 41 bits at most, in range
  return Narrow(d.Negative ? -magnitude : magnitude, out);
}

}  // namespace

DecimalDigits ExactDigits(Real48 value) {
  DecimalDigits result;
  if (value.IsZero()) return result;
  int exponent = 0;
  double fraction = std::frexp(value.Abs().ToDouble(), &exponent);  // in [0.5, 1)
  constexpr int kSignificandBits = 40;
  BigNat n(static_cast<uint64_t>(std::ldexp(fraction, kSignificandBits)));
  exponent -= kSignificandBits;
  // m * 2^-k is m * 5^k / 10^k.
  int scale = 0;
  if (exponent >= 0) {
    n.ShiftLeft(exponent);
  } else {
    n.MulPower(5, -exponent);
    scale = -exponent;
  }
  result.Digits = DecimalText(n);
  result.Point = static_cast<int>(result.Digits.size()) - scale;
  DropTrailingZeros(&result);
  return result;
}

DecimalDigits RoundHalfUp(const DecimalDigits& exact, int kept_digits) {
  if (kept_digits >= static_cast<int>(exact.Digits.size())) return exact;
  DecimalDigits result{exact.Digits.substr(0, static_cast<size_t>(std::max(kept_digits, 0))), exact.Point};
  if (kept_digits >= 0 && exact.Digits[static_cast<size_t>(kept_digits)] >= '5') {
    size_t last = result.Digits.find_last_not_of('9');
    if (last == std::string::npos) {
      result.Digits = "1";
      ++result.Point;
    } else {
      result.Digits.resize(last + 1);
      ++result.Digits[last];
    }
  }
  DropTrailingZeros(&result);
  return result;
}

std::string FixedText(Real48 value, int decimals, int significant) {
  decimals = std::max(decimals, 0);
  DecimalDigits exact = ExactDigits(value);
  DecimalDigits rounded = RoundHalfUp(exact, std::min(exact.Point + decimals, significant));
  // The digit of weight 10^(Point - 1 - i).
  auto digit = [&rounded](int i) {
    return i >= 0 && i < static_cast<int>(rounded.Digits.size()) ? rounded.Digits[static_cast<size_t>(i)] : '0';
  };
  std::string text = value.IsNegative() ? "-" : "";
  if (rounded.Point <= 0) text += '0';
  for (int i = 0; i < rounded.Point; ++i) text += digit(i);
  if (decimals > 0) text += '.';
  for (int i = 0; i < decimals; ++i) text += digit(rounded.Point + i);
  return text;
}

namespace {

// A whole number of at most 12 digits, the usual literal of a formula, is
// below 2^40 and so exactly a Real48: no big number needed.
constexpr size_t kExactDigits = 12;

bool ShortWhole(std::string_view text, Real48* out) {
  if (text.empty() || text.size() > kExactDigits) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  *out = Real48::FromExact(static_cast<double>(value));
  return true;
}

}  // namespace

Narrowing DecimalToReal48(std::string_view text, Real48* out) {
  if (ShortWhole(text, out)) return Narrowing::kOk;
  DecimalNumber number;
  if (!ParseDecimal(text, &number)) return Narrowing::kInvalid;
  return NearestReal48(number, out);
}

}  // namespace arith
