// The whole program as a user starts it: the picture export of the reference
// frame, the start until the main window is shown, and gnuplot's png
// terminal drawing the same picture, for comparison.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <string>
#include <vector>

#include "engines.h"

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

// Times the program from its start to its end, which must be a success.
void MeasureRun(benchmark::State& state, const std::vector<std::string>& args,
                const std::vector<std::string>& variables, const char* what) {
  for (auto _ : state) {
    TChild child(args, variables);
    if (!child.Started() || child.Wait() != 0) return state.SkipWithError(what);
  }
}

void ExportPng(benchmark::State& state) {
  const QString png = TempPath("export.png");
  MeasureRun(state,
             {KWO_PROGRAM, "--export-png", png.toStdString(), "--size", "1920x1080", KWO_BENCH_DOCUMENT},
             {"QT_QPA_PLATFORM=offscreen"}, "kwo --export-png failed");
  QFile::remove(png);
}

void GnuplotPng(benchmark::State& state) {
  const QString script = TempPath("gnuplot.gp"), png = TempPath("gnuplot.png");
  QFile file(script);
  if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write the gnuplot script");
  file.write(("set terminal png size 1920,1080\n"
              "set output '" + png.toStdString() + "'\n"
              "set xrange [-8:8]\nset yrange [-8:8]\nset samples 1921\n"
              "set grid\nset xzeroaxis\nset yzeroaxis\nunset key\n"
              "plot sin(x)*exp(-x/5), x**2/4, sqrt(abs(x)), 1/x\n").c_str());
  file.close();
  MeasureRun(state, {"gnuplot", script.toStdString()}, {}, "gnuplot is not installed (Debian's gnuplot-nox)");
  QFile::remove(script);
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

void StartShown(benchmark::State& state) {
  static Display* const display = XOpenDisplay(nullptr);  // kept open: see the windows of every run
  if (!display) return state.SkipWithError("no X display (bench/run runs under xvfb-run)");
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    TChild child({KWO_PROGRAM, KWO_BENCH_DOCUMENT}, {"QT_QPA_PLATFORM=xcb"});
    if (!child.Started() || !WaitForMappedWindow(display)) {
      state.SkipWithError("kwo did not show its window");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
#endif

}  // namespace

void RegisterProcessBenchmarks() {
  benchmark::RegisterBenchmark("process/export_png", ExportPng)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef KWO_BENCH_X11
  benchmark::RegisterBenchmark("process/start_shown", StartShown)->Unit(benchmark::kMillisecond)->UseManualTime();
#endif
  benchmark::RegisterBenchmark("process/gnuplot_png", GnuplotPng)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace bench
