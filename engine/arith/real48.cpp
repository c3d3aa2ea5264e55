#include "real48.h"

#include <cassert>
#include <cstring>

namespace arith {

namespace {

// A Real48 maps onto a double bit for bit: the same sign, the exponent
// rebased from 129 to 1023, and the 39 fraction bits at the top of the 52.
constexpr int kExponentShift = 1023 - 129;
constexpr int kDroppedBits = 52 - 39;
constexpr uint64_t kFractionMask = (uint64_t{1} << 39) - 1;
constexpr uint64_t kSignBit = uint64_t{1} << 63;

uint64_t BitsOf(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

double DoubleOf(uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// The 48 bits of the storage form, byte 0 lowest.
uint64_t StorageOf(double value) {
  if (value == 0.0) return 0;
  uint64_t bits = BitsOf(value);
  uint64_t exponent = ((bits >> 52) & 0x7FF) - kExponentShift;
  uint64_t fraction = (bits >> kDroppedBits) & kFractionMask;
  uint64_t sign = bits >> 63;
  return exponent | (fraction << 8) | (sign << 47);
}

double ValueOf(uint64_t storage) {
  uint64_t exponent = storage & 0xFF;
  if (exponent == 0) return 0.0;
  uint64_t fraction = (storage >> 8) & kFractionMask;
  uint64_t sign = (storage >> 47) & 1;
  return DoubleOf((sign << 63) | ((exponent + kExponentShift) << 52) | (fraction << kDroppedBits));
}

}  // namespace

Real48 Real48::FromBytes(const uint8_t bytes[6]) {
  uint64_t storage = 0;
  for (int i = 5; i >= 0; --i) storage = (storage << 8) | bytes[i];
  return Real48(ValueOf(storage));
}

Real48 Real48::FromWords(const uint16_t words[3]) {
  uint64_t storage = words[0] | (uint64_t{words[1]} << 16) | (uint64_t{words[2]} << 32);
  return Real48(ValueOf(storage));
}

void Real48::ToBytes(uint8_t bytes[6]) const {
  uint64_t storage = StorageOf(value_);
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<uint8_t>(storage >> (8 * i));
}

void Real48::ToWords(uint16_t words[3]) const {
  uint64_t storage = StorageOf(value_);
  for (int i = 0; i < 3; ++i) words[i] = static_cast<uint16_t>(storage >> (16 * i));
}

bool Real48::IsExact(double value) {
  if (value == 0.0) return true;
  uint64_t bits = BitsOf(value) & ~kSignBit;
  uint64_t exponent = bits >> 52;
  return (bits & ((uint64_t{1} << kDroppedBits) - 1)) == 0 && exponent >= 1 + kExponentShift &&
         exponent <= 255 + kExponentShift;
}

Real48 Real48::FromExact(double value) {
  assert(IsExact(value));
  return Real48(value == 0.0 ? 0.0 : value);
}

Real48 NarrowOrZero(long double x) {
  Real48 r;
  return Narrow(x, &r) == Narrowing::kOk ? r : Real48();
}

}  // namespace arith
