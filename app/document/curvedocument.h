// TCurveDocument: the curve document in memory, what a document file holds
// and what a picture shows: the four formula slots bound to the engine, the
// graph with its bounds, graduations and grid style, and the colour and bold
// options. The main window is one; a picture made without a window, or a
// document read by a tool, uses one alone.
#ifndef KWO_APP_DOCUMENT_CURVEDOCUMENT_H_
#define KWO_APP_DOCUMENT_CURVEDOCUMENT_H_

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "document/documentstate.h"
#include "document/formulaset.h"
#include "zorvel.h"

namespace graph {
class TCanvas;
}

class TCurveDocument {
 public:
  // The state at the program's start, over a graph of width x height pixels:
  // bounds -8..8 on both axes, automatic graduations, axes only, white
  // background, empty slots, colours on, bold off.
  TCurveDocument(int16_t width, int16_t height);
  // Graph first, then every engine handle still held.
  virtual ~TCurveDocument();
  TCurveDocument(const TCurveDocument&) = delete;
  TCurveDocument& operator=(const TCurveDocument&) = delete;

  // The formula set, [1..4]: the text last given to each slot (Windows-1252),
  // whether it compiled or not, and its engine formula (0 = none).
  std::string FormulaTexts[5];
  FormulaHandle FormulaHandles[5] = {};
  // Replaces slot index (1..4) by text: the new formula is created before
  // the old one is destroyed; a text that does not compile is announced
  // through ShowMessage ("Erreur") and leaves the slot without a handle.
  void SetFormula(const std::string& text, int index);

  std::unique_ptr<TFormulaCurve> Graph;

  // The drawing options, read at each painting.
  bool ColorOption() const { return Colors; }
  void SetColorOption(bool on) { Colors = on; }
  bool BoldOption() const { return Bold; }
  void SetBoldOption(bool on) { Bold = on; }
  // The legend of the curves, off at start and for a document without it.
  bool LegendOption() const { return Legend; }
  void SetLegendOption(bool on) { Legend = on; }

  // The bounds as the document was last opened, saved or set in the
  // configuration dialog: the view that "Vue du document" goes back to.
  graph::TViewBounds DocumentBounds;

  // The whole document as a value, and back: SetState compiles again only
  // the slots whose text changed, and refuses bounds as SetBounds does.
  TDocumentState State() const;
  void SetState(const TDocumentState& state);

  // Called when the slots may have lost formulas; a view of the values
  // blanks their columns (a document alone shows none).
  virtual void ClearUnusedColumns() {}

  // The background, axes and grid, then each slot's curve with the options
  // and the legend, on canvas (the graph's Width x Height).
  void Draw(graph::TCanvas& canvas);
  // What a window adds to its pictures: under the curves (`under`), then
  // over them and under the legend; `mono` in the black-and-white picture.
  // A document alone adds nothing.
  virtual void DrawStudy(graph::TCanvas&, bool /*under*/, bool /*mono*/) {}
  // Each slot's curve in its colour, sampled once per device pixel column of
  // the canvas.
  void TraceCurves(graph::TCanvas& canvas);
  // With the legend option, "Y1 = SIN(X)" and so on for each slot with a
  // curve, in the curve's colour (black without colours, or in the graph's
  // black-and-white picture).
  void DrawLegend(graph::TCanvas& canvas);

  // Shows a message (caption, text); the owner decides how.
  std::function<void(const QString& caption, const QString& text)> ShowMessage;

 private:
  bool Colors = true, Bold = false, Legend = false;
};

#endif  // KWO_APP_DOCUMENT_CURVEDOCUMENT_H_
