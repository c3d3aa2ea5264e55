#include "real48.h"

#include <cassert>
#include <cmath>

namespace arith {

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr uint64_t kHiddenBit = uint64_t{1} << kFractionBits;

}  // namespace

Real48 Real48::FromBytes(const uint8_t bytes[6]) {
  int e = bytes[0];
  if (e == 0) return Real48();
  uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  bool negative = (fraction >> kFractionBits) & 1;
  fraction &= kHiddenBit - 1;
  double magnitude = std::ldexp(static_cast<double>(kHiddenBit | fraction), e - kBias - kFractionBits);
  return Real48(negative ? -magnitude : magnitude);
}

Real48 Real48::FromWords(const uint16_t words[3]) {
  uint8_t bytes[6];
  for (int i = 0; i < 3; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  return FromBytes(bytes);
}

void Real48::ToBytes(uint8_t bytes[6]) const {
  for (int i = 0; i < 6; ++i) bytes[i] = 0;
  if (value_ == 0.0) return;
  int k = 0;
  double m = std::frexp(value_ < 0 ? -value_ : value_, &k);  // m in [0.5, 1)
  uint64_t significand = static_cast<uint64_t>(std::ldexp(m, kFractionBits + 1));
  uint64_t fraction = significand & (kHiddenBit - 1);
  if (value_ < 0) fraction |= kHiddenBit;
  bytes[0] = static_cast<uint8_t>(k - 1 + kBias);
  for (int i = 1; i <= 5; ++i) {
    bytes[i] = static_cast<uint8_t>(fraction & 0xFF);
    fraction >>= 8;
  }
}

void Real48::ToWords(uint16_t words[3]) const {
  uint8_t bytes[6];
  ToBytes(bytes);
  for (int i = 0; i < 3; ++i) words[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

Real48 Real48::FromExact(double value) {
  Real48 r;
  [[maybe_unused]] Narrowing n = Narrow(value, &r);
  assert(n == Narrowing::kOk && r.value_ == value);
  return r;
}

Real48 NarrowOrZero(long double x) {
  Real48 r;
  return Narrow(x, &r) == Narrowing::kOk ? r : Real48();
}

}  // namespace arith
