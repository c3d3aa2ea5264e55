// The curve document in memory: its graph, formula slots and settings.
#include "document/curvedocument.h"

#include "canvas.h"
#include "document/cp1252.h"
#include "document/engine.h"

TCurveDocument::TCurveDocument(int16_t width, int16_t height)
    : Graph(std::make_unique<TFormulaCurve>(width, height)) {
  Graph->BackColor = 15;
  Graph->CurveColor = 1;
  Graph->AxisColor = 0;
  const arith::Real48 low = arith::Real48::FromExact(-8), high = arith::Real48::FromExact(8);
  Graph->SetBounds(low, high, low, high);
  Graph->Options = graph::goAxes;
  DocumentBounds = Graph->Bounds();
}

TCurveDocument::~TCurveDocument() {
  Graph.reset();
  for (int i = 1; i <= 4; ++i) {
    if (FormulaHandles[i] != 0) DESTROYFORMUL(&FormulaHandles[i]);
  }
}

void TCurveDocument::SetFormula(const std::string& text, int index) {
  FormulaHandle handle = text.empty() ? 0 : CompileFormula(text);
  if (handle != 0 && !ISVALID(handle)) {
    if (ShowMessage) ShowMessage("Erreur", FromCp1252(FormulaErrorText(index, TakeErrorMessage(handle))));
    DESTROYFORMUL(&handle);
  }
  if (FormulaHandles[index] != 0) DESTROYFORMUL(&FormulaHandles[index]);
  FormulaHandles[index] = handle;
  FormulaTexts[index] = text;
}

void TCurveDocument::Draw(graph::TCanvas& canvas) {
  if (!Graph) return;
  Graph->Draw(canvas);
  canvas.SetPenWidth(Bold ? 2 : 1);
  for (int i = 1; i <= 4; ++i) {
    if (FormulaHandles[i] == 0) continue;
    Graph->CurveColor = Colors ? CurveColours[i] : 0;
    Graph->TraceFormula(canvas, FormulaHandles[i]);
  }
  canvas.SetPenWidth(1);
}
