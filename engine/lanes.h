// The plan's step codes and the vector forms of the cheap ones, which run a
// step over a block of samples at once (the plan's lanes).
//
// A vector form gives, in each lane, what the step's scalar primitive
// (arith/fast_primitives.h) gives, bit for bit, or leaves the lane to it:
// it does the same double operations and the same bit tests, and hands back
// every lane where the scalar form would take its rare branch (a tie to
// settle, an overflow, a failure). The transcendental forms take the C
// library's vector functions, within 4 units of the last place where the
// scalar ones are within 1, and hand back every lane within 8 units of a
// halfway point between two Real48 values: elsewhere the Real48 nearest to
// the exact value is the one nearest to either result. The other steps run
// lane by lane through the scalar code.
//
// The forms are built for each instruction set in a file of its own, with
// only this header: nothing inline is shared with code built for another
// processor.
#ifndef KWO_ENGINE_LANES_H_
#define KWO_ENGINE_LANES_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorvel {

enum TOpcode : uint8_t {
  // With a vector form (the transcendental ones on x86-64, in radians).
  opAdd, opSub, opMul, opMulExact, opDiv, opWholePower, opNeg, opAbs, opCar, opRac, opFrac, opEnt, opArrondi,
  opSin, opCos, opArcTan, opExp, opLn,
  // Lane by lane.
  opBinary, opUnary, opNodeEval,
};

namespace lanes {

// Samples in a block: one bit each in a mask.
constexpr size_t kLanes = 64;

// Whether the step has a vector form: in degrees, the angles' conversion
// of SIN, COS and ARCTAN is a step of its own that has none.
constexpr bool HasVectorForm(TOpcode code, bool degrees) {
  return code <= opArrondi || (code <= opLn && !(degrees && code <= opArcTan));
}

// r[i] := the step code (exponent: opWholePower's) of a[i] and b[i] (b is
// read only by the two-operand codes) for every i < count, where each array
// holds kLanes Real48 values as doubles; a code without a vector form is
// never given. Returns the lanes left to the scalar form (bit i: lane i),
// whose r[i] is then anything.
using TKernel = uint64_t (*)(TOpcode code, int exponent, const double* a, const double* b, double* r, size_t count);

// The boundary's form of count values (at most kLanes; three little-endian
// words each, real48.h) to the doubles that hold them, and back: those of a
// first part, whose length is returned, the rest left to the caller.
using TDecoder = size_t (*)(const uint16_t* words, double* values, size_t count);
using TEncoder = size_t (*)(const double* values, uint16_t* words, size_t count);

// The forms for one instruction set; no kernel is the scalar form alone.
enum class TPath : uint8_t { kScalar, kAvx2, kAvx512, kNeon };

// The paths this processor runs, the scalar one first and the fastest last.
std::vector<TPath> SupportedPaths();
// The kernel of the path in use: at load the fastest supported; null for the
// scalar path.
TKernel Kernel();
// The path the plans use from now on, which must be supported: for the
// tests and the benchmarks, which compare them.
void UsePath(TPath path);
const char* PathName(TPath path);
// The conversions of the path in use; null for none.
TDecoder Decoder();
TEncoder Encoder();

#if defined(__x86_64__)
uint64_t Avx2Kernel(TOpcode code, int exponent, const double* a, const double* b, double* r, size_t count);
uint64_t Avx512Kernel(TOpcode code, int exponent, const double* a, const double* b, double* r, size_t count);
// AVX2's, also AVX-512's.
size_t Avx2Decode(const uint16_t* words, double* values, size_t count);
size_t Avx2Encode(const double* values, uint16_t* words, size_t count);
#elif defined(__aarch64__)
uint64_t NeonKernel(TOpcode code, int exponent, const double* a, const double* b, double* r, size_t count);
#endif

}  // namespace lanes
}  // namespace zorvel

#endif  // KWO_ENGINE_LANES_H_
