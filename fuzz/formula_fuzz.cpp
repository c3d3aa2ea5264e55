// Compile and evaluate: random formula texts through COMPILE and CALC, random
// variable names and values, evaluations at random x, the same x through
// EVALSERIE, every handle destroyed.
//
// The input is a script of lines. A line that does not begin with '#' is a
// formula, taken as the program takes a slot's text (a new handle, X defined,
// COMPILE, evaluated across a range of x, destroyed); an empty one, like an
// empty slot, makes no call, and those after the fourth are left out, as
// are the lines after the 64th. CALC has its own line: each engine call
// costs a symbol table, and one more on every formula halved the inputs a
// second.
// A line "#<op><argument>" makes one call on the current handle:
//   #n  CREATEFORMULE           #h<int>  the current handle is <int>
//   #c<text> COMPILE            #v<name>=<value> DEFVAR
//   #x<value> DEFVAR X and EVAL, as the program evaluates a point
//   #e EVAL   #g GETERRORMSG    #i ISVALID    #d DESTROYFORMUL
//   #r0, #r1 MODERADIAN         #k<text> CALC  #K GETCALCERRORMSG
// A value is a decimal number, or else the first six bytes of the argument
// taken as a Real48.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "arith/decimal.h"
#include "engine_calls.h"
#include "symbols.h"

namespace {

using arith::Real48;
using fuzz::Require;

constexpr std::string_view kBadHandleText = "Identificateur de formule incorrect.";
constexpr std::string_view kNoError = "R.A.S";

Real48 ValueOf(std::string_view text) {
  Real48 value;
  if (arith::DecimalToReal48(text, &value) == arith::Narrowing::kOk) return value;
  uint8_t bytes[6] = {};
  for (size_t i = 0; i < text.size() && i < 6; ++i) bytes[i] = static_cast<uint8_t>(text[i]);
  return Real48::FromBytes(bytes);
}

// The engine's formula table as this script has used it, to check which
// handle each CREATEFORMULE gives.
class TSlots {
 public:
  FormulaHandle Create() {
    FormulaHandle expected = 0;
    for (int i = 1; i <= 50 && expected == 0; ++i) {
      if (!used_[i]) expected = static_cast<FormulaHandle>(i);
    }
    FormulaHandle h = CREATEFORMULE();
    Require(h == expected, "CREATEFORMULE gives the lowest free slot");
    if (h != 0) used_[h] = true;
    return h;
  }
  void Destroy(FormulaHandle& h) {
    FormulaHandle old = h;
    DESTROYFORMUL(&h);
    Require(h == 0, "DESTROYFORMUL sets the handle to 0");
    if (old >= 1 && old <= 50) used_[old] = false;
  }
  bool Valid(FormulaHandle h) const { return h >= 1 && h <= 50 && used_[h]; }
  void DestroyAll() {
    for (int i = 1; i <= 50; ++i) {
      FormulaHandle h = static_cast<FormulaHandle>(i);
      Destroy(h);
    }
  }

 private:
  bool used_[51] = {};
};

void Evaluate(const TSlots& slots, FormulaHandle h) {
  ::Real48 y;
  ZBool failed = 0xA5;
  EVAL(h, &y, &failed);
  Require(failed == 0 || failed == 1, "EVAL writes a Boolean");
  if (!slots.Valid(h)) {
    Require(failed == 1 && y.w[0] == 0 && y.w[1] == 0 && y.w[2] == 0, "EVAL of a bad handle gives 0, failed");
    return;
  }
  std::string shown = fuzz::FormatReal(fuzz::FromEngine(y), 8);
  Require(!shown.empty() && shown.size() <= 17, "FORMATEREAL gives at most 17 characters");
}

const uint8_t kX[] = {1, 'X'};

// What one point gives: its value, whether it failed and the text then.
struct TPoint {
  ::Real48 y;
  ZBool failed;
  std::string text;
};

// As the program evaluates a point: on failure the text is read and dropped.
TPoint EvaluatePoint(const TSlots& slots, FormulaHandle h, Real48 x) {
  DEFVAR(h, kX, fuzz::ToEngine(x));
  TPoint point;
  EVAL(h, &point.y, &point.failed);
  if (!point.failed) return point;
  point.text = fuzz::TakeErrorMessage(h);
  Require(!point.text.empty(), "a failed EVAL leaves a text");
  if (slots.Valid(h)) Require(fuzz::TakeErrorMessage(h).empty(), "GETERRORMSG consumes the text");
  return point;
}

// EVALSERIE over the samples gives what the points gave one by one, the
// last failure's text left pending. HASARD would draw other values, under
// any spelling that the engine folds to it ("H\xe0SARD" too).
void CheckSeries(FormulaHandle h, std::string_view text, const std::vector<Real48>& xs,
                 const std::vector<TPoint>& points) {
  if (zorvel::FoldText(text).find("HASARD") != std::string::npos) return;
  std::vector<::Real48> words, ys(xs.size());
  for (Real48 x : xs) words.push_back(fuzz::ToEngine(x));
  std::vector<ZBool> failed(xs.size(), 0xA5);
  EVALSERIE(h, kX, xs.size(), words.data(), ys.data(), failed.data());
  for (size_t i = 0; i < xs.size(); ++i) {
    Require(failed[i] == points[i].failed, "EVALSERIE fails where EVAL does");
    Require(std::memcmp(&ys[i], &points[i].y, sizeof ys[i]) == 0, "EVALSERIE gives what DEFVAR and EVAL give");
  }
  Require(fuzz::TakeErrorMessage(h) == points.back().text, "EVALSERIE leaves the last failure's text pending");
}

void TakeMessage(const TSlots& slots, FormulaHandle h) {
  std::string text = fuzz::TakeErrorMessage(h);
  if (!slots.Valid(h)) {
    Require(text == kBadHandleText, "GETERRORMSG of a bad handle");
    return;
  }
  Require(fuzz::TakeErrorMessage(h).empty(), "a second GETERRORMSG gives nothing");
}

void Calculate(std::string_view text) {
  ZBool failed = 0xA5;
  CALC(fuzz::TShortString(text).data(), &failed);
  Require(failed == 0 || failed == 1, "CALC writes a Boolean");
  std::string message = fuzz::CalcErrorMessage();
  Require(failed ? !message.empty() && message != kNoError : message == kNoError,
          "GETCALCERRORMSG tells whether CALC failed");
}

// The x at which each compiled formula is evaluated, converted once: the
// decimal conversion of the large ones costs more than a whole input.
const std::vector<Real48>& Samples() {
  static const std::vector<Real48> samples = [] {
    std::vector<Real48> values;
    for (const char* x : {"-8", "-1", "-0.5", "0", "0.5", "1", "2", "8", "1E30", "-1E30", "1.7E38", "3E-39"}) {
      values.push_back(ValueOf(x));
    }
    return values;
  }();
  return samples;
}

// Formula lines taken from one input, as many as a document has slots, and
// lines in all, enough to fill the 50 handles: each formula, CREATEFORMULE
// and CALC costs a symbol table, and longer scripts ran too few inputs a
// second.
constexpr int kSlots = 4, kMaxLines = 64;

// A slot's text as the program compiles and draws it.
void ProgramFormula(TSlots& slots, std::string_view text) {
  FormulaHandle h = slots.Create();
  if (h == 0) return;
  MODERADIAN(1);
  DEFVAR(h, kX, fuzz::ToEngine(Real48()));
  COMPILE(h, fuzz::TShortString(text).data());
  if (ISVALID(h)) {
    std::vector<TPoint> points;
    for (Real48 x : Samples()) {
      points.push_back(EvaluatePoint(slots, h, x));
      Require(ISVALID(h), "a compiled formula is valid again once its text is read");
    }
    CheckSeries(h, text, Samples(), points);
    EvaluatePoint(slots, h, ValueOf(text));
  } else {
    Require(!fuzz::TakeErrorMessage(h).empty(), "a failed compile leaves a text");
  }
  slots.Destroy(h);
}

void Command(TSlots& slots, FormulaHandle& current, char op, std::string_view arg) {
  switch (op) {
    case 'n': current = slots.Create(); break;
    case 'h': current = static_cast<FormulaHandle>(std::strtol(std::string(arg).c_str(), nullptr, 10)); break;
    case 'c': COMPILE(current, fuzz::TShortString(arg).data()); break;
    case 'v': {
      size_t equal = arg.find('=');
      std::string_view name = arg.substr(0, equal);
      Real48 value = equal == std::string_view::npos ? Real48() : ValueOf(arg.substr(equal + 1));
      DEFVAR(current, fuzz::TShortString(name).data(), fuzz::ToEngine(value));
      break;
    }
    case 'x': EvaluatePoint(slots, current, ValueOf(arg)); break;
    case 'e': Evaluate(slots, current); break;
    case 'g': TakeMessage(slots, current); break;
    case 'i': {
      ZBool valid = ISVALID(current);
      Require(valid == 0 || valid == 1, "ISVALID gives a Boolean");
      Require(slots.Valid(current) || valid == 0, "ISVALID of a bad handle is false");
      break;
    }
    case 'd': slots.Destroy(current); break;
    case 'r': MODERADIAN(arg != "0"); break;
    case 'k': Calculate(arg); break;
    case 'K': fuzz::CalcErrorMessage(); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view script(reinterpret_cast<const char*>(data), size);
  TSlots slots;
  FormulaHandle current = 0;
  int formulas = 0;
  for (int lines = 0; lines < kMaxLines && !script.empty(); ++lines) {
    size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    if (line.size() >= 2 && line[0] == '#') {
      Command(slots, current, line[1], line.substr(2));
    } else if (!line.empty() && ++formulas <= kSlots) {
      ProgramFormula(slots, line);
    }
  }
  // Leave the engine as loaded for the next input.
  slots.DestroyAll();
  fuzz::CalcErrorMessage();
  MODERADIAN(1);
  return 0;
}
