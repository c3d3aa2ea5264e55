// The benchmark program: every measurement of the engine, the drawing and the
// whole program, then one summary table.
#include <benchmark/benchmark.h>

#include <iostream>

#include "engines.h"
#include "summary.h"

#ifdef KWO_BENCH_APP
#include <QApplication>
#endif

int main(int argc, char** argv) {
#ifdef KWO_BENCH_APP
  // The drawing is measured into images; no window is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  bench::RegisterEngineBenchmarks();
#ifdef KWO_BENCH_TREE
  bench::RegisterTreeBenchmarks();
  bench::RegisterSeriesBenchmarks();
#endif
#ifdef KWO_BENCH_MUPARSER
  bench::RegisterMuparserBenchmarks();
#endif
  bench::RegisterRoundBenchmarks();
  bench::RegisterSymbolBenchmarks();
#ifdef KWO_BENCH_APP
  bench::RegisterDrawBenchmarks();
  bench::RegisterProcessBenchmarks();
  bench::RegisterPathologicalBenchmarks();
  bench::RegisterStudyBenchmarks();
#endif

  bench::TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(std::cout);
  benchmark::Shutdown();
  return 0;
}
