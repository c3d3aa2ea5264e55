// TDocumentState: what a curve document holds, as a value that can be kept,
// compared and given back (the steps of undo and redo, the program's start).
#ifndef KWO_APP_DOCUMENT_DOCUMENTSTATE_H_
#define KWO_APP_DOCUMENT_DOCUMENTSTATE_H_

#include <cstdint>
#include <string>

#include "arith/real48.h"

struct TDocumentState {
  // The texts of the slots Y1..Y4 (index 0 unused), Windows-1252, whether
  // they compile or not.
  std::string FormulaTexts[5];
  arith::Real48 Xmin, Xmax, Ymin, Ymax;
  // 0 stands for the automatic step, chosen at the next drawing.
  arith::Real48 Xgrad, Ygrad;
  // The steps the user chose, that the view's changes keep while they can.
  arith::Real48 ChosenXgrad, ChosenYgrad;
  int16_t Options = 0;  // graph::TGraphOption bits: axes and grid style
  bool Colors = true, Bold = false, Legend = false;

  bool operator==(const TDocumentState& other) const;
  bool operator!=(const TDocumentState& other) const { return !(*this == other); }
};

// The state at the program's start: empty slots, bounds -8..8 on both axes,
// automatic graduations, axes only, colours on, bold off, no legend.
TDocumentState StartState();

#endif  // KWO_APP_DOCUMENT_DOCUMENTSTATE_H_
