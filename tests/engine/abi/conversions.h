/* The C-built conversions of conversions.c, for the C++ tests. */
#ifndef KWO_TESTS_ENGINE_ABI_CONVERSIONS_H_
#define KWO_TESTS_ENGINE_ABI_CONVERSIONS_H_

#include <zorvel.h>

#ifdef __cplusplus
extern "C" {
#endif

int CFromDouble(double x, Real48 *out);
double CToDouble(Real48 r);
int CCp1252Byte(uint32_t character);
uint32_t CCp1252Character(uint8_t byte);
/* Byte 0 of text is its length and the characters follow. When stop is not null, it receives the
   offset in utf8 at which the reading ended. */
int CTextFromUtf8(const char *utf8, uint8_t text[256], size_t *stop);
size_t CTextToUtf8(const uint8_t *text, char utf8[ZORVEL_UTF8_SIZE]);

#ifdef __cplusplus
}
#endif

#endif /* KWO_TESTS_ENGINE_ABI_CONVERSIONS_H_ */
