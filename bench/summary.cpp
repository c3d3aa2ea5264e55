#include "summary.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "formulas.h"

namespace bench {

namespace {

struct TColumn {
  const char* Key;    // the part of the benchmark name, "eval/<Key>/F1"
  const char* Title;
};

const TColumn kEvalColumns[] = {
    {"zorvel_abi", "ZORVEL ABI"}, {"zorvel_tree", "ZORVEL tree"}, {"muparser", "muparser"},
    {"double", "C++ double"},     {"real48", "C++ Real48"},
};
const TColumn kCompileColumns[] = {{"zorvel", "ZORVEL"}, {"muparser", "muparser"}};

// The export goal when gnuplot is not there to measure: half of the 75 ms
// that its png terminal needed for the same picture on the reference machine.
constexpr double kGnuplotElsewhereMs = 75;

double UnitNanoseconds(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return 1;
    case benchmark::kMicrosecond: return 1e3;
    case benchmark::kMillisecond: return 1e6;
    case benchmark::kSecond: return 1e9;
  }
  return 1;
}

// Pads UTF-8 text to width characters.
std::string Pad(const std::string& text, size_t width) {
  size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return text + std::string(width > chars ? width - chars : 0, ' ');
}

// value right-aligned in width characters, "-" when it was not measured.
std::string Number(std::optional<double> value, int width = 10, int decimals = 2) {
  char buffer[64];
  if (value) {
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, *value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%*s", width, "-");
  }
  return buffer;
}

std::string Title(const char* title, int width) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*s", width, title);
  return buffer;
}

std::optional<double> Ratio(std::optional<double> a, std::optional<double> b) {
  if (!a || !b || *b == 0) return std::nullopt;
  return *a / *b;
}

std::string Verdict(std::optional<double> value, std::optional<double> limit) {
  if (!value || !limit) return "not measured";
  return *value <= *limit ? "met" : "NOT met";
}

}  // namespace

void TSummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration) continue;
    const std::string& name = run.run_name.function_name;  // without /real_time and the like
    if (run.error_occurred) {
      errors_[name] = run.error_message;
      continue;
    }
    auto per_eval = run.counters.find("per_eval");
    nanoseconds_[name] = per_eval != run.counters.end() ? per_eval->second.value * 1e9
                                                        : run.GetAdjustedRealTime() * UnitNanoseconds(run.time_unit);
  }
}

namespace {

// The results of the run by name, in nanoseconds.
class TResults {
 public:
  explicit TResults(const std::map<std::string, double>& ns) : ns_(ns) {}

  std::optional<double> Ns(const std::string& name) const {
    auto it = ns_.find(name);
    if (it == ns_.end()) return std::nullopt;
    return it->second;
  }
  std::optional<double> Ms(const std::string& name) const {
    std::optional<double> ns = Ns(name);
    if (!ns) return std::nullopt;
    return *ns / 1e6;
  }
  // Over F1..F7 of "<prefix><formula id>", when all were measured.
  std::optional<double> GeometricMean(const std::string& prefix) const {
    double log_sum = 0;
    for (const TReferenceFormula& formula : ReferenceFormulas()) {
      std::optional<double> ns = Ns(prefix + formula.Id);
      if (!ns || *ns <= 0) return std::nullopt;
      log_sum += std::log(*ns);
    }
    return std::exp(log_sum / ReferenceFormulas().size());
  }

 private:
  const std::map<std::string, double>& ns_;
};

constexpr size_t kLabel = 30, kWideLabel = 48;

// row(title, value_of) for each formula, then for the geometric means;
// value_of(key) is the figure of "<group><key>/<formula id>".
template <typename Row>
void FormulaRows(const TResults& results, const std::string& group, Row row) {
  for (const TReferenceFormula& formula : ReferenceFormulas()) {
    row(std::string(formula.Id) + " " + Utf8Of(formula.Text),
        [&](const std::string& key) { return results.Ns(group + key + "/" + formula.Id); });
  }
  row("geometric mean", [&](const std::string& key) { return results.GeometricMean(group + key + "/"); });
}

void PrintEvaluation(const TResults& results, std::ostream& out) {
  out << "\nEvaluation over " << kSweepSamples << " x from -8 to 8, ns per sample\n" << Pad("", kLabel);
  for (const TColumn& c : kEvalColumns) out << Title(c.Title, 12);
  for (const char* ratio : {"ABI/mu", "tree/mu", "ABI/R48", "tree/R48"}) out << Title(ratio, 9);
  out << '\n';
  FormulaRows(results, "eval/", [&](const std::string& title, auto value_of) {
    out << Pad(title, kLabel);
    for (const TColumn& c : kEvalColumns) out << Number(value_of(c.Key), 12);
    for (const char* base : {"muparser", "real48"}) {
      for (const char* zorvel : {"zorvel_abi", "zorvel_tree"}) out << Number(Ratio(value_of(zorvel), value_of(base)), 9);
    }
    out << '\n';
  });
}

void PrintCompile(const TResults& results, std::ostream& out) {
  out << "\nCompile, ns per formula (ZORVEL: COMPILE; muparser: SetExpr and the first Eval)\n" << Pad("", kLabel);
  for (const TColumn& c : kCompileColumns) out << Title(c.Title, 12);
  out << Title("ZORVEL/mu", 12) << '\n';
  FormulaRows(results, "compile/", [&](const std::string& title, auto value_of) {
    out << Pad(title, kLabel);
    for (const TColumn& c : kCompileColumns) out << Number(value_of(c.Key), 12);
    out << Number(Ratio(value_of("zorvel"), value_of("muparser")), 12) << '\n';
  });
}

void PrintDrawing(const TResults& results, std::ostream& out) {
  out << "\nDrawing and whole process, ms\n"
      << Pad("frame 1920x1080, 4 curves", kWideLabel) << Number(results.Ms("draw/frame"), 10, 3) << '\n'
      << Pad("table 100 rows x 4 formulas", kWideLabel) << Number(results.Ms("draw/table"), 10, 3) << '\n'
      << Pad("kwo --export-png, that frame", kWideLabel) << Number(results.Ms("process/export_png")) << '\n'
      << Pad("kwo start until its window is mapped", kWideLabel) << Number(results.Ms("process/start_shown"))
      << '\n'
      << Pad("gnuplot png terminal, same picture", kWideLabel) << Number(results.Ms("process/gnuplot_png")) << '\n';
}

void PrintGoals(const TResults& results, std::ostream& out) {
  std::optional<double> gnuplot = results.Ms("process/gnuplot_png");
  std::optional<double> mu = results.GeometricMean("eval/muparser/");
  out << "\nGoals\n"
      << Pad("ZORVEL ABI geometric mean <= muparser's", kWideLabel)
      << Verdict(results.GeometricMean("eval/zorvel_abi/"), mu) << '\n'
      << Pad("ZORVEL tree geometric mean <= muparser's", kWideLabel)
      << Verdict(results.GeometricMean("eval/zorvel_tree/"), mu) << '\n'
      << Pad("ZORVEL compile <= muparser's (geometric mean)", kWideLabel)
      << Verdict(results.GeometricMean("compile/zorvel/"), results.GeometricMean("compile/muparser/")) << '\n'
      << Pad("frame <= 2 ms", kWideLabel) << Verdict(results.Ms("draw/frame"), 2.0) << '\n'
      << Pad(gnuplot ? "export <= half of gnuplot's (this run)" : "export <= 37.5 ms (gnuplot not installed)",
             kWideLabel)
      << Verdict(results.Ms("process/export_png"), (gnuplot ? *gnuplot : kGnuplotElsewhereMs) / 2) << '\n';
}

}  // namespace

void TSummaryReporter::PrintSummary(std::ostream& out) const {
  TResults results(nanoseconds_);
  PrintEvaluation(results, out);
  PrintCompile(results, out);
  PrintDrawing(results, out);
  PrintGoals(results, out);
  if (!errors_.empty()) out << "\nNot measured\n";
  for (const auto& [name, error] : errors_) out << Pad(name, kWideLabel) << error << '\n';
}

}  // namespace bench
