/* A third party's first calls, for a run under a memory limit: "start"
   once the program runs, then CREATEFORMULE's handle (0 when memory is
   short), then "end". Nothing may abort between. */
#include <stdio.h>

#include "zorvel.h"

int main(void) {
  FormulaHandle handle;
  puts("start");
  fflush(stdout);
  handle = CREATEFORMULE();
  printf("%d\n", (int)handle);
  DESTROYFORMUL(&handle);
  puts("end");
  return 0;
}
