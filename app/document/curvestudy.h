// The study of a document's curves: each slot's formula as a study curve,
// evaluated as the graph evaluates it to draw, and the results of all its
// curves and pairs of curves over an interval.
#ifndef KWO_APP_DOCUMENT_CURVESTUDY_H_
#define KWO_APP_DOCUMENT_CURVESTUDY_H_

#include <string>
#include <vector>

#include "document/formulaset.h"
#include "study.h"

class TCurveDocument;

// Curve `handle` of the graph as the study reads it (EvalPoint).
study::TCurve StudyCurve(TFormulaCurve& graph, FormulaHandle handle);

// A result of slot First (1..4), or of the pair First, Second.
struct TStudied {
  int First = 0, Second = 0;
  study::TResult Result;
};

struct TDocumentStudy {
  std::vector<TStudied> Lines;
  std::vector<std::string> Cut;  // "Y1" or "Y1 Y2": searches stopped at study::kMaxResults
};

// Each defined slot's zeros, contacts, breaks, extrema and plateaus in
// increasing x, then each pair's intersections and contacts, over from..to
// in `samples` steps.
TDocumentStudy StudyDocument(TCurveDocument& doc, arith::Real48 from, arith::Real48 to, int samples);

// "Y1", or "Y1 Y2" for a pair.
std::string CurvesName(int first, int second);

// kind, curves, x, y, x1, x2, separated by tabulations.
std::string StudyLine(const TStudied& studied);

#endif  // KWO_APP_DOCUMENT_CURVESTUDY_H_
