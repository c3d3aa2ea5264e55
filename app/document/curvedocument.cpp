// The curve document in memory: its graph, formula slots and settings.
#include "document/curvedocument.h"

#include <string>
#include <vector>

#include "canvas.h"
#include "document/cp1252.h"
#include "document/engine.h"

// The graph is made in the initializer list because SetState writes through it. While this
// constructor runs, the ClearUnusedColumns that SetState calls is the base class's empty one, even
// for a derived window. DocumentBounds is read last, once the start bounds are set.
TCurveDocument::TCurveDocument(int16_t width, int16_t height)
    : Graph(std::make_unique<TFormulaCurve>(width, height)) {
  Graph->BackColor = 15;
  Graph->CurveColor = 1;
  Graph->AxisColor = 0;
  SetState(StartState());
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
    // The message is read before the formula is destroyed, since it is asked for by handle.
    if (ShowMessage) ShowMessage("Erreur", FromCp1252(FormulaErrorText(index, TakeErrorMessage(handle))));
    // DESTROYFORMUL gets the address of handle, and what it leaves there is what the slot stores
    // below.
    DESTROYFORMUL(&handle);
  }
  if (FormulaHandles[index] != 0) DESTROYFORMUL(&FormulaHandles[index]);
  FormulaHandles[index] = handle;
  FormulaTexts[index] = text;
}

TDocumentState TCurveDocument::State() const {
  TDocumentState state;
  for (int i = 1; i <= 4; ++i) state.FormulaTexts[i] = FormulaTexts[i];
  state.Xmin = Graph->Xmin;
  state.Xmax = Graph->Xmax;
  state.Ymin = Graph->Ymin;
  state.Ymax = Graph->Ymax;
  state.Xgrad = Graph->Xgrad;
  state.Ygrad = Graph->Ygrad;
  state.ChosenXgrad = Graph->ChosenXgrad;
  state.ChosenYgrad = Graph->ChosenYgrad;
  state.Options = Graph->Options;
  state.Colors = Colors;
  state.Bold = Bold;
  state.Legend = Legend;
  return state;
}

void TCurveDocument::SetState(const TDocumentState& state) {
  for (int i = 1; i <= 4; ++i) {
    // SetFormula keeps even a text that fails, so giving back the same state neither compiles it
    // again nor repeats its error message.
    if (FormulaTexts[i] != state.FormulaTexts[i]) SetFormula(state.FormulaTexts[i], i);
  }
  Graph->SetBounds(state.Xmin, state.Xmax, state.Ymin, state.Ymax);
  // The steps are written after SetBounds, so the state's own values are the ones that stay.
  Graph->Xgrad = state.Xgrad;
  Graph->Ygrad = state.Ygrad;
  Graph->ChosenXgrad = state.ChosenXgrad;
  Graph->ChosenYgrad = state.ChosenYgrad;
  Graph->Options = state.Options;
  Colors = state.Colors;
  Bold = state.Bold;
  Legend = state.Legend;
  ClearUnusedColumns();
}

void TCurveDocument::Draw(graph::TCanvas& canvas) {
  if (!Graph) return;
  Graph->Draw(canvas);
  DrawStudy(canvas, true, false);
  // The bold width is for the curves alone; it returns to 1 before the study's upper layer and the
  // legend are drawn.
  canvas.SetPenWidth(Bold ? 2 : 1);
  TraceCurves(canvas);
  canvas.SetPenWidth(1);
  DrawStudy(canvas, false, false);
  DrawLegend(canvas);
}

// On a surface of finer device pixels (a screen of ratio 2, a PNG of scale
// 2), the curves are sampled once per device pixel column: the graph is
// made that much larger for them, over the same bounds.
void TCurveDocument::TraceCurves(graph::TCanvas& canvas) {
  const int16_t width = Graph->Width, height = Graph->Height;
  const int fine = canvas.Fineness();
  // The products are computed as int and checked before the casts to int16_t below. An 800 x 600
  // graph at fineness 2 is traced as 1600 x 1200; if either side passes the limit, the curves are
  // traced at the graph's normal size.
  const bool finer = fine > 1 && width * fine <= graph::PixelLimit && height * fine <= graph::PixelLimit;
  const graph::TViewBounds view = Graph->Bounds();
  if (finer) {
    Graph->Resize(int16_t(width * fine), int16_t(height * fine));
    canvas.SetFine(true);
  }
  for (int i = 1; i <= 4; ++i) {
    if (FormulaHandles[i] == 0) continue;
    Graph->CurveColor = Colors ? CurveColours[i] : 0;
    Graph->TraceFormula(canvas, FormulaHandles[i]);
  }
  // Undoes the enlargement: the size first, then the bounds saved before it, so that the legend
  // and later drawings find the graph as it was.
  if (finer) {
    canvas.SetFine(false);
    Graph->Resize(width, height);
    Graph->SetBounds(view.Xmin, view.Xmax, view.Ymin, view.Ymax);
  }
}

void TCurveDocument::DrawLegend(graph::TCanvas& canvas) {
  if (!Legend) return;
  std::vector<graph::TLegendLine> lines;
  for (int i = 1; i <= 4; ++i) {
    // A skipped slot does not renumber the others: with slot 3 alone defined, the only line begins
    // with "Y3".
    if (FormulaHandles[i] == 0) continue;
    lines.push_back({"Y" + std::to_string(i) + " = " + FormulaTexts[i], int16_t(Colors ? CurveColours[i] : 0),
                     FormulaHandles[i]});
  }
  Graph->DrawLegend(canvas, lines);
}
