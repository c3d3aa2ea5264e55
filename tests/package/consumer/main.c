/* Prints the header's version, the CMake package's version and 2*PI as the
   library computes it. */
#include <stdio.h>
#include <zorvel.h>

int main(void) {
  uint8_t text[256];
  ZBool failed = 1;
  Real48 value;
  zorvel_text_from_utf8("2*PI", text, NULL);
  value = CALC(text, &failed);
  uint8_t shown[256];
  FORMATEREAL(value, 11, shown);
  printf("%d.%d.%d %s %.*s %d\n", ZORVEL_VERSION_MAJOR, ZORVEL_VERSION_MINOR, ZORVEL_VERSION_PATCH,
         PACKAGE_VERSION, shown[0], (const char *)shown + 1, failed);
  return 0;
}
