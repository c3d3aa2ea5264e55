// A formula over an array of values of one variable, in blocks of the
// plan's lanes: the body of the series exports.
#ifndef KWO_ENGINE_SERIES_H_
#define KWO_ENGINE_SERIES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formula.h"
#include "lanes.h"
#include "plan.h"

namespace zorvel {

// For each i in turn, what TFormula::EvaluateSamples gives sample i:
// in(xs[i], &x) gives its failure code (0 when x is its value), ys[i] :=
// out(its result) and failed[i] := 1 when it failed, else 0. ys may be xs.
template <typename In, typename Out, typename Value>
void EvaluateSeries(TFormula& formula, std::string_view name, size_t count, const Value* xs, Value* ys,
                    uint8_t* failed, In in, Out out) noexcept {
  TSamples samples;
  for (size_t start = 0; start < count; start += samples.Count) {
    samples.Count = std::min(count - start, lanes::kLanes);
    samples.Failing = 0;
    for (size_t i = 0; i < samples.Count; ++i) {
      int16_t code = in(xs[start + i], &samples.X[i]);
      if (code != 0) {
        samples.Error[i] = code;
        samples.Failing |= uint64_t{1} << i;
      }
    }
    formula.EvaluateSamples(name, samples, failed + start, start + samples.Count == count);
    for (size_t i = 0; i < samples.Count; ++i) ys[start + i] = out(samples.Y[i]);
  }
}

}  // namespace zorvel

#endif  // KWO_ENGINE_SERIES_H_
