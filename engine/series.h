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

// For each i in turn, what TFormula::EvaluateSamples gives sample i, in
// blocks: in(xs + start, samples) reads the block's values (samples.Count
// of them) into samples, with those that have none in samples.Failing;
// out(samples, ys + start) writes its results; failed[i] := 1 when sample i
// failed, else 0. ys may be xs.
template <typename In, typename Out, typename Value>
void EvaluateSeries(TFormula& formula, std::string_view name, size_t count, const Value* xs, Value* ys,
                    uint8_t* failed, In in, Out out) noexcept {
  TSamples samples;
  for (size_t start = 0; start < count; start += samples.Count) {
    samples.Count = std::min(count - start, lanes::kLanes);
    samples.Failing = 0;
    in(xs + start, samples);
    formula.EvaluateSamples(name, samples, failed + start, start + samples.Count == count);
    out(samples, ys + start);
  }
}

// The in and out of EvaluateSeries for the engine's own Real48 values.
inline void CopyIn(const Real48* xs, TSamples& samples) { std::copy(xs, xs + samples.Count, samples.X); }
inline void CopyOut(const TSamples& samples, Real48* ys) { std::copy(samples.Y, samples.Y + samples.Count, ys); }

}  // namespace zorvel

#endif  // KWO_ENGINE_SERIES_H_
