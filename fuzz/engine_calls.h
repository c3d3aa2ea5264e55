// The engine's exports as a caller uses them, with the checks that every
// answer must pass; a failed check aborts, which the fuzzer reports.
#ifndef KWO_FUZZ_ENGINE_CALLS_H_
#define KWO_FUZZ_ENGINE_CALLS_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "arith/real48.h"
#include "zorvel.h"

namespace fuzz {

// Aborts with a message when a check fails.
inline void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

// A short string: a length byte, then at most 255 characters.
class TShortString {
 public:
  explicit TShortString(std::string_view text) {
    // memcpy and memset: a loop's every byte goes through the fuzzer's comparison hooks.
    size_t n = text.size() < 255 ? text.size() : 255;
    bytes_[0] = static_cast<uint8_t>(n);
    std::memcpy(bytes_ + 1, text.data(), n);
  }
  const uint8_t* data() const { return bytes_; }

 private:
  uint8_t bytes_[256];
};

// A string result of the engine, with its buffer filled with garbage first
// so that a length byte left unwritten shows.
class TResultText {
 public:
  TResultText() { std::memset(bytes_, 0xA5, sizeof bytes_); }
  uint8_t* data() { return bytes_; }
  std::string Text() const { return std::string(reinterpret_cast<const char*>(bytes_ + 1), bytes_[0]); }

 private:
  uint8_t bytes_[256];
};

inline ::Real48 ToEngine(arith::Real48 value) {
  ::Real48 r;
  value.ToWords(r.w);
  return r;
}

inline arith::Real48 FromEngine(::Real48 value) { return arith::Real48::FromWords(value.w); }

inline std::string TakeErrorMessage(FormulaHandle handle) {
  TResultText text;
  GETERRORMSG(handle, text.data());
  return text.Text();
}

inline std::string FormatReal(arith::Real48 value, uint8_t digits) {
  TResultText text;
  FORMATEREAL(ToEngine(value), digits, text.data());
  return text.Text();
}

inline std::string CalcErrorMessage() {
  TResultText text;
  GETCALCERRORMSG(text.data());
  return text.Text();
}

}  // namespace fuzz

#endif  // KWO_FUZZ_ENGINE_CALLS_H_
