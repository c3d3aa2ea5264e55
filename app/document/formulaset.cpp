// The four formula slots Y1..Y4 bound to the engine, and their curves.
#include "document/formulaset.h"

#include "document/engine.h"

namespace {

const ShortString kVariableX("X");

// Both CompileFormula and EvalFormula set X through here, so the name and the conversion to the
// engine's number type stay the same for both.
void DefineX(FormulaHandle handle, arith::Real48 x) {
  DEFVAR(handle, kVariableX.data(), ToEngine(x));
}

}  // namespace

const int16_t CurveColours[5] = {0, 1, 4, 2, 6};

FormulaHandle CompileFormula(const std::string& text) {
  FormulaHandle handle = CREATEFORMULE();
  MODERADIAN(1);
  // X is only given a first value here; EvalFormula sets it again before each evaluation.
  DefineX(handle, arith::Real48());
  COMPILE(handle, ShortString(text).data());
  return handle;
}

std::string FormulaErrorText(int index, const std::string& engine_message) {
  // The prefix "Y1 : " takes 5 of the 255 bytes, which leaves 250 for the engine's message.
  return ("Y" + std::to_string(index) + " : " + engine_message).substr(0, 255);
}

bool EvalFormula(FormulaHandle handle, arith::Real48 x, arith::Real48& y) {
  DefineX(handle, x);
  ::Real48 value;
  ZBool failed = 0;
  EVAL(handle, &value, &failed);
  // y is written even when the evaluation failed, so a caller must look at the result before using
  // it.
  y = FromEngine(value);
  if (failed) TakeErrorMessage(handle);
  return !failed;
}

void TFormulaCurve::EvalPoint(int16_t handle, graph::Real48 t, graph::Real48& x,
                              graph::Real48& y, bool& ok) {
  if (handle == 0) {
    ok = false;
    return;
  }
  x = t;
  ok = EvalFormula(handle, t, y);
}

void TFormulaCurve::TraceFormula(graph::TCanvas& canvas, FormulaHandle handle) {
  arith::Real48 step;
  // Width is tested first because the range is divided by it. From -5 to 5 over a Width of 320 the
  // step is 0.03125.
  if (Width <= 0 ||
      arith::Narrow((Xmax.Widen() - Xmin.Widen()) / Width, &step) != arith::Narrowing::kOk ||
      step.IsZero()) {
    return;
  }
  Trace(canvas, handle, Xmin, Xmax, step);
}
