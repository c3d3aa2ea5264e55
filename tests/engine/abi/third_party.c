/* A third-party C program built against the installed ZORVEL with
   cc $(pkg-config --cflags --libs zorvel): texts and numbers through the
   header's exact conversions. */
#include <stdio.h>
#include <zorvel.h>

int main(void) {
  uint8_t name[256], text[256], result[256];
  char message[ZORVEL_UTF8_SIZE];
  Real48 x, value;
  ZBool failed = 1;
  FormulaHandle handle = CREATEFORMULE();
  if (zorvel_text_from_utf8("\xC3\xA9t\xC3\xA9", name, NULL) != ZORVEL_OK ||  /* été */
      zorvel_text_from_utf8("\xC3\xA9t\xC3\xA9\xC2\xB2+1", text, NULL) != ZORVEL_OK ||
      zorvel_real48_from_double(0.1, &x) != ZORVEL_OK) {
    return 2;
  }
  DEFVAR(handle, name, x);
  COMPILE(handle, text);
  EVAL(handle, &value, &failed);
  FORMATEREAL(value, 8, result);
  printf("%.*s %.17g %d", result[0], (const char *)(result + 1), zorvel_real48_to_double(value), failed);
  zorvel_text_from_utf8("1/0", text, NULL);
  COMPILE(handle, text);
  EVAL(handle, &value, &failed);
  GETERRORMSG(handle, result);
  zorvel_text_to_utf8(result, message);
  DESTROYFORMUL(&handle);
  printf(" %d %s %d\n", failed, message, handle);
  return handle != 0;
}
