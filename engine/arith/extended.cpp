// Extended's arithmetic on 64-bit integer halves (no 128-bit integer type:
// 32-bit targets have none).
#include "extended.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace arith {

namespace {

// A 128-bit natural number.
struct U128 {
  uint64_t high = 0, low = 0;
};

U128 Product(uint64_t a, uint64_t b) {
  constexpr uint64_t kHalf = 0xFFFFFFFF;
  uint64_t a0 = a & kHalf, a1 = a >> 32, b0 = b & kHalf, b1 = b >> 32;
  uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  uint64_t middle = (p00 >> 32) + (p01 & kHalf) + (p10 & kHalf);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kHalf)};
}

bool Less(U128 a, U128 b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }

U128 Minus(U128 a, U128 b) { return {a.high - b.high - (a.low < b.low), a.low - b.low}; }

U128 Plus(U128 a, U128 b) {
  uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low), low};
}

// a * 4 + two bits.
U128 TimesFourPlus(U128 a, uint64_t bits) { return {(a.high << 2) | (a.low >> 62), (a.low << 2) | bits}; }

// b.significand shifted right by d bits into a frame whose top word is
// a's significand; bits shifted out of the frame are jammed into its lowest
// bit, which keeps the rounding of the sum or difference exact.
U128 Aligned(uint64_t significand, int d) {
  if (d == 0) return {significand, 0};
  if (d < 64) return {significand >> d, significand << (64 - d)};
  if (d == 64) return {0, significand};
  if (d < 128) return {0, (significand >> (d - 64)) | ((significand << (128 - d)) != 0)};
  return {0, 1};
}

// The integer square root of m, and m less its square.
uint64_t RootOf(U128 m, U128* remainder) {
  U128 rest;
  uint64_t root = 0;
  for (int i = 63; i >= 0; --i) {
    uint64_t bits = i >= 32 ? m.high >> (2 * i - 64) : m.low >> (2 * i);
    rest = TimesFourPlus(rest, bits & 3);
    U128 trial = TimesFourPlus({0, root}, 1);  // 4 root + 1
    root <<= 1;
    if (!Less(rest, trial)) {
      rest = Minus(rest, trial);
      root |= 1;
    }
  }
  *remainder = rest;
  return root;
}

// x in a step on an infinity or a NaN, or as the dividend of a zero
// divisor, taken in double: a finite nonzero x counts there by its sign
// alone, and as such it stays nonzero even beyond double's range.
double StandIn(Extended x) {
  if (!x.IsFinite() || x.IsZero()) return x.ToDouble();
  return x.IsNegative() ? -1.0 : 1.0;
}

}  // namespace

Extended::Extended(double x) {
  if (std::isnan(x)) {
    kind_ = Kind::kNaN;
    return;
  }
  negative_ = std::signbit(x);
  if (std::isinf(x)) {
    kind_ = Kind::kInfinite;
    return;
  }
  if (x == 0) return;
  // From the bits: a normal double's 52 stored bits below its implicit one;
  // a subnormal's, of exponent field 1, normalised by FromParts.
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  *this = FromParts(negative_, field == 0 ? fraction : fraction | (uint64_t{1} << 52), (field == 0 ? 1 : field) - 1075);
}

Extended Extended::FromParts(bool negative, uint64_t significand, int exponent) {
  Extended r;
  r.negative_ = negative;
  if (significand == 0) return r;
  int shift = __builtin_clzll(significand);
  r.significand_ = significand << shift;
  r.exponent_ = exponent - shift;
  return r;
}

Extended Extended::Rounded(bool negative, uint64_t high, uint64_t low, bool sticky, int exponent) {
  if (high == 0) {
    if (low == 0) return FromParts(negative, 0, 0);
    high = low;
    low = 0;
    exponent -= 64;
  }
  int shift = __builtin_clzll(high);
  if (shift != 0) {
    high = (high << shift) | (low >> (64 - shift));
    low <<= shift;
    exponent -= shift;
  }
  bool half = low >> 63, beyond = (low << 1) != 0 || sticky;
  if (half && (beyond || (high & 1))) {
    if (++high == 0) {
      high = uint64_t{1} << 63;
      ++exponent;
    }
  }
  return FromParts(negative, high, exponent + 64);
}

// Below 2^-1022 a double holds fewer than 53 bits: more are dropped here, as
// ldexp would round the 53 kept a second time.
double Extended::ToDouble() const {
  if (kind_ == Kind::kNaN) return std::nan("");
  double magnitude = HUGE_VAL;
  if (kind_ == Kind::kFinite) {
    const int drop = std::max(11, -1074 - exponent_);
    const uint64_t half = drop <= 64 ? uint64_t{1} << (drop - 1) : 0;
    uint64_t kept = drop < 64 ? significand_ >> drop : 0;
    const uint64_t dropped = drop < 64 ? significand_ & ((half << 1) - 1) : drop == 64 ? significand_ : 0;
    if (half != 0 && (dropped > half || (dropped == half && (kept & 1)))) ++kept;
    magnitude = std::ldexp(static_cast<double>(kept), exponent_ + drop);
  }
  return negative_ ? -magnitude : magnitude;
}

Extended operator+(Extended a, Extended b) {
  if (Extended::Special(a, b)) return StandIn(a) + StandIn(b);
  if (b.IsZero()) return a.IsZero() ? Extended::FromParts(a.negative_ && b.negative_, 0, 0) : a;
  if (a.IsZero()) return b;
  if (a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ < b.significand_)) std::swap(a, b);
  U128 big{a.significand_, 0};
  U128 small = Aligned(b.significand_, a.exponent_ - b.exponent_);
  if (a.negative_ != b.negative_) {
    U128 d = Minus(big, small);
    return Extended::Rounded(a.negative_ && (d.high | d.low) != 0, d.high, d.low, false, a.exponent_ - 64);
  }
  U128 s = Plus(big, small);
  if (!Less(s, big)) return Extended::Rounded(a.negative_, s.high, s.low, false, a.exponent_ - 64);
  // Carried out of the frame: one bit lower, the bit shifted out kept as sticky.
  return Extended::Rounded(a.negative_, (s.high >> 1) | (uint64_t{1} << 63), (s.low >> 1) | (s.high << 63), s.low & 1,
                           a.exponent_ - 63);
}

Extended operator*(Extended a, Extended b) {
  if (Extended::Special(a, b)) return StandIn(a) * StandIn(b);
  U128 p = Product(a.significand_, b.significand_);
  return Extended::Rounded(a.negative_ != b.negative_, p.high, p.low, false, a.exponent_ + b.exponent_);
}

// The quotient's 66 leading bits by long division, the remainder as sticky.
Extended operator/(Extended a, Extended b) {
  if (Extended::Special(a, b) || b.IsZero()) return StandIn(a) / StandIn(b);
  bool negative = a.negative_ != b.negative_;
  if (a.IsZero()) return Extended::FromParts(negative, 0, 0);
  uint64_t rest = a.significand_, divisor = b.significand_;
  U128 q;
  bool top = false;  // the bit of rest above its 64
  for (int i = 0; i < 66; ++i) {
    bool bit = top || rest >= divisor;
    if (bit) rest -= divisor;
    q = {(q.high << 1) | (q.low >> 63), (q.low << 1) | bit};
    top = rest >> 63;
    rest <<= 1;
  }
  return Extended::Rounded(negative, q.high, q.low, top || rest != 0, a.exponent_ - b.exponent_ - 65);
}

// The root of significand * 2^k (k = 63 or 64, the exponent left even) is a
// 64-bit integer s with remainder r; it is never halfway between s and s + 1,
// and is above it exactly when r > s.
Extended Sqrt(Extended x) {
  if (!x.IsFinite() || (x.negative_ && !x.IsZero())) return std::sqrt(StandIn(x));
  if (x.IsZero()) return x;
  int k = (x.exponent_ & 1) ? 63 : 64;
  U128 m = k == 63 ? U128{x.significand_ >> 1, x.significand_ << 63} : U128{x.significand_, 0};
  U128 remainder;
  uint64_t root = RootOf(m, &remainder);
  bool up = Less({0, root}, remainder);
  return Extended::Rounded(false, up && root + 1 == 0, root + up, false, (x.exponent_ - k) / 2);
}

Extended Trunc(Extended x) {
  if (!x.IsFinite() || x.exponent_ >= 0) return x;
  if (x.exponent_ <= -64) return Extended::FromParts(x.negative_, 0, 0);
  return Extended::FromParts(x.negative_, x.significand_ & ~((uint64_t{1} << -x.exponent_) - 1), x.exponent_);
}

int Extended::Compare(Extended a, Extended b) {
  if (a.kind_ == Kind::kNaN || b.kind_ == Kind::kNaN) return 2;
  auto sign = [](Extended x) { return x.IsZero() ? 0 : x.negative_ ? -1 : 1; };
  int sa = sign(a), sb = sign(b);
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  int m;
  if (a.kind_ == Kind::kInfinite || b.kind_ == Kind::kInfinite) {
    m = (a.kind_ == Kind::kInfinite) - (b.kind_ == Kind::kInfinite);
  } else if (a.exponent_ != b.exponent_) {
    m = a.exponent_ < b.exponent_ ? -1 : 1;
  } else {
    m = a.significand_ == b.significand_ ? 0 : a.significand_ < b.significand_ ? -1 : 1;
  }
  return sa * m;
}

}  // namespace arith
