// A document's curves studied over an interval.
#include "document/curvestudy.h"

#include <algorithm>

#include "document/curvedocument.h"

// The returned function refers to the graph and holds only the handle's number, so it must not be
// called once the graph or the formula is destroyed.
study::TCurve StudyCurve(TFormulaCurve& graph, FormulaHandle handle) {
  return [&graph, handle](arith::Real48 x, arith::Real48& y) {
    arith::Real48 t;
    bool ok = false;
    graph.EvalPoint(handle, x, t, y, ok);
    return ok;
  };
}

// A second of 0 means a single curve, as Take is given for zeros and extrema.
std::string CurvesName(int first, int second) {
  std::string name = "Y" + std::to_string(first);
  return second ? name + " Y" + std::to_string(second) : name;
}

namespace {

void Take(TDocumentStudy& study, int first, int second, const study::TFindings& found) {
  for (const study::TResult& r : found.Results) study.Lines.push_back({first, second, r});
  if (found.More) study.Cut.push_back(CurvesName(first, second));
}

}  // namespace

TDocumentStudy StudyDocument(TCurveDocument& doc, arith::Real48 from, arith::Real48 to, int samples) {
  TDocumentStudy study;
  study::TSampled sampled[5];
  for (int i = 1; i <= 4; ++i) {
    if (doc.FormulaHandles[i] == 0) continue;
    sampled[i] = study::Sample(StudyCurve(*doc.Graph, doc.FormulaHandles[i]), from, to, samples);
    // Marks where this slot's lines begin, so that the sort leaves the earlier slots alone. The
    // sort is stable: a zero and an extremum at the same x stay in that order.
    size_t first = study.Lines.size();
    Take(study, i, 0, study::Zeros(sampled[i]));
    Take(study, i, 0, study::Extrema(sampled[i]));
    std::stable_sort(study.Lines.begin() + first, study.Lines.end(),
                     [](const TStudied& a, const TStudied& b) { return a.Result.X < b.Result.X; });
  }
  // Starting j at i + 1 takes each pair once, at most six. The samples of the first loop are used
  // again, and an undefined slot's empty entry is never read.
  for (int i = 1; i <= 4; ++i) {
    for (int j = i + 1; j <= 4; ++j) {
      if (doc.FormulaHandles[i] && doc.FormulaHandles[j])
        Take(study, i, j, study::Intersections(sampled[i], sampled[j]));
    }
  }
  return study;
}

std::string StudyLine(const TStudied& s) {
  const study::TResult& r = s.Result;
  std::string line = std::string(study::KindName(r.Kind)) + "\t" + CurvesName(s.First, s.Second);
  for (arith::Real48 v : {r.X, r.Y, r.X1, r.X2}) line += "\t" + study::ShortestText(v);
  return line;
}
