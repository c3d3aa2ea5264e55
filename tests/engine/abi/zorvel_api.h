// The built libzorvel.so as a third-party program sees it: loaded with
// dlopen, its exports bound by name. Only zorvel.h is known here.
#ifndef KWO_TESTS_ENGINE_ABI_ZORVEL_API_H_
#define KWO_TESTS_ENGINE_ABI_ZORVEL_API_H_

#include <zorvel.h>

#include <array>
#include <string>
#include <string_view>

struct ZorvelApi {
  decltype(&::CALC) Calc;
  decltype(&::GETCALCERRORMSG) GetCalcErrorMsg;
  decltype(&::MODERADIAN) ModeRadian;
  decltype(&::FORMATEREAL) FormateReal;
  decltype(&::CREATEFORMULE) CreateFormule;
  decltype(&::DESTROYFORMUL) DestroyFormul;
  decltype(&::COMPILE) Compile;
  decltype(&::DEFVAR) DefVar;
  decltype(&::EVAL) Eval;
  decltype(&::GETERRORMSG) GetErrorMsg;
  decltype(&::ISVALID) IsValid;
  decltype(&::WEP) Wep;
  decltype(&::EVALSERIE) EvalSerie;
  decltype(&::EVALSERIED) EvalSerieD;
};

// The library loaded once per process; aborts when a name is missing.
const ZorvelApi& Zorvel();

// Back to the library's state at load, for the next test in the process:
// every slot empty, radians, no compile error pending, LastCalcError 0.
void ResetZorvel();

// A string argument: length byte, then the bytes (cut to 255).
class ShortText {
 public:
  explicit ShortText(std::string_view text);
  const uint8_t* get() const { return bytes_.data(); }
  uint8_t* mutable_bytes() { return bytes_.data(); }

 private:
  std::array<uint8_t, 256> bytes_{};
};

// A result buffer of 256 bytes followed by guard bytes, so that a write past
// the 256 bytes is seen.
class ResultBuffer {
 public:
  ResultBuffer();
  uint8_t* get() { return bytes_.data(); }
  std::string Text() const;    // the short string held
  bool GuardIntact() const;

 private:
  std::array<uint8_t, 256 + 16> bytes_;
};

// The six bytes, exponent first, as the three words of the ABI.
Real48 FromBytes(std::array<uint8_t, 6> bytes);
std::array<uint8_t, 6> BytesOf(Real48 value);

#endif  // KWO_TESTS_ENGINE_ABI_ZORVEL_API_H_
