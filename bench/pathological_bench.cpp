// Documents whose graduations are far closer than a pixel, against the same
// documents with graduations of 1: the empty graph of bounds -8..8 with the
// axes alone (their ticks and labels), with the dot grid and with the line
// grid, drawn through the program's canvas into an image at 1920 x 1080 and
// 8192 x 8192. Also the densest ordinary graduations, one pixel apart, which
// draw as they always have.
#include <benchmark/benchmark.h>

#include <QImage>
#include <string>

#include "document/curvedocument.h"
#include "engines.h"
#include "picture/qtcanvas.h"

namespace bench {

namespace {

struct TStyle {
  const char* Name;
  int16_t Options;
};

const TStyle kStyles[] = {
    {"axes", graph::goAxes},
    {"dots", graph::goAxes | graph::goDotGrid},
    {"lines", graph::goAxes | graph::goLineGrid},
};

struct TSize {
  int16_t Width, Height;
};

const TSize kSizes[] = {{1920, 1080}, {8192, 8192}};

// Graduation steps: 1E-30, 1, or one pixel along each axis of the -8..8 frame.
enum TSteps { kTiny, kOne, kPixel };
const char* const kStepNames[] = {"tiny", "one", "pixel"};

arith::Real48 StepOf(TSteps steps, int pixels) {
  switch (steps) {
    case kTiny: return arith::NarrowOrZero(1e-30L);
    case kOne: return arith::Real48::FromExact(1);
    case kPixel: break;
  }
  return arith::NarrowOrZero(16.0L / pixels);
}

void DrawDocument(benchmark::State& state, TStyle style, TSize size, TSteps steps) {
  TCurveDocument document(size.Width, size.Height);
  document.Graph->Options = style.Options;
  document.Graph->Xgrad = StepOf(steps, size.Width);
  document.Graph->Ygrad = StepOf(steps, size.Height);
  QImage image(size.Width, size.Height, QImage::Format_RGB32);
  for (auto _ : state) {
    TQtCanvas canvas(image);
    document.Draw(canvas);
  }
}

}  // namespace

void RegisterPathologicalBenchmarks() {
  for (const TStyle& style : kStyles) {
    for (const TSize& size : kSizes) {
      for (TSteps steps : {kTiny, kOne, kPixel}) {
        std::string name = std::string("pathological/") + style.Name + "/" + kStepNames[steps] + "/" +
                           std::to_string(size.Width) + "x" + std::to_string(size.Height);
        benchmark::RegisterBenchmark(name.c_str(), DrawDocument, style, size, steps)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

}  // namespace bench
