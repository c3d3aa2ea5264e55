/*
 * Loads the engine's shared library at run time and binds its exports into one table of function
 * pointers, built on first use and kept for the process. The engine's state is therefore shared by
 * the tests of a process, and a reset function clears it between them. The other helpers convert
 * between C++ values and the forms the exports take: length-prefixed strings, guarded result
 * buffers and the words of a Real48.
 */
#include "zorvel_api.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// F is deduced from the table's field, so the cast takes the type that the header declares for the
// export.
template <typename F>
void Bind(void* library, const char* name, F* function) {
  void* address = dlsym(library, name);
  if (address == nullptr) {
    std::fprintf(stderr, "%s is not exported by %s\n", name, ZORVEL_LIBRARY);
    std::abort();
  }
  *function = reinterpret_cast<F>(address);
}

ZorvelApi Load() {
  void* library = dlopen(ZORVEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", ZORVEL_LIBRARY, dlerror());
    std::abort();
  }
  ZorvelApi api;
  Bind(library, "CALC", &api.Calc);
  Bind(library, "GETCALCERRORMSG", &api.GetCalcErrorMsg);
  Bind(library, "MODERADIAN", &api.ModeRadian);
  Bind(library, "FORMATEREAL", &api.FormateReal);
  Bind(library, "CREATEFORMULE", &api.CreateFormule);
  Bind(library, "DESTROYFORMUL", &api.DestroyFormul);
  Bind(library, "COMPILE", &api.Compile);
  Bind(library, "DEFVAR", &api.DefVar);
  Bind(library, "EVAL", &api.Eval);
  Bind(library, "GETERRORMSG", &api.GetErrorMsg);
  Bind(library, "ISVALID", &api.IsValid);
  Bind(library, "WEP", &api.Wep);
  Bind(library, "EVALSERIE", &api.EvalSerie);
  Bind(library, "EVALSERIED", &api.EvalSerieD);
  return api;
}

constexpr uint8_t kGuard = 0xA5;

}  // namespace

const ZorvelApi& Zorvel() {
  static const ZorvelApi api = Load();
  return api;
}

void ResetZorvel() {
  const ZorvelApi& z = Zorvel();
  for (FormulaHandle slot = 1; slot <= 50; ++slot) {
    // DestroyFormul gets a copy because it writes through its pointer, which would upset the loop.
    FormulaHandle handle = slot;
    z.DestroyFormul(&handle);
  }
  z.ModeRadian(1);
  ZBool failed;
  // A calculation that succeeds clears the error left by an earlier one.
  z.Calc(ShortText("0").get(), &failed);
}

ShortText::ShortText(std::string_view text) {
  size_t length = text.size() < 255 ? text.size() : 255;
  bytes_[0] = static_cast<uint8_t>(length);
  std::memcpy(bytes_.data() + 1, text.data(), length);
}

ResultBuffer::ResultBuffer() { bytes_.fill(kGuard); }

std::string ResultBuffer::Text() const {
  return std::string(reinterpret_cast<const char*>(bytes_.data() + 1), bytes_[0]);
}

bool ResultBuffer::GuardIntact() const {
  for (size_t i = 256; i < bytes_.size(); ++i) {
    if (bytes_[i] != kGuard) return false;
  }
  return true;
}

// Each word takes its low byte first: bytes 0x81, 0, 0, 0, 0, 0xC0 give the words 0x0081, 0,
// 0xC000.
Real48 FromBytes(std::array<uint8_t, 6> bytes) {
  Real48 value;
  for (int i = 0; i < 3; ++i) value.w[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return value;
}

std::array<uint8_t, 6> BytesOf(Real48 value) {
  std::array<uint8_t, 6> bytes;
  for (int i = 0; i < 3; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(value.w[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(value.w[i] >> 8);
  }
  return bytes;
}
