// The program's drawing: one 1920 x 1080 frame of the reference document
// (four curves, the line grid and the axes) painted into an image through
// the paint box's own handler and canvas, also at a device pixel ratio of
// 2, one step of the trace with the frame painted again, and the table
// mode's 100 rows of the same four formulas.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QKeyEvent>

#include "document/document.h"
#include "engines.h"
#include "picture/qtcanvas.h"
#include "window/paintbox.h"
#include "window/studypanel.h"
#include "window/ukwow.h"

namespace bench {

namespace {

constexpr int kFrameWidth = 1920, kFrameHeight = 1080;
constexpr int kTableRows = 100;

// The main window, never shown, with the reference document loaded.
class TReferenceWindow {
 public:
  TReferenceWindow() {
    form_.ShowMessage = [this](const QString&, const QString& text) { error_ = text.toStdString(); };
    LoadDocument(form_, KWO_BENCH_DOCUMENT);
    for (int i = 1; i <= 4 && error_.empty(); ++i) {
      if (form_.FormulaHandles[i] == 0) error_ = "the reference document did not load";
    }
  }
  TFormKwo& Form() { return form_; }
  const std::string& Error() const { return error_; }

 private:
  TFormKwo form_;
  std::string error_;
};

// The frame in an image of `ratio` device pixels per pixel, as the paint box
// draws it on such a screen; with `grid` and `step`, that grid of that step
// on both axes instead of the document's (0: the automatic one).
void FrameAt(benchmark::State& state, int ratio, int16_t grid = graph::goLineGrid, double step = 0) {
  TReferenceWindow window;
  if (!window.Error().empty()) return state.SkipWithError(window.Error().c_str());
  TFormKwo& form = window.Form();
  form.Graph->Resize(kFrameWidth, kFrameHeight);
  form.Graph->Options = graph::goAxes | grid;
  form.Graph->Xgrad = form.Graph->Ygrad = arith::NarrowOrZero(step);
  QImage image(kFrameWidth * ratio, kFrameHeight * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  for (auto _ : state) {
    TQtCanvas canvas(image);
    form.PaintBox->OnPaint(canvas);
  }
}

void Frame(benchmark::State& state) { FrameAt(state, 1); }

// The same frame with a dense grid, as the window paints it.
void DenseFrame(benchmark::State& state, int16_t grid, double step) { FrameAt(state, 1, grid, step); }

// One step of the trace to the right on Y1, and the frame painted again
// with its marker, as the window repaints it.
void TraceStep(benchmark::State& state) {
  TReferenceWindow window;
  if (!window.Error().empty()) return state.SkipWithError(window.Error().c_str());
  TFormKwo& form = window.Form();
  form.Graph->Resize(kFrameWidth, kFrameHeight);
  QImage image(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
  form.Study->SuivreClick();
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier), home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  int steps = 0;
  for (auto _ : state) {
    // Back to the left edge before the view would pan.
    form.Study->KeyDown(++steps % kFrameWidth == 0 ? &home : &right);
    TQtCanvas canvas(image);
    form.PaintBox->OnPaint(canvas);
  }
}
void FrameRatio2(benchmark::State& state) { FrameAt(state, 2); }

void Table(benchmark::State& state) {
  TReferenceWindow window;
  if (!window.Error().empty()) return state.SkipWithError(window.Error().c_str());
  TFormKwo& form = window.Form();
  form.ValueTable().setRowCount(kTableRows);
  form.TableStart = arith::NarrowOrZero(-8);
  form.TableStep = arith::NarrowOrZero(0.16);
  for (auto _ : state) form.FillTable();
}

}  // namespace

void RegisterDrawBenchmarks() {
  benchmark::RegisterBenchmark("draw/frame", Frame)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("draw/frame_ratio2", FrameRatio2)->Unit(benchmark::kMicrosecond);
  for (const auto& [name, grid] : {std::pair{"lines", graph::goLineGrid}, std::pair{"dots", graph::goDotGrid}}) {
    for (const auto& [step_name, step] : {std::pair{"1", 1.0}, std::pair{"0.001", 0.001}, std::pair{"0.01", 0.01}}) {
      benchmark::RegisterBenchmark((std::string("draw/frame_") + name + "_" + step_name).c_str(), DenseFrame,
                                   int16_t(grid), step)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RegisterBenchmark("draw/trace_step", TraceStep)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("draw/table", Table)->Unit(benchmark::kMicrosecond);
}

}  // namespace bench
