// Real48: the 6-byte floating-point number that every real value of KWO and
// ZORVEL is.
//
// Storage form, least significant byte first: byte 0 is the exponent e biased
// by 129; bytes 1..5 hold 39 fraction bits, least significant byte first; the
// top bit of byte 5 is the sign. For e in 1..255 the value is
// (-1)^sign * (1 + fraction / 2^39) * 2^(e - 129); e = 0 means zero whatever
// the other bytes hold, and zero is written as six zero bytes. Seen as three
// little-endian 16-bit words this is the form handed over at the boundary.
//
// Range: 2^-128 .. (2 - 2^-39) * 2^126; 40 significant bits; no infinity, no
// NaN, no denormals. Every Real48 is exactly a double, which is how it is held
// here: widening to extended precision (extended.h) is exact, and narrowing
// (Narrow) is the only way in.
#ifndef KWO_ENGINE_ARITH_REAL48_H_
#define KWO_ENGINE_ARITH_REAL48_H_

#include <cstdint>
#include <cstring>

#include "extended.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the storage form is moved as a little-endian whole");

namespace arith {

enum class Narrowing : uint8_t {
  kOk,        // *out holds the rounded value (zero for magnitudes below 2^-128)
  kOverflow,  // the rounded magnitude is 2^127 or more; *out is untouched
  kInvalid,   // x is not a number; *out is untouched
};

class Real48;

// Rounds x to the nearest 40-bit significand, ties away from zero; a rounded
// magnitude below 2^-128 becomes zero without any report.
Narrowing Narrow(Extended x, Real48* out);

class Real48 {
 public:
  constexpr Real48() = default;

  // Exact decoding and encoding of the storage form. Inline: every value
  // crossing the library boundary goes through them.
  static Real48 FromBytes(const uint8_t bytes[6]) { return Real48(ValueOf(Load48(bytes))); }
  static Real48 FromWords(const uint16_t words[3]) { return Real48(ValueOf(Load48(words))); }
  void ToBytes(uint8_t bytes[6]) const { Store48(StorageOf(value_), bytes); }
  void ToWords(uint16_t words[3]) const { Store48(StorageOf(value_), words); }

  // Whether a double is a Real48 value: zero, or at most 40 significant bits
  // and a magnitude within range.
  static bool IsExact(double value);
  // A double that is known to be a Real48 value already. Checked in debug
  // builds; anything else must go through Narrow.
  static Real48 FromExact(double value);

  constexpr double ToDouble() const { return value_; }
  Extended Widen() const { return value_; }
  constexpr bool IsZero() const { return value_ == 0.0; }
  constexpr bool IsNegative() const { return value_ < 0.0; }

  // Negation and absolute value are exact; the negation of zero is zero.
  constexpr Real48 operator-() const { return Real48(value_ == 0.0 ? 0.0 : -value_); }
  constexpr Real48 Abs() const { return Real48(value_ < 0.0 ? -value_ : value_); }

  friend constexpr bool operator==(Real48 a, Real48 b) { return a.value_ == b.value_; }
  friend constexpr bool operator!=(Real48 a, Real48 b) { return a.value_ != b.value_; }
  friend constexpr bool operator<(Real48 a, Real48 b) { return a.value_ < b.value_; }
  friend constexpr bool operator<=(Real48 a, Real48 b) { return a.value_ <= b.value_; }
  friend constexpr bool operator>(Real48 a, Real48 b) { return a.value_ > b.value_; }
  friend constexpr bool operator>=(Real48 a, Real48 b) { return a.value_ >= b.value_; }

 private:
  explicit constexpr Real48(double value) : value_(value) {}
  friend Narrowing Narrow(Extended x, Real48* out);

  // A Real48 maps onto a double bit for bit: the same sign, the exponent
  // rebased from 129 to 1023, and the 39 fraction bits at the top of the 52.
  static constexpr int kExponentShift = 1023 - 129;
  static constexpr int kDroppedBits = 52 - 39;
  // Where the fraction and the sign are in each form.
  static constexpr uint64_t kStorageFraction = ((uint64_t{1} << 39) - 1) << 8;
  static constexpr uint64_t kStorageSign = uint64_t{1} << 47;
  static constexpr uint64_t kDoubleFraction = kStorageFraction << (kDroppedBits - 8);

  static uint64_t BitsOf(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
  }
  static double DoubleOf(uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
  }
  // The 48 bits of the storage form, byte 0 lowest. Each field moves by one
  // shift; the exponent byte takes the double's exponent less the rebase
  // (its sign bit falls outside the byte).
  static uint64_t StorageOf(double value) {
    if (value == 0.0) return 0;
    uint64_t bits = BitsOf(value);
    return ((bits >> (kDroppedBits - 8)) & kStorageFraction) | ((bits >> (63 - 47)) & kStorageSign) |
           (((bits >> 52) - kExponentShift) & 0xFF);
  }
  static double ValueOf(uint64_t storage) {
    uint64_t exponent = storage & 0xFF;
    if (exponent == 0) return 0.0;
    return DoubleOf(((storage & kStorageSign) << (63 - 47)) | ((storage << (kDroppedBits - 8)) & kDoubleFraction) |
                    ((exponent + kExponentShift) << 52));
  }
  // The 6 bytes as one little-endian whole, moved as 4 + 2 bytes as a copy
  // of the boundary's 6-byte struct is: a load that spans more than one
  // earlier store stalls the processor.
  static uint64_t Load48(const void* from) {
    uint32_t low;
    uint16_t high;
    std::memcpy(&low, from, sizeof low);
    std::memcpy(&high, static_cast<const char*>(from) + sizeof low, sizeof high);
    return low | (uint64_t{high} << 32);
  }
  static void Store48(uint64_t storage, void* to) {
    uint32_t low = static_cast<uint32_t>(storage);
    uint16_t high = static_cast<uint16_t>(storage >> 32);
    std::memcpy(to, &low, sizeof low);
    std::memcpy(static_cast<char*>(to) + sizeof low, &high, sizeof high);
  }
  friend class TFastNarrowing;  // narrow_fast.h: narrowing of doubles

  double value_ = 0.0;
};

// Narrow for values that cannot overflow in practice (decoded constants,
// pixel counts); an overflow or a NaN gives zero.
Real48 NarrowOrZero(Extended x);

}  // namespace arith

#endif  // KWO_ENGINE_ARITH_REAL48_H_
