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

#include <stdint.h>

/* The version of this interface. The SONAME carries the major number
   (libzorvel.so.1), which changes only when a call changes incompatibly. */
#define ZORVEL_VERSION_MAJOR 1
#define ZORVEL_VERSION_MINOR 2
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

#ifdef __cplusplus
}
#endif

#endif /* ZORVEL_H_ */
