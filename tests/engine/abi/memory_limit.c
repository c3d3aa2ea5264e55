/* A third party's first calls, for a run under a memory limit: "start"
   once the program runs, then CREATEFORMULE's handle (0 when memory is
   short), then a compile, an evaluation, a series, a CALC and a formatting,
   then "end". Nothing may abort between. */
#include <stdio.h>
#include <string.h>

#include "zorvel.h"

static void SetText(uint8_t text[256], const char* chars) {
  text[0] = (uint8_t)strlen(chars);
  memcpy(text + 1, chars, text[0]);
}

int main(void) {
  FormulaHandle handle;
  uint8_t text[256], result[256];
  ZBool failed = 0;
  Real48 value;
  double xs[3] = {0.5, 1, 2}, ys[3];
  ZBool fails[3];
  puts("start");
  fflush(stdout);
  handle = CREATEFORMULE();
  printf("%d\n", (int)handle);
  SetText(text, "SIN(X)*EXP(-X/5)+RAC(ABS(X))");
  if (handle != 0) {
    COMPILE(handle, text);
    SetText(result, "X");
    DEFVAR(handle, result, CALC(result, &failed));
    EVAL(handle, &value, &failed);
    EVALSERIED(handle, result, 3, xs, ys, fails);
    FORMATEREAL(value, 10, result);
  }
  value = CALC(text, &failed);
  FORMATEREAL(value, 10, result);
  GETCALCERRORMSG(result);
  DESTROYFORMUL(&handle);
  puts("end");
  return 0;
}
