/*
 * Keeps benchmark results by name while the benchmarks run, then prints them as tables and as a
 * list of goals with verdicts. ReportRuns sorts each run's times, ratios and figures into maps, so
 * PrintSummary has something to show only after the runs. PrintSummary looks the maps up through
 * TResults, under names put together from column keys and formula ids. A name that was not found
 * travels as an empty optional through Ratio, Median and the worst-case helpers, and ends as "-"
 * in a table or "not measured" beside a goal. A misspelt key therefore shows up as a gap, not as
 * an error.
 */
#include "summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "formulas.h"

namespace bench {

namespace {

// One printed column. Key is pasted into a lookup name, so for a ratio it holds both sides, as in
// "eval/zorvel_abi/muparser/F1".
struct TColumn {
  const char* Key;  // the engine's key, "eval/<Key>/F1"
  const char* Title;
};

// The order here is the order of the printed columns. Header and rows both loop over the array, so
// a column added here appears in both.
const TColumn kEvalColumns[] = {
    {"zorvel_abi", "ZORVEL ABI"}, {"zorvel_tree", "ZORVEL tree"}, {"muparser", "muparser"},
    {"double", "C++ double"},     {"real48", "C++ Real48"},
};
// The ratios, each taken per round: "<engine>/<base>".
const TColumn kEvalRatios[] = {
    {"zorvel_abi/muparser", "ABI/mu"}, {"zorvel_tree/muparser", "tree/mu"},
    {"zorvel_abi/real48", "ABI/R48"},  {"zorvel_tree/real48", "tree/R48"},
};
// Kept out of the arrays above because this column and its ratio are printed with widths of their
// own, 14 and 10 in the main table.
const TColumn kDeferredColumn = {"real48_deferred", "R48 deferred"};
const TColumn kDeferredRatio = {"zorvel_tree/real48_deferred", "tree/R48d"};
// The series (EVALSERIE through the ABI, then the inner series on each
// path), beside the per-sample figures.
const TColumn kSeriesColumns[] = {
    {"muparser", "muparser"},          {"zorvel_abi", "ZORVEL ABI"},    {"zorvel_series", "series ABI"},
    {"series_scalar", "scalar"},       {"series_avx2", "AVX2"},         {"series_avx512", "AVX-512"},
    {"series_neon", "NEON"},
};
// The last entry has a different base: it sets the scalar series against the tree evaluation, not
// against muparser.
const TColumn kSeriesRatios[] = {
    {"zorvel_series/muparser", "ABI/mu"}, {"series_scalar/muparser", "scal/mu"}, {"series_avx2/muparser", "AVX2/mu"},
    {"series_avx512/muparser", "512/mu"}, {"series_neon/muparser", "NEON/mu"},  {"series_scalar/zorvel_tree", "scal/tree"},
};
// The vector paths, the fastest last, as the export chooses.
const TColumn kVectorPaths[] = {
    {"series_avx2", "AVX2 path"}, {"series_avx512", "AVX-512 path"}, {"series_neon", "NEON path"}};
// These keys are looked up under "compile/", so "zorvel" here does not collide with the names of
// the "eval/" group.
const TColumn kCompileColumns[] = {{"zorvel", "ZORVEL"}, {"muparser", "muparser"}};
const TColumn kCompileRatio = {"zorvel/muparser", "ZORVEL/mu"};

// Serves as both the title and the id of the mean's row, so it must equal the id under which the
// means are published. PrintGoals spells the same text out inside its lookup names; change them
// together.
constexpr const char* kMean = "geometric mean";

// The export goal when gnuplot is not there to measure: half of the 75 ms
// that its png terminal needed for the same picture on the reference machine.
constexpr double kGnuplotElsewhereMs = 75;
// The picture of the export, and what its peak memory may exceed a bare
// offscreen Qt program's by.
constexpr double kExportPixels = 1920.0 * 1080.0;
// With the pixels above this allows 1920 * 1080 * 2 / 1024 = 4050 KB over the bare program.
constexpr double kExportBytesPerPixel = 2;

// The factor that turns a time in the given unit into nanoseconds, the one unit in which times are
// stored.
double UnitNanoseconds(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return 1;
    case benchmark::kMicrosecond: return 1e3;
    case benchmark::kMillisecond: return 1e6;
    case benchmark::kSecond: return 1e9;
  }
  // Reached by a value outside the enumerators above; the time is then taken as nanoseconds
  // already.
  return 1;
}

// Pads UTF-8 text to width characters.
std::string Pad(const std::string& text, size_t width) {
  // Counts the bytes that start a character. UTF-8 continuation bytes have the form 10xxxxxx and
  // are skipped, so a two-byte letter such as C3 A9 counts once. The test of width > chars below
  // keeps the unsigned subtraction from wrapping; longer text is returned whole, not cut.
  size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return text + std::string(width > chars ? width - chars : 0, ' ');
}

// value right-aligned in width characters, "-" when it was not measured.
std::string Number(std::optional<double> value, int width = 10, int decimals = 2) {
  // The asterisks in the formats take width and decimals from the arguments: 3.14159 with the
  // defaults becomes six spaces and "3.14". A missing value fills the same width, so the columns
  // after it stay in line.
  char buffer[64];
  if (value) {
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, *value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%*s", width, "-");
  }
  return buffer;
}

// printf counts the width in bytes, unlike Pad, so titles need to be plain ASCII to line up.
std::string Title(const char* title, int width) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*s", width, title);
  return buffer;
}

// low..high of a ratio, right-aligned.
std::string Range(std::optional<TSpread> spread, int width) {
  // The same mark as Number gives for a missing value. Otherwise a low of 0.5 and a high of 0.75
  // give "0.50..0.75", ten characters.
  if (!spread) return Title("-", width);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f..%.2f", spread->Low, spread->High);
  return Title(buffer, width);
}

// Empty when either side is missing or the divisor is zero, so neither an infinity nor a NaN from
// 0/0 reaches a table or a goal. Both sides must be in the same unit. PrintDrawing also uses it
// with a divisor of 1024 to turn KB into MB.
std::optional<double> Ratio(std::optional<double> a, std::optional<double> b) {
  if (!a || !b || *b == 0) return std::nullopt;
  return *a / *b;
}

// Lets a ratio that was not measured pass on to Number or Verdict without a test at each call.
std::optional<double> Median(std::optional<TSpread> spread) {
  if (!spread) return std::nullopt;
  return spread->Median;
}

// A value equal to its limit meets the goal. The comparison uses the full values and the text
// three significant digits, so 2.001 against 2 reads "2 (limit 2): NOT met". A missing limit
// counts as not measured, just as a missing value does.
std::string Verdict(std::optional<double> value, std::optional<double> limit) {
  if (!value || !limit) return "not measured";
  char figures[64];
  std::snprintf(figures, sizeof figures, "%.3g (limit %.3g): ", *value, *limit);
  return figures + std::string(*value <= *limit ? "met" : "NOT met");
}

}  // namespace

// Results add up over the calls; a name that comes again replaces its earlier value.
void TSummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  // The counters are removed from a copy, since the loop further down still needs them in runs.
  std::vector<Run> shown = runs;
  for (Run& run : shown) {
    for (auto it = run.counters.begin(); it != run.counters.end();) {
      // erase returns the iterator after the removed counter, which is why the loop header has no
      // increment; advancing there as well would skip a counter.
      it = it->first.find(':') != std::string::npos ? run.counters.erase(it) : std::next(it);
    }
  }
  ConsoleReporter::ReportRuns(shown);
  for (const Run& run : runs) {
    // Leaves out the aggregates, such as mean and deviation, that the library adds for repeated
    // runs. With repetitions, the last one's values remain.
    if (run.run_type != Run::RT_Iteration) continue;
    const std::string& name = run.run_name.function_name;  // without /real_time and the like
    // A failed run leaves its message for the "Not measured" list and stores no figures.
    if (run.error_occurred) {
      errors_[name] = run.error_message;
      continue;
    }
    // A label lands in the same list as the errors but does not stop the run's counters from being
    // stored.
    if (!run.report_label.empty()) errors_[name] = run.report_label;
    // The text before the first slash: "study" for "study/four_curves". A name without a slash is
    // its own group.
    std::string group = name.substr(0, name.find('/'));
    // Becomes true once a "ns" or "ratio" counter is seen. The run's own time then covers the
    // rounds as a whole and is not stored as a result.
    bool rounds = false;
    for (const auto& [counter, value] : run.counters) {
      size_t colon = counter.find(':');
      if (colon == std::string::npos) continue;
      // Splits at the first colon: "ns:zorvel_tree/F1" gives the kind "ns" and the rest
      // "zorvel_tree/F1", stored in group "eval" as "eval/zorvel_tree/F1".
      std::string kind = counter.substr(0, colon), rest = counter.substr(colon + 1);
      rounds = rounds || kind == "ns" || kind == "ratio";
      if (kind == "ns") {
        nanoseconds_[group + "/" + rest] = value;
      } else if (kind == "ratio") {
        // A ratio has a second colon before its part: "zorvel_abi/muparser/F1:median" splits into
        // the ratio's name and "median". Three such counters fill one TSpread, which the first of
        // them creates; a part that is neither "median" nor "low" goes to High.
        size_t last = rest.rfind(':');
        TSpread& spread = ratios_[group + "/" + rest.substr(0, last)];
        std::string part = rest.substr(last + 1);
        (part == "median" ? spread.Median : part == "low" ? spread.Low : spread.High) = value;
      } else {
        // The kind stays in the name here, so "kb:export_png" of group "process" is found as
        // "process/kb:export_png".
        figures_[group + "/" + counter] = value;
      }
    }
    // Also done for a run whose counters are all plain figures. The library gives the time per
    // iteration in the run's own unit, so 2.5 with milliseconds is stored as 2.5e6.
    if (!rounds) nanoseconds_[name] = run.GetAdjustedRealTime() * UnitNanoseconds(run.time_unit);
  }
}

namespace {

// The results of the run by name.
class TResults {
 public:
  // Keeps references, not copies, so the maps must outlive this object.
  TResults(const std::map<std::string, double>& ns, const std::map<std::string, TSpread>& ratios,
           const std::map<std::string, double>& figures)
      : ns_(ns), ratios_(ratios), figures_(figures) {}

  std::optional<double> Ns(const std::string& name) const { return Find(ns_, name); }
  // Converts at lookup: a stored 2e6 ns reads as 2 ms.
  std::optional<double> Ms(const std::string& name) const {
    std::optional<double> ns = Ns(name);
    if (!ns) return std::nullopt;
    return *ns / 1e6;
  }
  std::optional<TSpread> RatioSpread(const std::string& name) const { return Find(ratios_, name); }
  std::optional<double> Figure(const std::string& name) const { return Find(figures_, name); }

 private:
  // Uses find because operator[] would insert a zero for a missing name, and cannot be called on a
  // const map.
  template <typename T>
  static std::optional<T> Find(const std::map<std::string, T>& map, const std::string& name) {
    auto it = map.find(name);
    if (it == map.end()) return std::nullopt;
    return it->second;
  }

  const std::map<std::string, double>& ns_;
  const std::map<std::string, TSpread>& ratios_;
  const std::map<std::string, double>& figures_;
};

// Widths in characters of the first column, for the tables by formula and for the lists with
// longer descriptions.
constexpr size_t kLabel = 30, kWideLabel = 52;

// row(title, id) for each formula, the geometric mean, then (with_x) the
// formula X, which is not in the mean.
template <typename Row>
void FormulaRows(bool with_x, Row row) {
  // The title goes through Pad, which counts characters, because the formula's text may hold more
  // than ASCII.
  for (const TReferenceFormula& formula : ReferenceFormulas()) row(std::string(formula.Id) + " " + Utf8Of(formula.Text), formula.Id);
  row(kMean, kMean);
  if (with_x) row(std::string(FixedCostFormula().Id) + " (the fixed cost)", FixedCostFormula().Id);
}

// Prints two tables from the same ratios, first the medians and then low to high. The width given
// to each header must match the width used for that column in the rows.
void PrintEvaluation(const TResults& results, std::ostream& out) {
  out << "\nEvaluation over " << kSweepSamples
      << " x from -8 to 8, ns per sample (medians over the rounds; ratios taken per round)\n"
      << Pad("", kLabel);
  for (const TColumn& c : kEvalColumns) out << Title(c.Title, 12);
  for (const TColumn& c : kEvalRatios) out << Title(c.Title, 9);
  out << Title(kDeferredColumn.Title, 14) << Title(kDeferredRatio.Title, 10) << '\n';
  FormulaRows(true, [&](const std::string& title, const std::string& id) {
    out << Pad(title, kLabel);
    for (const TColumn& c : kEvalColumns) out << Number(results.Ns(std::string("eval/") + c.Key + "/" + id), 12);
    for (const TColumn& c : kEvalRatios) {
      out << Number(Median(results.RatioSpread(std::string("eval/") + c.Key + "/" + id)), 9);
    }
    out << Number(results.Ns(std::string("eval/") + kDeferredColumn.Key + "/" + id), 14)
        << Number(Median(results.RatioSpread(std::string("eval/") + kDeferredRatio.Key + "/" + id)), 10) << '\n';
  });
  out << "\nRange of the ratios over the rounds\n" << Pad("", kLabel);
  for (const TColumn& c : kEvalRatios) out << Title(c.Title, 12);
  out << Title(kDeferredRatio.Title, 12) << '\n';
  FormulaRows(true, [&](const std::string& title, const std::string& id) {
    out << Pad(title, kLabel);
    for (const TColumn& c : kEvalRatios) out << Range(results.RatioSpread(std::string("eval/") + c.Key + "/" + id), 12);
    out << Range(results.RatioSpread(std::string("eval/") + kDeferredRatio.Key + "/" + id), 12) << '\n';
  });
}

// The series engines share the "eval/" group with the per-sample ones. An engine for a path is
// registered only where the processor supports it, so the columns of the other paths show "-".
void PrintSeries(const TResults& results, std::ostream& out) {
  out << "\nSeries over the same " << kSweepSamples
      << " x, ns per sample (EVALSERIE; the inner series on each vector path; medians, ratios per round)\n"
      << Pad("", kLabel);
  for (const TColumn& c : kSeriesColumns) out << Title(c.Title, 11);
  for (const TColumn& c : kSeriesRatios) out << Title(c.Title, 10);
  out << '\n';
  FormulaRows(true, [&](const std::string& title, const std::string& id) {
    out << Pad(title, kLabel);
    for (const TColumn& c : kSeriesColumns) out << Number(results.Ns(std::string("eval/") + c.Key + "/" + id), 11);
    // Three decimals, as these ratios can be small enough for two to hide a difference.
    for (const TColumn& c : kSeriesRatios) {
      out << Number(Median(results.RatioSpread(std::string("eval/") + c.Key + "/" + id)), 10, 3);
    }
    out << '\n';
  });
}

// Leaves out the row for X, which belongs to the evaluation tables. The ratio's spread is looked
// up once and printed as both median and range.
void PrintCompile(const TResults& results, std::ostream& out) {
  out << "\nCompile, ns per formula (ZORVEL: COMPILE; muparser: SetExpr and the first Eval)\n" << Pad("", kLabel);
  for (const TColumn& c : kCompileColumns) out << Title(c.Title, 12);
  out << Title(kCompileRatio.Title, 12) << Title("range", 12) << '\n';
  FormulaRows(false, [&](const std::string& title, const std::string& id) {
    out << Pad(title, kLabel);
    for (const TColumn& c : kCompileColumns) out << Number(results.Ns(std::string("compile/") + c.Key + "/" + id), 12);
    std::optional<TSpread> ratio = results.RatioSpread(std::string("compile/") + kCompileRatio.Key + "/" + id);
    out << Number(Median(ratio), 12, 3) << Range(ratio, 12) << '\n';
  });
}

// The counts are strings because they are part of the benchmark names, as in
// "symbols/defvar_10000".
void PrintVariables(const TResults& results, std::ostream& out) {
  out << "\nMany variables, ns per name (DEFVAR of each new name; COMPILE of texts naming them all; medians)\n";
  for (const char* n : {"10000", "100000"}) {
    out << Pad(std::string("DEFVAR, ") + n + " names", kWideLabel) << Number(results.Ns(std::string("symbols/defvar_") + n))
        << '\n'
        << Pad(std::string("COMPILE, ") + n + " names", kWideLabel)
        << Number(results.Ns(std::string("symbols/compile_") + n)) << '\n';
  }
}

void PrintDrawing(const TResults& results, std::ostream& out) {
  out << "\nDrawing and whole process, ms (processes: medians over the rounds)\n"
      << Pad("frame 1920x1080, 4 curves", kWideLabel) << Number(results.Ms("draw/frame"), 10, 3) << '\n'
      << Pad("the same frame at device pixel ratio 2", kWideLabel) << Number(results.Ms("draw/frame_ratio2"), 10, 3)
      << '\n'
      << Pad("table 100 rows x 4 formulas", kWideLabel) << Number(results.Ms("draw/table"), 10, 3) << '\n'
      << Pad("one trace step and its frame", kWideLabel) << Number(results.Ms("draw/trace_step"), 10, 3) << '\n'
      << Pad("study of the 4 curves over 1920 pixels", kWideLabel) << Number(results.Ms("study/four_curves"), 10, 3)
      << '\n'
      << Pad("the 4 curves drawn alone, 1920 pixels", kWideLabel) << Number(results.Ms("study/draw_curves"), 10, 3)
      << '\n'
      << Pad("kwo --export-png, that frame", kWideLabel) << Number(results.Ms("process/export_png")) << '\n'
      << Pad("gnuplot png terminal, same picture", kWideLabel) << Number(results.Ms("process/gnuplot_png")) << '\n'
      << Pad("kwo start until its window is mapped", kWideLabel) << Number(results.Ms("process/start_shown"))
      << '\n'
      << Pad("bare Qt main window, three menus, until mapped", kWideLabel)
      << Number(results.Ms("process/bare_window")) << '\n'
      << Pad("peak memory of the export, MB", kWideLabel)
      << Number(Ratio(results.Figure("process/kb:export_png"), 1024.0)) << '\n'
      << Pad("peak memory of a bare offscreen Qt program, MB", kWideLabel)
      << Number(Ratio(results.Figure("process/kb:bare_offscreen"), 1024.0)) << '\n';
}

// Per name, DEFVAR and COMPILE take no longer with 10 times as many
// variables (twice as long allowed, for the caches): the median of the
// ratio per round.
std::optional<double> Growth(const TResults& results, const char* what) {
  // Looks up, for example, "symbols/defvar_100000/defvar_10000". A constant cost per name gives
  // about 1; a cost that grew in step with the number of names would give about 10.
  return Median(results.RatioSpread(std::string("symbols/") + what + "_100000/" + what + "_10000"));
}

// The worst ratio of an empty graph with graduations of 1E-30 to the same
// with graduations of 1, over the pictures and sizes of pathological_bench.
std::optional<double> WorstPathological(const TResults& results) {
  // One missing measurement makes the whole result empty, so a goal is not judged on part of the
  // cases. The other worst-case helpers below follow the same rule.
  std::optional<double> worst;
  for (const char* style : {"axes", "dots", "lines"}) {
    for (const char* size : {"1920x1080", "8192x8192"}) {
      const std::string base = std::string("pathological/") + style + "/";
      std::optional<double> r = Ratio(results.Ns(base + "tiny/" + size), results.Ns(base + "one/" + size));
      if (!r) return std::nullopt;
      worst = worst ? std::max(*worst, *r) : *r;
    }
  }
  return worst;
}

// The worst ratio of a grid of dense steps (0.001 to 0.01 over the -8..8
// frame) to the same grid with steps of 1, over the grids of
// pathological_bench at the sizes given: of("STYLE/STEPS/SIZE") is the
// figure compared (a time, a file's size).
template <typename Of>
std::optional<double> WorstDense(std::initializer_list<const char*> sizes, Of of) {
  std::optional<double> worst;
  for (const char* style : {"dots", "lines"}) {
    for (const char* size : sizes) {
      for (const char* step : {"0.001", "0.002", "0.005", "0.01"}) {
        // Builds the name handed to of, such as "dots/0.001/1920x1080"; the base of that ratio is
        // "dots/one/1920x1080". The caller's function adds its own prefix.
        auto key = [&](const char* steps) { return std::string(style) + "/" + steps + "/" + size; };
        std::optional<double> r = Ratio(of(key(step)), of(key("one")));
        if (!r) return std::nullopt;
        worst = worst ? std::max(*worst, *r) : *r;
      }
    }
  }
  return worst;
}

std::optional<double> WorstDenseDrawing(const TResults& results) {
  return WorstDense({"1920x1080", "8192x8192"}, [&](const std::string& key) { return results.Ns("pathological/" + key); });
}

// Compares file sizes in bytes, not times; the ratio has no unit, so WorstDense serves for both.
std::optional<double> WorstDenseSvg(const TResults& results) {
  return WorstDense({"1920x1080", "8192x8192"},
                    [&](const std::string& key) { return results.Figure("pathological_svg/bytes:" + key); });
}

std::optional<double> WorstDensePng(const TResults& results) {
  return WorstDense({"8192x8192"}, [&](const std::string& key) { return results.Ns("pathological_png/" + key); });
}

// The reference frame's SVG files with those grids.
std::optional<double> WorstDenseFrameSvg(const TResults& results) {
  return WorstDense({"8192x8192"},
                    [&](const std::string& key) { return results.Figure("pathological_svg/bytes:frame/" + key); });
}

// kwo --export-png of the reference frame at 8192 x 8192 with those grids:
// the worst of the median ratios per round (published as grid of 1 over
// dense).
std::optional<double> WorstDenseExport(const TResults& results) {
  std::optional<double> worst;
  for (const char* grid : {"points", "quadrillage"}) {
    for (const char* step : {"0.001", "0.002", "0.005", "0.01"}) {
      const std::string base = std::string("process/png8192_") + grid + "_";
      // substr(8) drops "process/", as the group stands once in a ratio's name:
      // "process/png8192_points_1/png8192_points_0.001".
      std::optional<double> r = Median(results.RatioSpread(base + "1/" + base.substr(8) + step));
      // The ratio is inverted next, so zero must be turned away first. A published 0.4, grid of 1
      // over dense, becomes 1 / 0.4 = 2.5 times as long for the dense grid.
      if (!r || *r <= 0) return std::nullopt;
      worst = worst ? std::max(*worst, 1 / *r) : 1 / *r;
    }
  }
  return worst;
}

// The worst ratio of the reference frame with a dense grid (steps of 0.001
// and 0.01) to the same frame with a grid of 1, as the window paints them.
std::optional<double> WorstDenseFrame(const TResults& results) {
  std::optional<double> worst;
  for (const char* style : {"lines", "dots"}) {
    for (const char* step : {"0.001", "0.01"}) {
      // Divides, for example, "draw/frame_lines_0.001" by "draw/frame_lines_1".
      const std::string base = std::string("draw/frame_") + style + "_";
      std::optional<double> r = Ratio(results.Ns(base + step), results.Ns(base + "1"));
      if (!r) return std::nullopt;
      worst = worst ? std::max(*worst, *r) : *r;
    }
  }
  return worst;
}

// The median ratio to muparser of the fastest vector path measured, and
// its name.
std::optional<double> VectorRatio(const TResults& results, std::string* path) {
  // A later path replaces an earlier one without comparing their ratios, so the order of
  // kVectorPaths decides. When none was measured, path keeps the text the caller put there.
  std::optional<double> ratio;
  for (const TColumn& c : kVectorPaths) {
    std::optional<double> r = Median(results.RatioSpread(std::string("eval/") + c.Key + "/muparser/" + kMean));
    if (!r) continue;
    ratio = r;
    *path = c.Title;
  }
  return ratio;
}

void PrintGoals(const TResults& results, std::ostream& out) {
  // Decides both the label and the limit of the export goal: a measured 60 ms allows 30 ms, and
  // without gnuplot the limit is 75 / 2 = 37.5 ms.
  std::optional<double> gnuplot = results.Ms("process/gnuplot_png");
  std::optional<double> mu = results.Ns("eval/muparser/geometric mean");
  std::string vector_path = "no vector path";
  // Must run before the output below, which uses the name it writes into vector_path.
  std::optional<double> vector_ratio = VectorRatio(results, &vector_path);
  std::optional<double> scalar_ratio = Median(results.RatioSpread("eval/series_scalar/muparser/geometric mean"));
  std::optional<double> export_ratio = Median(results.RatioSpread("eval/zorvel_series/muparser/geometric mean"));
  std::optional<double> bare_kb = results.Figure("process/kb:bare_offscreen");
  std::optional<double> allowed_kb;
  // Stays empty without the bare program's figure, and the memory goal then reads "not measured".
  if (bare_kb) allowed_kb = *bare_kb + kExportPixels * kExportBytesPerPixel / 1024;
  // Each line pairs a description with a Verdict, and the limit in the text is written separately
  // from the number compared, so change both together. The line for the deferred form has no real
  // limit: it passes 0 against 0 when a time exists, which prints as met, and an empty value
  // otherwise.
  out << "\nGoals\n"
      << Pad("ZORVEL tree geometric mean <= muparser's", kWideLabel)
      << Verdict(results.Ns("eval/zorvel_tree/geometric mean"), mu) << '\n'
      << Pad("ZORVEL compile <= muparser's (geometric mean)", kWideLabel)
      << Verdict(results.Ns("compile/zorvel/geometric mean"), results.Ns("compile/muparser/geometric mean")) << '\n'
      << Pad("frame <= 2 ms", kWideLabel) << Verdict(results.Ms("draw/frame"), 2.0) << '\n'
      << Pad("frame at ratio 2 <= 4x the ratio-1 frame", kWideLabel)
      << Verdict(Ratio(results.Ms("draw/frame_ratio2"), results.Ms("draw/frame")), 4.0) << '\n'
      << Pad(gnuplot ? "export <= half of gnuplot's (this run)" : "export <= 37.5 ms (gnuplot not installed)",
             kWideLabel)
      << Verdict(results.Ms("process/export_png"), (gnuplot ? *gnuplot : kGnuplotElsewhereMs) / 2) << '\n'
      << Pad("series export / muparser <= 0.6", kWideLabel) << Verdict(export_ratio, 0.6) << '\n'
      << Pad("series export / muparser <= 0.4 (goal)", kWideLabel) << Verdict(export_ratio, 0.4) << '\n'
      << Pad(vector_path + " / muparser <= 0.2 (moonshot)", kWideLabel) << Verdict(vector_ratio, 0.2) << '\n'
      << Pad("scalar path (no vectors) / muparser <= 0.6", kWideLabel) << Verdict(scalar_ratio, 0.6) << '\n'
      << Pad("tree/R48 geometric mean <= 1.25", kWideLabel)
      << Verdict(Median(results.RatioSpread("eval/zorvel_tree/real48/geometric mean")), 1.25) << '\n'
      << Pad("deferred hand-written form measured", kWideLabel)
      << Verdict(results.Ns("eval/real48_deferred/geometric mean") ? std::optional<double>(0) : std::nullopt, 0.0)
      << '\n'
      << Pad("compile/muparser geometric mean <= 0.05", kWideLabel)
      << Verdict(Median(results.RatioSpread("compile/zorvel/muparser/geometric mean")), 0.05) << '\n'
      << Pad("DEFVAR per name, 100000 / 10000 names <= 2", kWideLabel) << Verdict(Growth(results, "defvar"), 2.0)
      << '\n'
      << Pad("COMPILE per name, 100000 / 10000 names <= 2", kWideLabel) << Verdict(Growth(results, "compile"), 2.0)
      << '\n'
      << Pad("start / bare Qt main window <= 1.1", kWideLabel)
      << Verdict(Median(results.RatioSpread("process/start_shown/bare_window")), 1.1) << '\n'
      << Pad("export / gnuplot <= 0.6", kWideLabel)
      << Verdict(Median(results.RatioSpread("process/export_png/gnuplot_png")), 0.6) << '\n'
      << Pad("export peak memory <= bare + 2 B/pixel, KB", kWideLabel)
      << Verdict(results.Figure("process/kb:export_png"), allowed_kb) << '\n'
      << Pad("study of the 4 curves <= 16 ms", kWideLabel) << Verdict(results.Ms("study/four_curves"), 16.0) << '\n'
      << Pad("one trace step repainted <= 16 ms", kWideLabel) << Verdict(results.Ms("draw/trace_step"), 16.0) << '\n'
      << Pad("study / drawing the same curves <= 10", kWideLabel)
      << Verdict(Ratio(results.Ms("study/four_curves"), results.Ms("study/draw_curves")), 10.0) << '\n'
      << Pad("graduations of 1E-30 at most 3x those of 1", kWideLabel) << Verdict(WorstPathological(results), 3.0)
      << '\n'
      << Pad("window frame, dense grid / grid of 1 <= 3", kWideLabel) << Verdict(WorstDenseFrame(results), 3.0)
      << '\n'
      << Pad("kwo --export-png 8192x8192, dense / grid of 1 <= 3", kWideLabel)
      << Verdict(WorstDenseExport(results), 3.0) << '\n'
      << Pad("frame SVG 8192x8192, dense grid / grid of 1 <= 3", kWideLabel)
      << Verdict(WorstDenseFrameSvg(results), 3.0) << '\n';
}

// The dense grids' worst ratios to grids of 1: those of the goals, and
// those of the empty graph, whose grid of 1 costs next to nothing.
void PrintDense(const TResults& results, std::ostream& out) {
  // The first three figures come from the same functions as the goals, so both places show the
  // same measurements. Those of the empty graph are printed without a verdict.
  out << "\nDense grids (0.001 to 0.01 over -8..8), the worst ratio to the grid of 1\n"
      << Pad("window frame 1920x1080, drawing", kWideLabel) << Number(WorstDenseFrame(results), 10, 2) << '\n'
      << Pad("kwo --export-png of the frame, 8192x8192", kWideLabel) << Number(WorstDenseExport(results), 10, 2)
      << '\n'
      << Pad("the frame's SVG, 8192x8192, size", kWideLabel) << Number(WorstDenseFrameSvg(results), 10, 2) << '\n'
      << Pad("empty graph, drawing, 1920x1080 and 8192x8192", kWideLabel) << Number(WorstDenseDrawing(results), 10, 2)
      << '\n'
      << Pad("empty graph, PNG export in process, 8192x8192", kWideLabel) << Number(WorstDensePng(results), 10, 2)
      << '\n'
      << Pad("empty graph, SVG size, both sizes", kWideLabel) << Number(WorstDenseSvg(results), 10, 2) << '\n';
}

}  // namespace

void TSummaryReporter::PrintSummary(std::ostream& out) const {
  // Refers to this object's own maps, so nothing is copied for printing.
  TResults results(nanoseconds_, ratios_, figures_);
  PrintEvaluation(results, out);
  PrintSeries(results, out);
  PrintCompile(results, out);
  PrintVariables(results, out);
  PrintDrawing(results, out);
  PrintDense(results, out);
  PrintGoals(results, out);
  // The heading appears only when there is something to list. The entries come out sorted by
  // benchmark name, the order of the map.
  if (!errors_.empty()) out << "\nNot measured\n";
  for (const auto& [name, error] : errors_) out << Pad(name, kWideLabel) << error << '\n';
}

}  // namespace bench
