// Which vector forms of the plan's steps this processor runs, chosen once
// at load.
#include "lanes.h"

namespace zorvel {
namespace lanes {

namespace {

bool Supported(TPath path) {
  switch (path) {
    case TPath::kScalar: return true;
#if defined(__x86_64__)
    case TPath::kAvx2: return __builtin_cpu_init(), __builtin_cpu_supports("avx2");
    case TPath::kAvx512: return __builtin_cpu_init(), __builtin_cpu_supports("avx512f");
#elif defined(__aarch64__)
    case TPath::kNeon: return true;  // Advanced SIMD is part of every AArch64 processor
#endif
    default: return false;
  }
}

TKernel KernelOf(TPath path) {
  switch (path) {
#if defined(__x86_64__)
    case TPath::kAvx2: return Avx2Kernel;
    case TPath::kAvx512: return Avx512Kernel;
#elif defined(__aarch64__)
    case TPath::kNeon: return NeonKernel;
#endif
    default: return nullptr;
  }
}

constexpr TPath kPaths[] = {TPath::kScalar, TPath::kAvx2, TPath::kAvx512, TPath::kNeon};

TPath Fastest() {
  TPath fastest = TPath::kScalar;
  for (TPath path : kPaths) {
    if (Supported(path)) fastest = path;
  }
  return fastest;
}

// Chosen by a static initializer, which may run before libgcc's own has
// read the processor's features: hence __builtin_cpu_init above.
TPath Current = Fastest();

}  // namespace

std::vector<TPath> SupportedPaths() {
  std::vector<TPath> paths;
  for (TPath path : kPaths) {
    if (Supported(path)) paths.push_back(path);
  }
  return paths;
}

TKernel Kernel() { return KernelOf(Current); }

void UsePath(TPath path) { Current = path; }

TDecoder Decoder() {
#if defined(__x86_64__)
  if (Current == TPath::kAvx2 || Current == TPath::kAvx512) return Avx2Decode;
#endif
  return nullptr;
}

TEncoder Encoder() {
#if defined(__x86_64__)
  if (Current == TPath::kAvx2 || Current == TPath::kAvx512) return Avx2Encode;
#endif
  return nullptr;
}

const char* PathName(TPath path) {
  switch (path) {
    case TPath::kScalar: return "scalar";
    case TPath::kAvx2: return "avx2";
    case TPath::kAvx512: return "avx512";
    case TPath::kNeon: return "neon";
  }
  return "";
}

}  // namespace lanes
}  // namespace zorvel
