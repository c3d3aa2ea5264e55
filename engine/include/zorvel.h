/* ZORVEL: a formula engine for French formulas in one or more variables.
 *
 * Formulas live in 50 slots named by handles 1..50 (0 = none). A caller
 * creates a formula, defines its variables, compiles a text, then evaluates
 * it as often as it likes after giving the variables new values. Failures are
 * never raised: they come back as flags and as French texts, which a caller
 * reads (and thereby consumes) with GETERRORMSG.
 *
 * Numbers cross the boundary as Real48, 6-byte reals: byte 0 the exponent
 * biased by 129 (0 means zero), bytes 1..5 39 fraction bits and the sign in
 * the top bit of byte 5, seen here as three little-endian 16-bit words.
 *
 * Strings are short strings: a length byte (0..255) followed by that many
 * Windows-1252 characters, no terminator. A string result is written into a
 * caller's buffer of 256 bytes. A null pointer argument is a bad call: nothing
 * happens, a result buffer given gets the empty string and a failure flag
 * given is set.
 *
 * The engine keeps global state without locks (the error codes, the angle
 * mode, the random state, the table of slots), shared by every handle: calls
 * must not overlap, not even on different handles. A program with several
 * threads makes all its calls under one lock of its own.
 */
#ifndef ZORVEL_H_
#define ZORVEL_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

/* The version of this interface. The SONAME carries the major number
   (libzorvel.so.1), which changes only when a call changes incompatibly. */
#define ZORVEL_VERSION_MAJOR 1
#define ZORVEL_VERSION_MINOR 3
#define ZORVEL_VERSION_PATCH 0

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define ZORVEL_EXPORT __attribute__((visibility("default")))
#else
#define ZORVEL_EXPORT
#endif

typedef struct Real48 { uint16_t w[3]; } Real48;  /* the 6 bytes as three little-endian words */
typedef int16_t FormulaHandle;                     /* 1..50; 0 = none */
typedef uint8_t ZBool;                             /* written 0/1; any non-zero byte reads as true */

/* The historical ordinal of each export; callers on Linux bind by name. */
enum ZorvelOrdinal {
  ZORVEL_CALC = 1,
  ZORVEL_GETCALCERRORMSG = 2,
  ZORVEL_MODERADIAN = 3,
  ZORVEL_FORMATEREAL = 4,
  ZORVEL_CREATEFORMULE = 5,
  ZORVEL_DESTROYFORMUL = 6,
  ZORVEL_COMPILE = 7,
  ZORVEL_DEFVAR = 8,
  ZORVEL_EVAL = 9,
  ZORVEL_GETERRORMSG = 10,
  ZORVEL_ISVALID = 11,
  ZORVEL_WEP = 12
};

/* One-shot calculation of a text that knows PI and the functions but no
   variable. On failure returns 0 (or the value a failing function left) and
   sets *failed; the text is then given by GETCALCERRORMSG. */
ZORVEL_EXPORT Real48 CALC(const uint8_t *text, ZBool *failed);

/* The pending compile error of CALC (consumed), else the text of the last
   evaluation by EVAL or CALC ("R.A.S" when it succeeded). */
ZORVEL_EXPORT void GETCALCERRORMSG(uint8_t result[256]);

/* Angles in radians (non-zero, the default) or degrees (0), for every formula
   from its next evaluation on. */
ZORVEL_EXPORT void MODERADIAN(ZBool radian);

/* Display text of a value: plain with at most `digits` decimals (11 at most)
   and trailing zeros removed, or 17-character scientific notation for
   magnitudes of 1E11 or more and about 1E-11 or less. */
ZORVEL_EXPORT void FORMATEREAL(Real48 value, uint8_t digits, uint8_t result[256]);

/* A new formula in the lowest free slot, or 0 when all 50 are in use or
   memory runs out. */
ZORVEL_EXPORT FormulaHandle CREATEFORMULE(void);

/* Destroys the formula if the handle is valid; always sets *handle to 0. */
ZORVEL_EXPORT void DESTROYFORMUL(FormulaHandle *handle);

/* Compiles text for the formula; a failure, running out of memory included,
   leaves its text pending. A text already pending stays pending after a
   success, and a CALC compile error that GETCALCERRORMSG has not read makes
   this compile fail with it. */
ZORVEL_EXPORT void COMPILE(FormulaHandle handle, const uint8_t *text);

/* Defines (or redefines) a variable of the formula; names keep 20 characters
   and must begin with a letter. Compiled formulas see the new value. */
ZORVEL_EXPORT void DEFVAR(FormulaHandle handle, const uint8_t *name, Real48 value);

/* Evaluates the formula. *failed is set while an error text is pending. A bad
   handle, or a null pointer, gives *value 0 and *failed true (for the
   pointers given) and evaluates nothing. */
ZORVEL_EXPORT void EVAL(FormulaHandle handle, Real48 *value, ZBool *failed);

/* Takes the formula's pending error text (empty when none). */
ZORVEL_EXPORT void GETERRORMSG(FormulaHandle handle, uint8_t result[256]);

/* True when the formula compiled and has no error pending. */
ZORVEL_EXPORT ZBool ISVALID(FormulaHandle handle);

/* Library exit routine kept for old callers; returns 1. */
ZORVEL_EXPORT int WEP(int exit_type);

/* Series evaluation (version 1.3, symbol version ZORVEL_1.3): a formula at
   many values of one variable in one call.

   Sample i gives exactly the ys[i] and failed[i] that
       DEFVAR(handle, name, xs[i]); EVAL(handle, &ys[i], &failed[i]);
   give, the pending text being taken (as GETERRORMSG takes it) after every
   failed sample but the last; the formula, its variables and the engine's
   error state (GETCALCERRORMSG) are left as that loop leaves them: the
   variable holds xs[count - 1] and the last sample's text, if it failed,
   is still pending. The values are the same bit for bit, whichever
   processor and vector instructions compute them.

   A bad handle, or a null name, sets every ys[i] to 0 and every failed[i];
   count 0 or a null array does nothing. ys may be xs itself. */
ZORVEL_EXPORT void EVALSERIE(FormulaHandle handle, const uint8_t *name, size_t count,
                             const Real48 *xs, Real48 *ys, ZBool *failed);

/* EVALSERIE for double values: each xs[i] is rounded to the nearest Real48
   (ties away from zero, magnitudes below 2^-128 to 0), and each result is
   widened exactly. An x that is NaN, infinite or of a magnitude that rounds
   to 2^127 or more is not given to the variable: its sample fails with the
   overflow text, as an evaluation overflowing does, and gives 0. */
ZORVEL_EXPORT void EVALSERIED(FormulaHandle handle, const uint8_t *name, size_t count,
                              const double *xs, double *ys, ZBool *failed);

/* Conveniences, inline so that they are exact and cost no call: the exact
   conversions between double and Real48, and between UTF-8 C strings and
   the boundary's short strings. A conversion by truncation differs from the
   exact one in half of random doubles. */

#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#define ZORVEL_INLINE static inline
#elif defined(__GNUC__)
#define ZORVEL_INLINE static __inline__ /* C89 */
#else
#define ZORVEL_INLINE static
#endif

/* What a conversion reports. */
typedef enum ZorvelStatus {
  ZORVEL_OK = 0,
  ZORVEL_OVERFLOW = 1,       /* the rounded magnitude is 2^127 or more (infinities included) */
  ZORVEL_NOT_A_NUMBER = 2,   /* a NaN */
  ZORVEL_NOT_UTF8 = 3,       /* bytes that are not UTF-8 */
  ZORVEL_NOT_IN_CP1252 = 4,  /* a character that Windows-1252 lacks */
  ZORVEL_TOO_LONG = 5        /* more than 255 characters */
} ZorvelStatus;

/* The Real48 nearest to x, ties away from zero, as the engine rounds its own
   results; a rounded magnitude below 2^-128 gives zero, as it does there.
   On ZORVEL_OVERFLOW or ZORVEL_NOT_A_NUMBER *out is left as it was. */
ZORVEL_INLINE ZorvelStatus zorvel_real48_from_double(double x, Real48 *out) {
  const uint64_t sign = (uint64_t)1 << 63, dropped = ((uint64_t)1 << 13) - 1;
  uint64_t bits, magnitude, storage = 0;
  memcpy(&bits, &x, sizeof bits);
  if ((bits & ~sign) > (uint64_t)0x7FF << 52) return ZORVEL_NOT_A_NUMBER;
  /* Adding half of the 13 dropped bits rounds half up; a carry goes into the exponent. */
  magnitude = ((bits & ~sign) + (dropped + 1) / 2) & ~dropped;
  if (magnitude >= (uint64_t)(1023 + 127) << 52) return ZORVEL_OVERFLOW;
  if (magnitude >= (uint64_t)(1023 - 128) << 52) {
    storage = ((magnitude >> 52) - (1023 - 129)) | ((magnitude >> 13 & (((uint64_t)1 << 39) - 1)) << 8) |
              (bits & sign) >> 16;
  }
  out->w[0] = (uint16_t)storage;
  out->w[1] = (uint16_t)(storage >> 16);
  out->w[2] = (uint16_t)(storage >> 32);
  return ZORVEL_OK;
}

/* The value of a Real48 (exponent byte 0: zero); exact, every Real48 is a double. */
ZORVEL_INLINE double zorvel_real48_to_double(Real48 r) {
  uint64_t storage = r.w[0] | (uint64_t)r.w[1] << 16 | (uint64_t)r.w[2] << 32, bits;
  double x;
  if ((storage & 0xFF) == 0) return 0.0;
  bits = (storage & (uint64_t)1 << 47) << 16 | ((storage & 0xFF) + (1023 - 129)) << 52 |
         (storage >> 8 & (((uint64_t)1 << 39) - 1)) << 13;
  memcpy(&x, &bits, sizeof x);
  return x;
}

/* The Unicode character of a Windows-1252 byte. The five bytes that
   Windows-1252 leaves unassigned (81, 8D, 8F, 90, 9D) stand for the control
   characters of the same number, as web browsers read them. */
ZORVEL_INLINE uint32_t zorvel_cp1252_character(uint8_t byte) {
  static const uint16_t high[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  /* 80..87 */
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  /* 88..8F */
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  /* 90..97 */
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  /* 98..9F */
  };
  return byte >= 0x80 && byte <= 0x9F ? high[byte - 0x80] : byte;
}

/* The Windows-1252 byte of a Unicode character, or -1 when it has none. */
ZORVEL_INLINE int zorvel_cp1252_byte(uint32_t character) {
  int byte;
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return (int)character;
  for (byte = 0x80; byte <= 0x9F; ++byte) {
    if (zorvel_cp1252_character((uint8_t)byte) == character) return byte;
  }
  return -1;
}

/* Decodes the UTF-8 character at the start of utf8 into *character and
   returns its length in bytes (1 to 4); 0 when the bytes there are not UTF-8
   (a stray continuation byte, a cut sequence, an overlong form, a surrogate,
   a value above 10FFFF). Reads no further than a NUL. */
ZORVEL_INLINE size_t zorvel_utf8_decode(const char *utf8, uint32_t *character) {
  static const uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  uint8_t lead = (uint8_t)utf8[0];
  size_t length = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
  uint32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
  size_t i;
  if (length == 0) return 0;
  for (i = 1; i < length; ++i) {
    uint8_t next = (uint8_t)utf8[i];
    if ((next & 0xC0) != 0x80) return 0;
    value = value << 6 | (next & 0x3Fu);
  }
  if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
  *character = value;
  return length;
}

/* A UTF-8 C string as a short string. On failure *stop (when given) is the
   offset of the first byte not taken: the start of the bytes that are not
   UTF-8, of the character that Windows-1252 lacks, or of the 256th
   character; text then holds the characters before it. */
ZORVEL_INLINE ZorvelStatus zorvel_text_from_utf8(const char *utf8, uint8_t text[256], size_t *stop) {
  size_t at = 0, length = 0;
  uint32_t character = 0;
  int byte = 0;
  ZorvelStatus status = ZORVEL_OK;
  text[0] = 0;
  for (; utf8[at] != '\0'; at += length) {
    if (text[0] == 255) {
      status = ZORVEL_TOO_LONG;
    } else if ((length = zorvel_utf8_decode(utf8 + at, &character)) == 0) {
      status = ZORVEL_NOT_UTF8;
    } else if ((byte = zorvel_cp1252_byte(character)) < 0) {
      status = ZORVEL_NOT_IN_CP1252;
    }
    if (status != ZORVEL_OK) break;
    text[++text[0]] = (uint8_t)byte;
  }
  if (stop != NULL) *stop = at;
  return status;
}

/* The most a short string takes in UTF-8: 255 characters of up to 3 bytes, and a NUL. */
#define ZORVEL_UTF8_SIZE 766

/* A short string (an engine's text) as a UTF-8 C string; returns its length without the NUL. */
ZORVEL_INLINE size_t zorvel_text_to_utf8(const uint8_t *text, char utf8[ZORVEL_UTF8_SIZE]) {
  size_t at = 0;
  int i;
  for (i = 1; i <= text[0]; ++i) {
    uint32_t c = zorvel_cp1252_character(text[i]);
    if (c < 0x80) {
      utf8[at++] = (char)c;
    } else if (c < 0x800) {
      utf8[at++] = (char)(0xC0 | c >> 6);
      utf8[at++] = (char)(0x80 | (c & 0x3F));
    } else {
      utf8[at++] = (char)(0xE0 | c >> 12);
      utf8[at++] = (char)(0x80 | (c >> 6 & 0x3F));
      utf8[at++] = (char)(0x80 | (c & 0x3F));
    }
  }
  utf8[at] = '\0';
  return at;
}

#ifdef __cplusplus
}
#endif

#endif /* ZORVEL_H_ */
