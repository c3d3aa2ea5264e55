// Windows-1252, the character set of formula texts inside the engine, and the
// Unicode of the user interface.
#ifndef KWO_APP_DOCUMENT_CP1252_H_
#define KWO_APP_DOCUMENT_CP1252_H_

#include <QChar>
#include <QString>
#include <string>

// Each byte to its character. The five bytes that Windows-1252 leaves
// undefined (81, 8D, 8F, 90, 9D) become the control characters of the same
// code, so that every byte string comes back unchanged from ToCp1252.
QString FromCp1252(const std::string& bytes);

// Each character to its byte; a character that Windows-1252 lacks (see
// IsCp1252) becomes '?'.
std::string ToCp1252(const QString& text);

// Whether the character has a byte in Windows-1252 (the five undefined bytes'
// control characters included).
bool IsCp1252(QChar c);

#endif  // KWO_APP_DOCUMENT_CP1252_H_
