// Test fixture: a graph whose curve is y = f(x), sampled at x = t, that
// remembers every evaluation.
#ifndef KWO_TESTS_GRAPH_FUNCTION_GRAPH_H_
#define KWO_TESTS_GRAPH_FUNCTION_GRAPH_H_

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "graph.h"

namespace arith {
inline std::ostream& operator<<(std::ostream& out, Extended x) { return out << x.ToDouble(); }
}  // namespace arith

namespace graph {

using arith::Extended;

// A Real48 near v.
inline Real48 R(Extended v) { return arith::NarrowOrZero(v); }

class FunctionGraph : public TGraph {
 public:
  // f(x), or nothing where the curve is undefined.
  using Function = std::function<std::optional<Extended>(Extended)>;

  FunctionGraph(int16_t width, int16_t height, Function f = {})
      : TGraph(width, height), F(std::move(f)) {}

  void EvalPoint(int16_t handle, Real48 t, Real48& x, Real48& y, bool& ok) override {
    Handles.push_back(handle);
    Samples.push_back(t);
    std::optional<Extended> v = F ? F(t.Widen()) : std::nullopt;
    ok = v.has_value();
    x = t;
    if (ok) y = R(*v);
  }

  Function F;
  std::vector<int16_t> Handles;
  std::vector<Real48> Samples;
};

}  // namespace graph

#endif  // KWO_TESTS_GRAPH_FUNCTION_GRAPH_H_
