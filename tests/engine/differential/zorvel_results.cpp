// Random formulas and arguments through ZORVEL's exports, every result
// printed as hex: two builds (two architectures, or two versions) that print
// the same lines give the same results bit for bit.
//
//   zorvel_results [FORMULAS [ARGUMENTS [SEED]]]   (default 100000, 300000, 1)
//
// Each formula is compiled in radians or in degrees and evaluated at 4
// arguments: whole numbers, values near exact ties of sums and products,
// values of every magnitude, errors (negative roots and logarithms, zero
// divisors, overflows). Each line is the formula's number, the result's
// three words, the failure flag and the error text. CALC reads decimal texts
// beside them. Then each operator and basic function alone, at ARGUMENTS
// arguments each (in both angle modes for the trigonometric ones): the
// rare results that the double cannot decide, which the engine computes
// again in extended precision, are met by the hundred there. Everything is
// drawn from a 64-bit generator of its own, the same on every machine.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zorvel.h"

namespace {

// SplitMix64: a fixed sequence whatever the compiler and its library.
class TDraw {
 public:
  explicit TDraw(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool Coin() { return Next() & 1; }

 private:
  uint64_t state_;
};

const char* const kFunctions[] = {"FRAC", "ENT",    "ABS",    "HASARD", "ARRONDI", "RAC",   "CAR",   "SIN",
                                  "COS",  "TAN",    "ARCSIN", "ARCCOS", "ARCTAN",  "ARGSH", "ARGCH", "ARGTH",
                                  "EXP",  "LN",     "LOG",    "SH",     "CH",      "TH"};
const char* const kOperators[] = {"+", "-", "*", "/", "^"};
const char* const kConstants[] = {"PI", "0.1", "1E-20", "3", "0.5", "1E30", "2", "10", "1E-38", "255.75", "180", "90"};

// A Real48 made of its parts: a 40-bit significand (its top bit implied),
// a binary exponent in -128..126, a sign.
Real48 Parts(uint64_t fraction, int exponent, bool negative) {
  uint64_t storage = static_cast<uint64_t>(exponent + 129) | ((fraction & ((uint64_t{1} << 39) - 1)) << 8) |
                     (uint64_t{negative} << 47);
  return Real48{{static_cast<uint16_t>(storage), static_cast<uint16_t>(storage >> 16),
                 static_cast<uint16_t>(storage >> 32)}};
}

Real48 FromDouble(double x) {
  Real48 r{{0, 0, 0}};
  zorvel_real48_from_double(x, &r);
  return r;
}

// A Real48 of a random 40-bit significand, exponent in [low, low + span)
// and sign; the draws in a fixed order (the order in which a call's
// arguments are evaluated is the compiler's, and differs between targets).
Real48 Drawn(TDraw& draw, int low, int span, uint64_t mask = ~uint64_t{0}) {
  uint64_t fraction = draw.Next() & mask;
  int exponent = low + draw.Below(span);
  return Parts(fraction, exponent, draw.Coin());
}

// An argument: whole, short or full significands at moderate magnitudes
// (where sums and products often land on exact ties), any magnitude, near
// the ends of the range, multiples of pi/2 and of 90.
Real48 Argument(TDraw& draw) {
  switch (draw.Below(6)) {
    case 0: return FromDouble(draw.Below(41) - 20);
    case 1: return Drawn(draw, -8, 16, ~((uint64_t{1} << draw.Below(39)) - 1));
    case 2: return Drawn(draw, -128, 255);
    case 3: return Drawn(draw, draw.Coin() ? 123 : -128, 4);
    case 4: {
      double quadrants = draw.Below(200) - 100;
      return FromDouble(quadrants * 1.5707963267948966 * (1 + (draw.Below(3) - 1) * 0x1p-38));
    }
    default: break;
  }
  return Drawn(draw, -4, 24);
}

std::string Expression(TDraw& draw, int depth) {
  int kind = depth <= 0 ? draw.Below(2) : draw.Below(6);
  switch (kind) {
    case 0: return "X";
    case 1: return draw.Coin() ? "X" : kConstants[draw.Below(12)];
    case 2: return "-" + Expression(draw, depth - 1);
    case 3:
    case 4: {
      std::string name = kFunctions[draw.Below(22)];
      return name + "(" + Expression(draw, depth - 1) + ")";
    }
    default: break;
  }
  std::string left = Expression(draw, depth - 1);
  std::string op = kOperators[draw.Below(5)];
  return "(" + left + op + Expression(draw, depth - 1) + ")";
}

std::string Text(const uint8_t text[256]) { return std::string(reinterpret_cast<const char*>(text) + 1, text[0]); }

void Print(long number, Real48 r, ZBool failed, const std::string& message) {
  std::printf("%ld %04" PRIx16 "%04" PRIx16 "%04" PRIx16 " %d %s\n", number, r.w[2], r.w[1], r.w[0], failed ? 1 : 0,
              message.c_str());
}

// EVAL, and its line: the result, and the error text that it left.
void Evaluate(FormulaHandle handle, long number) {
  Real48 r;
  ZBool failed = 0;
  EVAL(handle, &r, &failed);
  uint8_t message[256] = {0};
  if (failed) GETERRORMSG(handle, message);
  Print(number, r, failed, Text(message));
}

void Formula(FormulaHandle handle, long number, TDraw& draw) {
  std::string text = Expression(draw, 1 + draw.Below(3));
  uint8_t buffer[256], message[256];
  zorvel_text_from_utf8(text.c_str(), buffer, nullptr);
  MODERADIAN(draw.Below(3) != 0);
  COMPILE(handle, buffer);
  if (!ISVALID(handle)) {
    GETERRORMSG(handle, message);
    std::printf("%ld %s: %s\n", number, text.c_str(), Text(message).c_str());
    return;
  }
  std::printf("%ld %s\n", number, text.c_str());
  zorvel_text_from_utf8("X", buffer, nullptr);
  for (int i = 0; i < 4; ++i) {
    DEFVAR(handle, buffer, Argument(draw));
    Evaluate(handle, number);
  }
}

// A decimal text of up to 25 digits with an exponent, through CALC.
void Calc(long number, TDraw& draw) {
  std::string text = draw.Coin() ? "-" : "";
  for (int i = 0, digits = 1 + draw.Below(25); i < digits; ++i) text += static_cast<char>('0' + draw.Below(10));
  text += "." + std::to_string(draw.Below(1000));
  text += "E" + std::to_string(draw.Below(90) - 45);
  uint8_t buffer[256], message[256];
  zorvel_text_from_utf8(text.c_str(), buffer, nullptr);
  ZBool failed = 0;
  Real48 r = CALC(buffer, &failed);
  GETCALCERRORMSG(message);
  Print(number, r, failed, text + " " + Text(message));
}

// One operator or function at `count` arguments X (and Y), degrees when
// `radian` is 0.
void Kernel(FormulaHandle handle, const char* text, ZBool radian, long count, TDraw& draw) {
  uint8_t buffer[256], x[256], y[256];
  zorvel_text_from_utf8(text, buffer, nullptr);
  zorvel_text_from_utf8("X", x, nullptr);
  zorvel_text_from_utf8("Y", y, nullptr);
  MODERADIAN(radian);
  DEFVAR(handle, x, FromDouble(1));
  DEFVAR(handle, y, FromDouble(1));
  COMPILE(handle, buffer);
  std::printf("%s%s\n", text, radian ? "" : " in degrees");
  for (long n = 0; n < count; ++n) {
    DEFVAR(handle, x, Argument(draw));
    DEFVAR(handle, y, Argument(draw));
    Evaluate(handle, n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  long formulas = argc > 1 ? std::atol(argv[1]) : 100000, arguments = argc > 2 ? std::atol(argv[2]) : 300000;
  TDraw draw(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
  FormulaHandle handle = CREATEFORMULE();
  uint8_t x[256];
  zorvel_text_from_utf8("X", x, nullptr);
  DEFVAR(handle, x, FromDouble(1));
  for (long n = 0; n < formulas; ++n) {
    Formula(handle, n, draw);
    if (n % 8 == 0) Calc(n, draw);
  }
  DESTROYFORMUL(&handle);
  const char* const kernels[] = {"X+Y", "X-Y", "X*Y", "X/Y", "X^Y", "RAC(X)", "EXP(X)", "LN(X)"};
  const char* const angles[] = {"SIN(X)", "COS(X)", "ARCTAN(X)"};
  for (const char* text : kernels) {
    handle = CREATEFORMULE();
    Kernel(handle, text, 1, arguments, draw);
    DESTROYFORMUL(&handle);
  }
  for (const char* text : angles) {
    for (ZBool radian : {1, 0}) {
      handle = CREATEFORMULE();
      Kernel(handle, text, radian, arguments, draw);
      DESTROYFORMUL(&handle);
    }
  }
  return 0;
}
