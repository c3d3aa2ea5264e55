// The program's side of the engine boundary: Real48 and short strings.
#include "document/engine.h"

#include <algorithm>
#include <cstring>

ShortString::ShortString(const std::string& text) {
  // The length must fit in one byte: a text of 300 bytes is stored as 255, and a shorter one
  // leaves the rest of the array unset.
  size_t length = std::min<size_t>(text.size(), 255);
  bytes_[0] = static_cast<uint8_t>(length);
  std::memcpy(bytes_ + 1, text.data(), length);
}

std::string FromShortString(const uint8_t* result) {
  return std::string(reinterpret_cast<const char*>(result + 1), result[0]);
}

std::string FormatReal(arith::Real48 value, int digits) {
  // One length byte and up to 255 bytes of text.
  uint8_t result[256];
  FORMATEREAL(ToEngine(value), static_cast<uint8_t>(digits), result);
  return FromShortString(result);
}

std::string TakeErrorMessage(FormulaHandle handle) {
  uint8_t result[256];
  GETERRORMSG(handle, result);
  return FromShortString(result);
}
