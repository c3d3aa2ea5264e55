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

void TSummaryReporter::PrintSummary(std::ostream& out) const {
  auto get = [this](const std::string& name) -> std::optional<double> {
    auto it = nanoseconds_.find(name);
    if (it == nanoseconds_.end()) return std::nullopt;
    return it->second;
  };
  auto geomean = [&](const std::string& prefix) -> std::optional<double> {
    double log_sum = 0;
    for (const TReferenceFormula& formula : ReferenceFormulas()) {
      std::optional<double> ns = get(prefix + formula.Id);
      if (!ns || *ns <= 0) return std::nullopt;
      log_sum += std::log(*ns);
    }
    return std::exp(log_sum / ReferenceFormulas().size());
  };
  auto ms = [&](const std::string& name) -> std::optional<double> {
    std::optional<double> ns = get(name);
    if (!ns) return std::nullopt;
    return *ns / 1e6;
  };

  const size_t label = 30, wide = 48;
  out << "\nEvaluation over " << kSweepSamples << " x from -8 to 8, ns per sample\n" << Pad("", label);
  for (const TColumn& c : kEvalColumns) out << Title(c.Title, 12);
  for (const char* ratio : {"ABI/mu", "tree/mu", "ABI/R48", "tree/R48"}) out << Title(ratio, 9);
  out << '\n';
  auto eval_row = [&](const std::string& title, auto value_of) {
    out << Pad(title, label);
    for (const TColumn& c : kEvalColumns) out << Number(value_of(c.Key), 12);
    for (const char* base : {"muparser", "real48"}) {
      for (const char* zorvel : {"zorvel_abi", "zorvel_tree"}) out << Number(Ratio(value_of(zorvel), value_of(base)), 9);
    }
    out << '\n';
  };
  for (const TReferenceFormula& formula : ReferenceFormulas()) {
    eval_row(std::string(formula.Id) + " " + Utf8Of(formula.Text),
             [&](const std::string& key) { return get("eval/" + key + "/" + formula.Id); });
  }
  eval_row("geometric mean", [&](const std::string& key) { return geomean("eval/" + key + "/"); });

  out << "\nCompile, ns per formula (ZORVEL: COMPILE; muparser: SetExpr and the first Eval)\n" << Pad("", label);
  for (const TColumn& c : kCompileColumns) out << Title(c.Title, 12);
  out << Title("ZORVEL/mu", 12) << '\n';
  auto compile_row = [&](const std::string& title, auto value_of) {
    out << Pad(title, label);
    for (const TColumn& c : kCompileColumns) out << Number(value_of(c.Key), 12);
    out << Number(Ratio(value_of("zorvel"), value_of("muparser")), 12) << '\n';
  };
  for (const TReferenceFormula& formula : ReferenceFormulas()) {
    compile_row(formula.Id, [&](const std::string& key) { return get("compile/" + key + "/" + formula.Id); });
  }
  compile_row("geometric mean", [&](const std::string& key) { return geomean("compile/" + key + "/"); });

  std::optional<double> gnuplot = ms("process/gnuplot_png");
  out << "\nDrawing and whole process, ms\n"
      << Pad("frame 1920x1080, 4 curves", wide) << Number(ms("draw/frame"), 10, 3) << '\n'
      << Pad("table 100 rows x 4 formulas", wide) << Number(ms("draw/table"), 10, 3) << '\n'
      << Pad("kwo --export-png, that frame", wide) << Number(ms("process/export_png")) << '\n'
      << Pad("kwo start until its window is shown", wide) << Number(ms("process/start_shown")) << '\n'
      << Pad("gnuplot png terminal, same picture", wide) << Number(gnuplot) << '\n';

  std::optional<double> export_limit = gnuplot ? *gnuplot / 2 : kGnuplotElsewhereMs / 2;
  out << "\nGoals\n"
      << Pad("ZORVEL ABI geometric mean <= muparser's", wide)
      << Verdict(geomean("eval/zorvel_abi/"), geomean("eval/muparser/")) << '\n'
      << Pad("ZORVEL compile <= muparser's (geometric mean)", wide)
      << Verdict(geomean("compile/zorvel/"), geomean("compile/muparser/")) << '\n'
      << Pad("frame <= 2 ms", wide) << Verdict(ms("draw/frame"), 2.0) << '\n'
      << Pad(gnuplot ? "export <= half of gnuplot's (this run)" : "export <= 37.5 ms (gnuplot not installed)",
             wide)
      << Verdict(ms("process/export_png"), export_limit) << '\n';

  if (!errors_.empty()) out << "\nNot measured\n";
  for (const auto& [name, error] : errors_) out << Pad(name, wide) << error << '\n';
}

}  // namespace bench
