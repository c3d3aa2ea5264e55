// The whole program as a user starts it, each measure in rounds beside what
// it is compared with: the picture export of the reference frame beside
// gnuplot's png terminal drawing the same picture (and its peak memory beside
// a bare offscreen Qt program's), its export at 8192 x 8192 with dense grids
// beside the same with grids of 1, the start until the main window is shown
// beside a bare Qt main window's.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engines.h"
#include "rounds.h"

#ifdef KWO_BENCH_X11
#include <X11/Xlib.h>
#include <poll.h>
#endif

extern char** environ;

namespace bench {

namespace {

// The name part of an environment entry NAME=value.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// A child process with the environment of this one, some variables replaced.
class TChild {
 public:
  TChild(const std::vector<std::string>& args, const std::vector<std::string>& variables) {
    std::vector<std::string> env(variables);
    for (char** e = environ; *e; ++e) {
      bool replaced = false;
      for (const std::string& v : variables) replaced = replaced || NameOf(v) == NameOf(*e);
      if (!replaced) env.push_back(*e);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
  }
  ~TChild() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    Wait();
  }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  bool Started() const { return pid_ != 0; }
  // The exit status, or -1 when the child did not exit normally.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
};

QString TempPath(const char* name) { return QDir::tempPath() + "/kwo-bench-" + name; }

constexpr int kProcessRounds = 15;
constexpr int kPeakRounds = 3;  // the peak memory hardly varies

// One run of a program, which must succeed: its time in ns. A failure is
// kept in *problem and gives no time.
double TimedRun(const std::vector<std::string>& args, const std::vector<std::string>& variables, const char* what,
                std::string* problem) {
  auto start = std::chrono::steady_clock::now();
  TChild child(args, variables);
  if (!child.Started() || child.Wait() != 0) {
    *problem = what;
    return NAN;
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// One more run of the program, through KWO_PEAK_MEMORY: its peak resident
// memory in KB, or NAN with *problem set.
double PeakKb(const std::vector<std::string>& args, const std::vector<std::string>& variables, const char* what,
              std::string* problem) {
  const QString file = TempPath("peak.txt");
  std::vector<std::string> wrapped = {KWO_PEAK_MEMORY, file.toStdString()};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  if (std::isnan(TimedRun(wrapped, variables, what, problem))) return NAN;
  QFile peak(file);
  if (!peak.open(QIODevice::ReadOnly)) return NAN;
  double kb = peak.readAll().trimmed().toDouble();
  peak.remove();
  return kb;
}

// The rounds of a process benchmark: ns and ratios published as for the
// engines, the peak memories as "kb:<key>" (medians).
void Publish(benchmark::State& state, const std::vector<TContender>& contenders,
             const std::vector<std::vector<double>>& ns, const std::map<std::string, std::vector<double>>& kb,
             const std::string& problem) {
  if (!problem.empty()) return state.SkipWithError(problem.c_str());
  double total = 0;
  for (size_t c = 0; c < contenders.size(); ++c) {
    std::vector<double> column, ratio;
    for (const std::vector<double>& round : ns) {
      column.push_back(round[c]);
      ratio.push_back(round[0] / round[c]);
      total += round[c];
    }
    PublishNs(state, contenders[c].Key, SpreadOf(column));
    if (c > 0) PublishRatio(state, contenders[0].Key + "/" + contenders[c].Key, SpreadOf(ratio));
  }
  for (const auto& [key, peaks] : kb) state.counters["kb:" + key] = SpreadOf(peaks).Median;
  state.SetIterationTime(total * 1e-9);
}

// kwo --export-png against gnuplot's png terminal drawing the same picture,
// and the peak memory of the export against a bare offscreen Qt program's.
void ExportRounds(benchmark::State& state) {
  const QString script = TempPath("gnuplot.gp"), png = TempPath("gnuplot.png"), export_png = TempPath("export.png");
  QFile file(script);
  if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write the gnuplot script");
  file.write(("set terminal png size 1920,1080\n"
              "set output '" + png.toStdString() + "'\n"
              "set xrange [-8:8]\nset yrange [-8:8]\nset samples 1921\n"
              "set grid\nset xzeroaxis\nset yzeroaxis\nunset key\n"
              "plot sin(x)*exp(-x/5), x**2/4, sqrt(abs(x)), 1/x\n").c_str());
  file.close();
  std::string problem;
  const std::vector<std::string> offscreen = {"QT_QPA_PLATFORM=offscreen"};
  const std::vector<std::string> export_args = {KWO_PROGRAM, "--export-png", export_png.toStdString(), "--size",
                                                "1920x1080", KWO_BENCH_DOCUMENT};
  const std::vector<std::string> bare_args = {KWO_BARE_QT, "offscreen"};
  std::vector<TContender> contenders = {
      {"export_png", [&] { return TimedRun(export_args, offscreen, "kwo --export-png failed", &problem); }},
      {"gnuplot_png",
       [&] {
         return TimedRun({"gnuplot", script.toStdString()}, {}, "gnuplot is not installed (Debian's gnuplot-nox)",
                         &problem);
       }},
  };
  std::map<std::string, std::vector<double>> kb;
  auto peaks = [&] {
    kb["export_png"].push_back(PeakKb(export_args, offscreen, "kwo --export-png failed", &problem));
    kb["bare_offscreen"].push_back(PeakKb(bare_args, offscreen, "the bare Qt program failed", &problem));
  };
  std::vector<std::vector<double>> ns;
  for (auto _ : state) {
    ns = RunRounds(contenders, kProcessRounds);
    for (int round = 0; round < kPeakRounds; ++round) peaks();
  }
  Publish(state, contenders, ns, kb, problem);
  QFile::remove(script);
  QFile::remove(png);
  QFile::remove(export_png);
}

// The grid steps of the dense exports: an ordinary one first, then the dense.
const char* const kGridSteps[] = {"1", "0.001", "0.002", "0.005", "0.01"};

// The reference frame's document with the dot grid ("points") or the line
// grid ("quadrillage") at `step` on both axes, written to a temporary file.
std::string GridDocument(const char* grid, const char* step, std::string* problem) {
  QFile frame(KWO_BENCH_DOCUMENT);
  if (!frame.open(QIODevice::ReadOnly)) *problem = "cannot read the reference frame";
  QByteArray text;
  for (const QByteArray& line : frame.readAll().split('\n')) {
    const QByteArray key = line.left(line.indexOf('='));
    if (key == "xgrad" || key == "ygrad") {
      text += key + "=" + step + "\n";
    } else if (key == "points" || key == "quadrillage") {
      text += key + "=" + (key == grid ? "1" : "0") + "\n";
    } else if (!line.isEmpty()) {
      text += line + "\n";
    }
  }
  const QString path = TempPath((std::string(grid) + "-" + step + ".kwo").c_str());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) *problem = "cannot write a grid document";
  return path.toStdString();
}

// kwo --export-png at 8192 x 8192 of the reference frame with a grid of 1
// and with the dense grids, in rounds: a ratio per dense step,
// "png8192_GRID_1/png8192_GRID_STEP" (the grid of 1 over the dense one).
void DenseExportRounds(benchmark::State& state, const char* grid) {
  std::string problem;
  const QString png = TempPath("dense.png");
  std::vector<TContender> contenders;
  std::vector<std::string> documents;
  for (const char* step : kGridSteps) {
    documents.push_back(GridDocument(grid, step, &problem));
    const std::vector<std::string> args = {KWO_PROGRAM, "--export-png", png.toStdString(), "--size", "8192x8192",
                                           documents.back()};
    contenders.push_back({std::string("png8192_") + grid + "_" + step, [args, &problem] {
                            return TimedRun(args, {"QT_QPA_PLATFORM=offscreen"}, "kwo --export-png failed", &problem);
                          }});
  }
  std::vector<std::vector<double>> ns;
  for (auto _ : state) ns = RunRounds(contenders, kProcessRounds);
  Publish(state, contenders, ns, {}, problem);
  for (const std::string& document : documents) QFile::remove(QString::fromStdString(document));
  QFile::remove(png);
}

#ifdef KWO_BENCH_X11
// Waits until a top-level window is mapped on display; false after 10 s.
bool WaitForMappedWindow(Display* display) {
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return true;
    }
    poll(&fd, 1, 100);
  }
  return false;
}

// The time from a program's start until its window is mapped; the program
// is ended then.
double TimeUntilShown(Display* display, const std::vector<std::string>& args, std::string* problem) {
  auto start = std::chrono::steady_clock::now();
  TChild child(args, {"QT_QPA_PLATFORM=xcb"});
  if (!child.Started() || !WaitForMappedWindow(display)) {
    *problem = args[0] + " did not show its window";
    return NAN;
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// kwo's start against a bare Qt 6 main window with a three-menu bar.
void StartRounds(benchmark::State& state) {
  static Display* const display = XOpenDisplay(nullptr);  // kept open: see the windows of every run
  if (!display) return state.SkipWithError("no X display (bench/run runs under xvfb-run)");
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);
  std::string problem;
  std::vector<TContender> contenders = {
      {"start_shown", [&] { return TimeUntilShown(display, {KWO_PROGRAM, KWO_BENCH_DOCUMENT}, &problem); }},
      {"bare_window", [&] { return TimeUntilShown(display, {KWO_BARE_QT, "window"}, &problem); }},
  };
  std::vector<std::vector<double>> ns;
  for (auto _ : state) ns = RunRounds(contenders, kProcessRounds);
  Publish(state, contenders, ns, {}, problem);
}
#endif

}  // namespace

void RegisterProcessBenchmarks() {
  benchmark::RegisterBenchmark("process/export_rounds", ExportRounds)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (const char* grid : {"points", "quadrillage"}) {
    benchmark::RegisterBenchmark((std::string("process/dense_export_") + grid).c_str(), DenseExportRounds, grid)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
#ifdef KWO_BENCH_X11
  benchmark::RegisterBenchmark("process/start_rounds", StartRounds)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
#endif
}

}  // namespace bench
