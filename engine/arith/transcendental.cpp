// The five functions to 160 bits in integer arithmetic, rounded to extended
// precision: the same bits on every processor.
#include "transcendental.h"

#include <array>
#include <cmath>
#include <utility>

#include "fast_primitives.h"

namespace arith {

namespace {

constexpr int kLimbs = 5;  // 160 bits, 32 a limb

// (-1)^negative * 0.m * 2^exponent, m's limbs least significant first, its
// top bit set; zero when every limb is. Each step truncates to 160 bits, so
// a value of some tens of steps is within 2^-150 or so of the exact one: a
// result nearer to a rounding point than that (about one argument in 2^86
// lands there) could round the wrong way.
struct TWide {
  std::array<uint32_t, kLimbs> m{};
  int exponent = 0;
  bool negative = false;

  bool IsZero() const { return m[kLimbs - 1] == 0; }
};

// The 32 bits of the natural number limbs[0..count) from bit `from` up, zero
// outside it.
uint32_t BitsAt(const uint32_t* limbs, int count, int from) {
  int i = from >= 0 ? from / 32 : -((31 - from) / 32);
  auto limb = [&](int k) -> uint64_t { return k >= 0 && k < count ? limbs[k] : 0; };
  return static_cast<uint32_t>((limb(i) | (limb(i + 1) << 32)) >> (from - 32 * i));
}

// (-1)^negative * n * 2^(exponent - 32 count) for the natural number n =
// limbs[0..count), truncated to 160 bits.
TWide Normalized(const uint32_t* limbs, int count, int exponent, bool negative) {
  int top = count - 1;
  while (top >= 0 && limbs[top] == 0) --top;
  TWide r;
  if (top < 0) return r;
  const int shift = __builtin_clz(limbs[top]);
  auto limb = [&](int i) -> uint32_t { return i >= 0 ? limbs[i] : 0; };
  for (int k = 0; k < kLimbs; ++k) {
    int i = top - (kLimbs - 1 - k);
    r.m[k] = shift == 0 ? limb(i) : (limb(i) << shift) | (limb(i - 1) >> (32 - shift));
  }
  r.exponent = 32 * (top + 1) - shift + exponent - 32 * count;
  r.negative = negative;
  return r;
}

TWide FromExtended(Extended x) {
  TWide r;
  if (x.IsZero()) return r;
  r.m[kLimbs - 1] = static_cast<uint32_t>(x.Significand() >> 32);
  r.m[kLimbs - 2] = static_cast<uint32_t>(x.Significand());
  r.exponent = x.Exponent() + 64;
  r.negative = x.IsNegative();
  return r;
}

// Rounded to nearest even at 64 bits.
Extended ToExtended(const TWide& w) {
  if (w.IsZero()) return Extended();
  auto word = [&w](int k) { return (uint64_t{w.m[k]} << 32) | w.m[k - 1]; };
  bool sticky = false;
  for (int k = 0; k < kLimbs - 4; ++k) sticky |= w.m[k] != 0;
  return Extended::Rounded(w.negative, word(kLimbs - 1), word(kLimbs - 3), sticky, w.exponent - 128);
}

TWide Negated(TWide x) {
  x.negative = !x.negative && !x.IsZero();
  return x;
}

TWide Scaled(TWide x, int power_of_two) {
  if (!x.IsZero()) x.exponent += power_of_two;
  return x;
}

// Magnitudes: -1, 0 or 1.
int CompareMagnitude(const TWide& a, const TWide& b) {
  if (a.IsZero() || b.IsZero()) return a.IsZero() - b.IsZero() == 0 ? 0 : a.IsZero() ? -1 : 1;
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  for (int k = kLimbs - 1; k >= 0; --k) {
    if (a.m[k] != b.m[k]) return a.m[k] < b.m[k] ? -1 : 1;
  }
  return 0;
}

// In a frame of two guard limbs below and a carry limb above.
TWide Sum(TWide a, TWide b) {
  if (CompareMagnitude(a, b) < 0) std::swap(a, b);
  if (b.IsZero()) return a;
  constexpr int kFrame = kLimbs + 3;
  const int shift = a.exponent - b.exponent, limbs = shift / 32, bits = shift % 32;
  if (limbs >= kFrame) return a;
  uint32_t big[kFrame] = {}, small[kFrame];
  for (int k = 0; k < kLimbs; ++k) big[k + 2] = a.m[k];
  auto limb = [&b](int i) -> uint32_t { return i >= 0 && i < kLimbs ? b.m[i] : 0; };
  for (int k = 0; k < kFrame; ++k) {
    int i = k - 2 + limbs;
    small[k] = bits == 0 ? limb(i) : (limb(i) >> bits) | (limb(i + 1) << (32 - bits));
  }
  int64_t carry = 0;
  const int64_t sign = a.negative == b.negative ? 1 : -1;
  for (int k = 0; k < kFrame; ++k) {
    int64_t t = int64_t{big[k]} + sign * int64_t{small[k]} + carry;
    big[k] = static_cast<uint32_t>(t);
    carry = (t - int64_t{big[k]}) / (int64_t{1} << 32);
  }
  return Normalized(big, kFrame, a.exponent + 32, a.negative);
}

TWide Difference(const TWide& a, const TWide& b) { return Sum(a, Negated(b)); }

TWide Product(const TWide& a, const TWide& b) {
  uint32_t p[2 * kLimbs] = {};
  for (int i = 0; i < kLimbs; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < kLimbs; ++j) {
      uint64_t t = uint64_t{a.m[i]} * b.m[j] + p[i + j] + carry;
      p[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    p[i + kLimbs] = static_cast<uint32_t>(carry);
  }
  return Normalized(p, 2 * kLimbs, a.exponent + b.exponent, a.negative != b.negative);
}

// x / d with one limb more of quotient than x has.
TWide Quotient(const TWide& x, uint32_t d) {
  uint32_t q[kLimbs + 1];
  uint64_t rest = 0;
  for (int k = kLimbs; k >= 0; --k) {
    uint64_t current = (rest << 32) | (k > 0 ? x.m[k - 1] : 0);
    q[k] = static_cast<uint32_t>(current / d);
    rest = current % d;
  }
  return Normalized(q, kLimbs + 1, x.exponent, x.negative);
}

TWide FromDouble(double x) { return FromExtended(Extended(x)); }

// The constants, their first 160 bits (2 / pi: 448).
constexpr TWide kHalfPi{{0x29024E08, 0x80DC1CD1, 0xC4C6628B, 0x2168C234, 0xC90FDAA2}, 1, false};
constexpr TWide kLn2{{0x40F34326, 0x03F2F6AF, 0xC9E3B398, 0xD1CF79AB, 0xB17217F7}, 0, false};
constexpr int kTwoOverPiLimbs = 14;
constexpr uint32_t kTwoOverPi[kTwoOverPiLimbs] = {  // 2 / pi * 2^448
    0xB129A73E, 0xFE1DEB1C, 0x09D1921C, 0x06492EEA, 0x424DD2E0, 0xB7246E3A, 0xDEBBC561,
    0xFE5163AB, 0x3C439041, 0xDB629599, 0xF534DDC0, 0xFC2757D1, 0x4E441529, 0xA2F9836E};

const TWide& One() {
  static const TWide one = FromDouble(1.0);
  return one;
}

// |x| = (4k + quadrant) pi/2 + r with |r| <= pi/4, |x| < 2^128. Above pi/4,
// |x| * 2/pi from 448 bits of 2/pi: x's 64-bit significand times them is
// within 2^-320 of the exact product, whose fraction is at least 2^-70 or so
// away from a whole number for every Real48.
TWide Reduced(Extended x, int* quadrant) {
  *quadrant = 0;
  if (x.Abs() < Extended(0.78)) return FromExtended(x.Abs());
  constexpr int kCount = kTwoOverPiLimbs + 2;
  uint32_t q[kCount] = {};
  const uint32_t s[2] = {static_cast<uint32_t>(x.Significand()), static_cast<uint32_t>(x.Significand() >> 32)};
  for (int i = 0; i < 2; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < kTwoOverPiLimbs; ++j) {
      uint64_t t = uint64_t{s[i]} * kTwoOverPi[j] + q[i + j] + carry;
      q[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    q[i + kTwoOverPiLimbs] = static_cast<uint32_t>(carry);
  }
  const int point = 448 - x.Exponent();  // the bit of weight 1
  *quadrant = static_cast<int>(BitsAt(q, kCount, point) & 3);
  bool above_half = BitsAt(q, kCount, point - 1) & 1;
  for (int k = 0; k < kCount; ++k) {  // the whole part dropped
    int low = 32 * k;
    if (low >= point) q[k] = 0;
    if (low < point && point < low + 32) q[k] &= (uint32_t{1} << (point - low)) - 1;
  }
  TWide fraction = Normalized(q, kCount, 32 * kCount - point, false);
  if (above_half) {
    fraction = Difference(fraction, One());
    *quadrant = (*quadrant + 1) & 3;
  }
  return Product(fraction, kHalfPi);
}

// 1 / n!, made once: the series take their coefficients from it rather
// than dividing at each term.
constexpr int kTerms = 48;
const std::array<TWide, kTerms + 1>& InverseFactorials() {
  static const std::array<TWide, kTerms + 1> table = [] {
    std::array<TWide, kTerms + 1> t;
    t[0] = One();
    for (uint32_t n = 1; n <= kTerms; ++n) t[n] = Quotient(t[n - 1], n);
    return t;
  }();
  return table;
}

// The sum over k of (+-1)^k x^k / (first + step k)!, signs alternating when
// `alternate`, by Horner's rule from the first term below 2^-165 (|x| <
// 2^x.exponent, 1 / n! < 2^exponent of its entry).
TWide Series(const TWide& x, int first, int step, bool alternate) {
  const auto& inverse = InverseFactorials();
  int count = 1;  // the terms k < count
  while (first + step * count <= kTerms) {
    bool last = count * x.exponent + inverse[first + step * count].exponent <= -165;
    ++count;
    if (last) break;
  }
  auto coefficient = [&](int k) {
    return alternate && (k & 1) ? Negated(inverse[first + step * k]) : inverse[first + step * k];
  };
  TWide sum = coefficient(count - 1);
  for (int k = count - 2; k >= 0; --k) sum = Sum(Product(sum, x), coefficient(k));
  return sum;
}

// sin r and cos r, |r| <= pi/4.
TWide SinOf(const TWide& r, const TWide& r2) { return Product(r, Series(r2, 1, 2, true)); }
TWide CosOf(const TWide& r2) { return Series(r2, 0, 2, true); }

// sin x and cos x from one reduction.
void SineAndCosine(Extended x, TWide* sine, TWide* cosine) {
  int quadrant;
  TWide r = Reduced(x, &quadrant), r2 = Product(r, r);
  TWide s = SinOf(r, r2), c = CosOf(r2);
  // sin(q pi/2 + r) for q = 0..3: sin r, cos r, -sin r, -cos r; cos a quadrant on.
  TWide values[4] = {s, c, Negated(s), Negated(c)};
  *sine = values[quadrant];
  *cosine = values[(quadrant + 1) & 3];
  if (x.IsNegative()) *sine = Negated(*sine);
}

// sin x, or cos x.
TWide Sine(Extended x, bool cosine) {
  int quadrant;
  TWide r = Reduced(x, &quadrant), r2 = Product(r, r);
  if (cosine) {
    ++quadrant;
  } else if (x.IsNegative()) {
    quadrant += 2;
  }
  TWide v = quadrant & 1 ? CosOf(r2) : SinOf(r, r2);
  return quadrant & 2 ? Negated(v) : v;
}

// 1 / d by Newton's iteration from the double's, each step doubling the bits.
TWide Reciprocal(const TWide& d) {
  TWide m = d;
  m.exponent = 0;
  m.negative = false;
  TWide r = FromDouble(1.0 / ToExtended(m).ToDouble()), two = FromDouble(2.0);
  for (int i = 0; i < 3; ++i) r = Product(r, Difference(two, Product(m, r)));
  r = Scaled(r, -d.exponent);
  r.negative = d.negative;
  return r;
}

// atan x = y + atan d, y the double's atan x and d = tan(atan x - y) =
// (x cos y - sin y) / (cos y + x sin y), of the order of 2^-53: three terms of
// its series reach 2^-265.
TWide ArcTangent(Extended x) {
  double y = std::atan(x.ToDouble());
  TWide w = FromExtended(x), s, c;
  SineAndCosine(y, &s, &c);
  TWide d = Product(Difference(Product(w, c), s), Reciprocal(Sum(c, Product(w, s))));
  TWide d2 = Product(d, d), term = d, sum = d;
  for (uint32_t n = 3; n <= 5; n += 2) {
    term = Negated(Product(term, d2));
    sum = Sum(sum, Quotient(term, n));
  }
  return Sum(FromDouble(y), sum);
}

// e^x = 2^k e^r, r = x - k ln 2; e^r as (e^(r / 2^8))^(2^8), the series
// of the small argument being short.
TWide Exponential(Extended x) {
  constexpr int kHalvings = 8;
  double k = std::nearbyint(x.ToDouble() / 0.6931471805599453);
  TWide r = Scaled(Difference(FromExtended(x), Product(FromDouble(k), kLn2)), -kHalvings);
  TWide sum = Series(r, 0, 1, false);
  for (int i = 0; i < kHalvings; ++i) sum = Product(sum, sum);
  return Scaled(sum, static_cast<int>(k));
}

// ln x = y + ln(1 + u), y the double's ln x and u = x e^-y - 1, of the
// order of 2^-52: four terms of its series reach 2^-208. Within 2^-20 of 1,
// y = 0 and u = x - 1 exactly (for ln x near 0 to all of its bits): eight
// terms reach 2^-160 of it.
TWide Logarithm(Extended x) {
  const Extended one = 1.0;
  bool near_one = (x - one).Abs() < Extended(0x1p-20);
  double y = near_one ? 0.0
                      : std::log(std::ldexp(static_cast<double>(x.Significand()), -63)) +
                            (x.Exponent() + 63) * 0.6931471805599453;
  TWide u = Difference(Product(FromExtended(x), Exponential(-y)), One());
  TWide power = u, sum = u;
  for (uint32_t n = 2; n <= (near_one ? 8u : 4u); ++n) {
    power = Negated(Product(power, u));
    sum = Sum(sum, Quotient(power, n));
  }
  return Sum(FromDouble(y), sum);
}

// Beyond these, e^x is out of every range that a step can narrow from.
constexpr double kExpLimit = 20000;

double InDouble(TTranscendental f, double x) {
  switch (f) {
    case tfSin: return std::sin(x);
    case tfCos: return std::cos(x);
    case tfArcTan: return std::atan(x);
    case tfExp: return std::exp(x);
    case tfLn: break;
  }
  return std::log(x);
}

// The arguments whose value is exact (f(0), ln 1) or out of range of the
// series, where the double's value is the one.
bool Plain(TTranscendental f, Extended x) {
  if (!x.IsFinite() || x.IsZero()) return true;
  if (f == tfLn) return !(x > Extended()) || x == Extended(1.0);
  return f == tfExp && !(x.Abs() < Extended(kExpLimit));
}

}  // namespace

Extended ExtendedValue(TTranscendental f, Extended x) {
  if (Plain(f, x)) return InDouble(f, x.ToDouble());
  switch (f) {
    case tfSin: return ToExtended(Sine(x, false));
    case tfCos: return ToExtended(Sine(x, true));
    case tfArcTan: return ToExtended(ArcTangent(x));
    case tfExp: return ToExtended(Exponential(x));
    case tfLn: break;
  }
  return ToExtended(Logarithm(x));
}

Real48 RoundedPrecisely(TTranscendental f, Real48 x) {
  return fast::GuardedExtended(ExtendedValue(f, x.Widen()));
}

}  // namespace arith
