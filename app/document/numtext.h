// Numbers typed by the user or read from a document: no locale, the point
// as decimal separator, leading blanks allowed, nothing after the number.
#ifndef KWO_APP_DOCUMENT_NUMTEXT_H_
#define KWO_APP_DOCUMENT_NUMTEXT_H_

#include <cstdint>

#include <QString>

#include "arith/real48.h"

// Leading blanks skipped; then [+-]digits[.digits][(E|e)[+-]digits] and
// nothing else, converted to the nearest Real48. False (value 0) for any
// other text, a non-ASCII character or a value too large for Real48.
bool StrToReal(const QString& text, arith::Real48& value);

// Leading blanks skipped; then [+-]digits and nothing else. A value outside
// -32768..32767 is refused rather than wrapped, so that no setting receives a
// number the user did not type. False (value 0) otherwise.
bool StrToInteger(const QString& text, int16_t& value);

#endif  // KWO_APP_DOCUMENT_NUMTEXT_H_
