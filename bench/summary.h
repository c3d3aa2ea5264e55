// The one table that bench/run prints after a run of every benchmark.
#ifndef KWO_BENCH_SUMMARY_H_
#define KWO_BENCH_SUMMARY_H_

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

// The console report as usual, and each result kept by name: nanoseconds per
// sample for the sweeps (counter per_eval), per iteration for the rest.
class TSummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // The summary table, with the goals and whether this run meets them.
  void PrintSummary(std::ostream& out) const;

 private:
  std::map<std::string, double> nanoseconds_;
  std::map<std::string, std::string> errors_;
};

}  // namespace bench

#endif  // KWO_BENCH_SUMMARY_H_
