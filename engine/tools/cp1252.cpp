/*
 * Converts text one character at a time, with a Unicode code point as the middle form: one helper
 * reads a character into a code point, another writes it in the other encoding. The direction
 * towards Windows-1252 can fail while reading or while writing, and the first failure ends it with
 * a message. The opposite direction cannot fail, since each byte has a code point. Both directions
 * use the same table for 80..9F, so they stay inverse to each other.
 */
#include "cp1252.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace zorvel_tools {

namespace {

// Code points of the bytes 80..9F; the unassigned ones stand for themselves.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CodePointOf(uint8_t byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

bool EncodeCp1252(char32_t code, char* out) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
    *out = static_cast<char>(code);
    return true;
  }
  // The table's index gives the byte: U+20AC is entry 0, hence 80. The unassigned codes are found
  // here too, as U+0081 at entry 1 gives 81.
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == code) {
      *out = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

// U+00E9 gives C3 A9: 0xE9 >> 6 is 3, and the low six bits are 29. Only MissingCharacterMessage
// can need the four-byte form, as Windows-1252 has nothing above U+FFFF.
void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes the character starting at text[*pos] and moves past it. Rejects
// stray continuation bytes, truncated sequences, overlong forms, surrogates
// and values above U+10FFFF.
bool DecodeUtf8(std::string_view text, size_t* pos, char32_t* code) {
  uint8_t lead = static_cast<uint8_t>(text[*pos]);
  int length = lead < 0x80   ? 1
               : lead < 0xC0 ? 0
               : lead < 0xE0 ? 2
               : lead < 0xF0 ? 3
               : lead < 0xF8 ? 4
                             : 0;
  // Must come before the loop, which reads length - 1 bytes past the lead without checking the
  // end.
  if (length == 0 || *pos + length > text.size()) return false;
  // Keeps the lead's payload bits: for E2 82 AC the mask is 0F, leaving 2, and the loop then makes
  // 82 and 20AC.
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    uint8_t next = static_cast<uint8_t>(text[*pos + i]);
    if ((next & 0xC0) != 0x80) return false;
    value = (value << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 would decode to 0, below the 80 that two bytes must reach.
  if (length > 1 && value < kSmallest[length]) return false;
  if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return false;
  *pos += length;
  *code = value;
  return true;
}

std::string InvalidUtf8Message(std::string_view text, size_t pos) {
  char message[96];
  // The position counts bytes from 1, and the byte shown is the sequence's first, even when a
  // later one is at fault.
  std::snprintf(message, sizeof message, "Texte UTF-8 non valide : octet 0x%02X en position %zu.",
                static_cast<unsigned>(static_cast<uint8_t>(text[pos])), pos + 1);
  return message;
}

std::string MissingCharacterMessage(char32_t code) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
  std::string message = "Le caract\xC3\xA8re \xC2\xAB ";
  AppendUtf8(code, &message);
  return message + " \xC2\xBB (" + number + ") n'existe pas en Windows-1252.";
}

}  // namespace

bool Utf8ToCp1252(std::string_view utf8, std::string* out, std::string* error) {
  // Built apart so that *out keeps its old content on failure.
  std::string converted;
  for (size_t pos = 0; pos < utf8.size();) {
    size_t start = pos;
    char32_t code;
    if (!DecodeUtf8(utf8, &pos, &code)) {
      *error = InvalidUtf8Message(utf8, start);
      return false;
    }
    char byte;
    if (!EncodeCp1252(code, &byte)) {
      *error = MissingCharacterMessage(code);
      return false;
    }
    converted += byte;
  }
  *out = std::move(converted);
  return true;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string utf8;
  for (char c : text) AppendUtf8(CodePointOf(static_cast<uint8_t>(c)), &utf8);
  return utf8;
}

}  // namespace zorvel_tools
