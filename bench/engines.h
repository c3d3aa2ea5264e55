// What each part of the benchmark program registers; the build leaves out
// the parts whose dependencies are missing.
#ifndef KWO_BENCH_ENGINES_H_
#define KWO_BENCH_ENGINES_H_

namespace bench {

// eval/zorvel_abi, eval/double, eval/real48, compile/zorvel.
void RegisterEngineBenchmarks();
// eval/zorvel_tree.
void RegisterTreeBenchmarks();
// eval/muparser, compile/muparser (when muparser is installed).
void RegisterMuparserBenchmarks();
// draw/frame, draw/table (with the program).
void RegisterDrawBenchmarks();
// process/* (with the program).
void RegisterProcessBenchmarks();

}  // namespace bench

#endif  // KWO_BENCH_ENGINES_H_
