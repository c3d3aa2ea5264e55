// Curve tracing: one sample per step, joined where the curve shows.
#include "graph.h"
#include "internal.h"

namespace graph {

namespace {

// Places a valid sample: a line from the previous valid one when either of
// them is inside, else only a move. Returns the new pen state.
TTraceState Place(TGraph& g, TCanvas& canvas, TTraceState state, Real48 x, Real48 y) {
  bool inside = g.InBounds(x, y);
  bool line = state == tsInside || (state == tsOutside && inside);
  g.DrawTo(canvas, x, y, line ? dmLine : dmMove);
  return inside ? tsInside : tsOutside;
}

}  // namespace

void TGraph::Trace(TCanvas& canvas, int16_t handle, Real48 x_from, Real48 x_to, Real48 step) {
  TTraceState state = tsLifted;
  canvas.SetPenColor(CurvePenColor(*this));
  Real48 t = x_from;
  // A step of 0 or less, or one too small to move t, never gets past x_to:
  // such a trace stops after its first sample.
  bool forward = step > Real48();
  for (int samples = LoopLimit(*this); samples > 0; --samples) {
    Real48 x, y;
    bool ok = false;
    EvalPoint(handle, t, x, y, ok);
    state = ok ? Place(*this, canvas, state, x, y) : tsLifted;
    if (!forward || !Advance(t, step) || t > x_to) break;
  }
}

}  // namespace graph
