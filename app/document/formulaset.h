// The four formula slots Y1..Y4 bound to the engine, and the graph type whose
// curves they are.
#ifndef KWO_APP_DOCUMENT_FORMULASET_H_
#define KWO_APP_DOCUMENT_FORMULASET_H_

#include <string>

#include "arith/real48.h"
#include "graph.h"
#include "zorvel.h"

// The colour numbers of the curves Y1..Y4 (index 0 unused).
extern const int16_t CurveColours[5];

// A new engine formula in the variable X (0 for the moment) with text
// compiled in radians, or 0 when the engine has no free slot. The caller
// checks ISVALID and owns the handle.
FormulaHandle CompileFormula(const std::string& text);

// The text of the box that rejects slot `index`'s formula: "Y", the slot, " : "
// and the engine's message, cut to 255 bytes.
std::string FormulaErrorText(int index, const std::string& engine_message);

// y := the formula at X = x. On failure the engine's pending message is read
// and dropped so that the next evaluation is judged on its own.
bool EvalFormula(FormulaHandle handle, arith::Real48 x, arith::Real48& y);

// The graph whose curves are formulas y = f(x): the curve parameter is x.
class TFormulaCurve : public graph::TGraph {
 public:
  TFormulaCurve(int16_t Width, int16_t Height) : TGraph(Width, Height) {}

  // Handle 0 is no curve (ok false, x and y untouched).
  void EvalPoint(int16_t handle, graph::Real48 t, graph::Real48& x, graph::Real48& y,
                 bool& ok) override;

  // Traces formula `handle` over the whole width, one sample per pixel
  // column; nothing when the width gives no usable step.
  void TraceFormula(graph::TCanvas& canvas, FormulaHandle handle);
};

#endif  // KWO_APP_DOCUMENT_FORMULASET_H_
