// Extended: a binary floating-point number with a 64-bit significand, in
// which the arithmetic's steps are computed before they are narrowed to
// Real48.
//
// Done in integers so that every processor gives the same bits: + - * / and
// the square root are the exact results rounded to nearest even at 64 bits,
// as an x87 unit computes in extended precision; comparisons, negation and
// widening from double are exact. The exponent is a plain int, far wider than
// anything a Real48 computation reaches, so no step underflows or overflows;
// infinities and NaNs come only from doubles, and a step on one of them (or
// a division by zero, or the root of a negative number) gives what the same
// step in double gives, a finite nonzero value there counting as a double of
// its sign (also beyond double's range).
#ifndef KWO_ENGINE_ARITH_EXTENDED_H_
#define KWO_ENGINE_ARITH_EXTENDED_H_

#include <cstdint>

namespace arith {

class Extended {
 public:
  constexpr Extended() = default;
  // Exact; implicit, as a double is an Extended value.
  Extended(double x);  // NOLINT(google-explicit-constructor)

  // (-1)^negative * significand * 2^exponent, exact (significand != 0 or zero).
  static Extended FromParts(bool negative, uint64_t significand, int exponent);
  // The same, rounded to nearest even from a 128-bit significand high:low
  // and a sticky bit that stands for a nonzero remainder below low.
  static Extended Rounded(bool negative, uint64_t high, uint64_t low, bool sticky, int exponent);

  // Rounded to nearest even (a value beyond double's range goes as ldexp takes it).
  double ToDouble() const;

  bool IsFinite() const { return kind_ == Kind::kFinite; }
  bool IsNaN() const { return kind_ == Kind::kNaN; }
  bool IsZero() const { return kind_ == Kind::kFinite && significand_ == 0; }
  bool IsNegative() const { return negative_; }
  // For a finite nonzero value: value = Significand() * 2^Exponent(), the
  // significand's top bit set.
  uint64_t Significand() const { return significand_; }
  int Exponent() const { return exponent_; }

  Extended operator-() const {
    Extended r = *this;
    r.negative_ = !negative_;
    return r;
  }
  Extended Abs() const {
    Extended r = *this;
    r.negative_ = false;
    return r;
  }

  friend Extended operator+(Extended a, Extended b);
  friend Extended operator-(Extended a, Extended b) { return a + -b; }
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);
  friend Extended Sqrt(Extended x);
  // Rounded toward zero to a whole number (exact).
  friend Extended Trunc(Extended x);

  // Ordered comparisons are false when either side is a NaN.
  friend bool operator==(Extended a, Extended b) { return Compare(a, b) == 0; }
  friend bool operator!=(Extended a, Extended b) { return !(a == b); }
  friend bool operator<(Extended a, Extended b) { return Compare(a, b) == -1; }
  friend bool operator>(Extended a, Extended b) { return Compare(a, b) == 1; }
  friend bool operator<=(Extended a, Extended b) { return a < b || a == b; }
  friend bool operator>=(Extended a, Extended b) { return a > b || a == b; }

 private:
  enum class Kind : uint8_t { kFinite, kInfinite, kNaN };

  // -1, 0 or 1; 2 when unordered.
  static int Compare(Extended a, Extended b);
  // A step on a NaN or an infinity, or one that makes them, taken in double.
  static bool Special(Extended a, Extended b) { return a.kind_ != Kind::kFinite || b.kind_ != Kind::kFinite; }

  uint64_t significand_ = 0;  // zero, or its top bit set
  int exponent_ = 0;
  bool negative_ = false;
  Kind kind_ = Kind::kFinite;
};

Extended Sqrt(Extended x);
Extended Trunc(Extended x);

}  // namespace arith

#endif  // KWO_ENGINE_ARITH_EXTENDED_H_
