// The document's state as a value.
#include "document/documentstate.h"

#include <tuple>

#include "graph.h"

namespace {

// The tuple holds references, so no text is copied, and it must not outlive s. A new member of the
// state has to be added here, or operator== will ignore it.
auto Fields(const TDocumentState& s) {
  return std::tie(s.FormulaTexts[1], s.FormulaTexts[2], s.FormulaTexts[3], s.FormulaTexts[4], s.Xmin, s.Xmax,
                  s.Ymin, s.Ymax, s.Xgrad, s.Ygrad, s.ChosenXgrad, s.ChosenYgrad, s.Options, s.Colors, s.Bold,
                  s.Legend);
}

}  // namespace

bool TDocumentState::operator==(const TDocumentState& other) const { return Fields(*this) == Fields(other); }

TDocumentState StartState() {
  TDocumentState state;
  state.Xmin = state.Ymin = arith::Real48::FromExact(-8);
  state.Xmax = state.Ymax = arith::Real48::FromExact(8);
  state.Options = graph::goAxes;
  return state;
}
