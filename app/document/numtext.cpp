// Numbers typed by the user or read from a document, and their texts.
#include "document/numtext.h"

#include <string>

#include "arith/decimal.h"

namespace {

// The text after its leading blanks as ASCII bytes; false when it holds a
// character outside ASCII (no number contains one).
bool AsciiAfterBlanks(const QString& text, std::string& ascii) {
  qsizetype start = 0;
  while (start < text.size() && text[start] == u' ') ++start;
  ascii.clear();
  for (qsizetype i = start; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool StrToReal(const QString& text, arith::Real48& value) {
  value = arith::Real48();
  std::string ascii;
  if (!AsciiAfterBlanks(text, ascii)) return false;
  arith::Real48 parsed;
  if (arith::DecimalToReal48(ascii, &parsed) != arith::Narrowing::kOk) return false;
  value = parsed;
  return true;
}

bool StrToInteger(const QString& text, int16_t& value) {
  value = 0;
  std::string ascii;
  if (!AsciiAfterBlanks(text, ascii)) return false;
  size_t pos = 0;
  const bool negative = !ascii.empty() && ascii[0] == '-';
  if (!ascii.empty() && (ascii[0] == '-' || ascii[0] == '+')) ++pos;
  if (pos == ascii.size()) return false;
  int32_t magnitude = 0;
  for (; pos < ascii.size(); ++pos) {
    if (!IsDigit(ascii[pos])) return false;
    magnitude = magnitude * 10 + (ascii[pos] - '0');
    if (magnitude > 32768) return false;  // also stops long texts from overflowing
  }
  const int32_t result = negative ? -magnitude : magnitude;
  if (result > INT16_MAX) return false;
  value = static_cast<int16_t>(result);
  return true;
}
