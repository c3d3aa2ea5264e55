/* zorvel.h's inline conversions as a C compiler builds them, called by
   conversions_test.cpp. */
#include "conversions.h"

int CFromDouble(double x, Real48 *out) { return zorvel_real48_from_double(x, out); }
double CToDouble(Real48 r) { return zorvel_real48_to_double(r); }
int CCp1252Byte(uint32_t character) { return zorvel_cp1252_byte(character); }
uint32_t CCp1252Character(uint8_t byte) { return zorvel_cp1252_character(byte); }
int CTextFromUtf8(const char *utf8, uint8_t text[256], size_t *stop) { return zorvel_text_from_utf8(utf8, text, stop); }
size_t CTextToUtf8(const uint8_t *text, char utf8[ZORVEL_UTF8_SIZE]) { return zorvel_text_to_utf8(text, utf8); }
