// The program's side of the engine boundary: conversions between the
// program's Real48 and the engine's word form, and the short strings that the
// exports take and give (length byte, then Windows-1252 bytes).
#ifndef KWO_APP_DOCUMENT_ENGINE_H_
#define KWO_APP_DOCUMENT_ENGINE_H_

#include <cstdint>
#include <string>

#include "arith/real48.h"
#include "zorvel.h"

inline ::Real48 ToEngine(arith::Real48 value) {
  ::Real48 words;
  value.ToWords(words.w);
  return words;
}

inline arith::Real48 FromEngine(::Real48 words) { return arith::Real48::FromWords(words.w); }

// A text as the engine takes it: cut to its first 255 bytes.
class ShortString {
 public:
  explicit ShortString(const std::string& text);
  const uint8_t* data() const { return bytes_; }

 private:
  uint8_t bytes_[256];
};

// The text of a short string result.
std::string FromShortString(const uint8_t* result);

// FORMATEREAL: the display text of value with at most `digits` decimals.
std::string FormatReal(arith::Real48 value, int digits);

// GETERRORMSG: the formula's pending error text, which reading removes.
std::string TakeErrorMessage(FormulaHandle handle);

#endif  // KWO_APP_DOCUMENT_ENGINE_H_
