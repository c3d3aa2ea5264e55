// Windows-1252, the engine's character set, to and from the program's Unicode
// texts, through zorvel.h's table.
#include "document/cp1252.h"

#include <zorvel.h>

QString FromCp1252(const std::string& bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (unsigned char b : bytes) text.append(QChar(static_cast<char16_t>(zorvel_cp1252_character(b))));
  return text;
}

std::string ToCp1252(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  for (QChar c : text) {
    int b = zorvel_cp1252_byte(c.unicode());
    bytes.push_back(static_cast<char>(b < 0 ? '?' : b));
  }
  return bytes;
}

bool IsCp1252(QChar c) { return zorvel_cp1252_byte(c.unicode()) >= 0; }
