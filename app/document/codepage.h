// Formula texts are stored in document files in the OEM (DOS) code page 850
// and held by the program in Windows-1252. Both conversions map every byte to
// exactly one byte, so a text keeps its length; a character that has no
// counterpart becomes its nearest look-alike (for example a box corner '+').
// Every character that the two code pages share, among them the French
// accented letters, the degree sign and the superscript two, round-trips.
#ifndef KWO_APP_DOCUMENT_CODEPAGE_H_
#define KWO_APP_DOCUMENT_CODEPAGE_H_

#include <cstdint>
#include <string>

uint8_t AnsiToOemChar(uint8_t c);
uint8_t OemToAnsiChar(uint8_t c);

// Convert text in place, byte by byte.
void AnsiToOemText(std::string& text);
void OemToAnsiText(std::string& text);

#endif  // KWO_APP_DOCUMENT_CODEPAGE_H_
