// What each part of the benchmark program registers; the build leaves out
// the parts whose dependencies are missing.
#ifndef KWO_BENCH_ENGINES_H_
#define KWO_BENCH_ENGINES_H_

namespace bench {

// The engines zorvel_abi, zorvel_series, double, real48, real48_deferred and
// the compiler zorvel of the rounds (sweep.h).
void RegisterEngineBenchmarks();
// The engine zorvel_tree.
void RegisterTreeBenchmarks();
// The engines series_scalar, series_avx2, series_avx512, series_neon: those
// of the paths this processor has.
void RegisterSeriesBenchmarks();
// The engine and the compiler muparser (when muparser is installed).
void RegisterMuparserBenchmarks();
// eval/rounds and compile/rounds over the engines and compilers added above.
void RegisterRoundBenchmarks();
// symbols/rounds: DEFVAR and COMPILE with 10,000 and 100,000 variables.
void RegisterSymbolBenchmarks();
// draw/frame, draw/table (with the program).
void RegisterDrawBenchmarks();
// process/export_rounds, process/start_rounds (with the program).
void RegisterProcessBenchmarks();
// pathological/<style>/<steps>/<size>: the empty graph with graduations
// far closer than a pixel, of 1, or one pixel apart (with the program).
void RegisterPathologicalBenchmarks();
// study/four_curves, study/draw_curves (with the program).
void RegisterStudyBenchmarks();

}  // namespace bench

#endif  // KWO_BENCH_ENGINES_H_
