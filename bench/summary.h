// The one table that bench/run prints after a run of every benchmark.
#ifndef KWO_BENCH_SUMMARY_H_
#define KWO_BENCH_SUMMARY_H_

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "rounds.h"

namespace bench {

// The console report as usual (without the rounds' many counters), and each
// result kept by name: for a rounds benchmark (counters "ns:" and "ratio:")
// "<group>/<key>" per counter (rounds.h), for any other nanoseconds per
// iteration under its own name; other counters "KIND:NAME" as figures
// "<group>/KIND:NAME".
class TSummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // The summary table, with the goals and whether this run meets them.
  void PrintSummary(std::ostream& out) const;

 private:
  std::map<std::string, double> nanoseconds_;
  std::map<std::string, TSpread> ratios_;
  std::map<std::string, double> figures_;  // other counters: "<group>/<name>"
  std::map<std::string, std::string> errors_;
};

}  // namespace bench

#endif  // KWO_BENCH_SUMMARY_H_
