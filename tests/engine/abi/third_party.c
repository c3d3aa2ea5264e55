/* A third-party C program built against the installed ZORVEL with
   cc $(pkg-config --cflags --libs zorvel). */
#include <stdio.h>
#include <string.h>
#include <zorvel.h>

static void ShortText(const char *text, uint8_t out[256]) {
  size_t length = strlen(text);
  out[0] = (uint8_t)length;
  memcpy(out + 1, text, length);
}

int main(void) {
  uint8_t name[256], text[256], result[256];
  Real48 three = {{0x0082, 0x0000, 0x4000}}, value;
  ZBool failed = 1;
  FormulaHandle handle = CREATEFORMULE();
  ShortText("X", name);
  ShortText("X*X+1", text);
  DEFVAR(handle, name, three);
  COMPILE(handle, text);
  EVAL(handle, &value, &failed);
  FORMATEREAL(value, 8, result);
  DESTROYFORMUL(&handle);
  printf("%.*s %d %d\n", result[0], (const char *)(result + 1), failed, handle);
  return failed || handle != 0;
}
