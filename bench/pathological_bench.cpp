// Documents whose graduations are far closer than a pixel, against the same
// documents with graduations of 1: the empty graph of bounds -8..8 with the
// axes alone (their ticks and labels), with the dot grid and with the line
// grid, drawn through the program's canvas into an image at 1920 x 1080 (the
// window's kind) and 8192 x 8192 (the PNG export's kind). Also the densest
// ordinary graduations, one pixel apart, which draw as they always have.
// Their SVG files, and at 8192 x 8192 the PNG files of the grids, written as
// the program exports them; and the SVG files of the reference frame
// (bench/frame.kwo) with those grids at 8192 x 8192.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "document/curvedocument.h"
#include "document/document.h"
#include "engines.h"
#include "picture/picturefile.h"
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

// Graduation steps: 1E-30, 1, one pixel along each axis of the -8..8 frame,
// or the dense steps of 0.001 to 0.01 (from 8 steps a pixel to one step of
// a pixel or two at 1920 x 1080).
enum TSteps { kTiny, kOne, kPixel, kMilli1, kMilli2, kMilli5, kCenti1 };
const char* const kStepNames[] = {"tiny", "one", "pixel", "0.001", "0.002", "0.005", "0.01"};
const double kDenseSteps[] = {0.001, 0.002, 0.005, 0.01};

arith::Real48 StepOf(TSteps steps, int pixels) {
  switch (steps) {
    case kTiny: return arith::NarrowOrZero(1e-30);
    case kOne: return arith::Real48::FromExact(1);
    case kPixel: return arith::NarrowOrZero(arith::Extended(16.0) / pixels);
    default: break;
  }
  return arith::NarrowOrZero(kDenseSteps[steps - kMilli1]);
}

void Prepare(TCurveDocument& document, TStyle style, TSize size, TSteps steps) {
  document.Graph->Options = style.Options;
  document.Graph->Xgrad = StepOf(steps, size.Width);
  document.Graph->Ygrad = StepOf(steps, size.Height);
}

// The window's picture, four bytes a pixel; at an export's size, the PNG
// export's, a byte a pixel.
QImage PictureFor(TSize size) {
  const QSize pixels(size.Width, size.Height);
  return size.Width > 4096 ? NewNumberedPicture(pixels, 1) : QImage(pixels, QImage::Format_RGB32);
}

void DrawDocument(benchmark::State& state, TStyle style, TSize size, TSteps steps) {
  TCurveDocument document(size.Width, size.Height);
  Prepare(document, style, size, steps);
  QImage image = PictureFor(size);
  for (auto _ : state) {
    TQtCanvas canvas(image);
    document.Draw(canvas);
  }
}

// Writes document's picture file of kind, its size in bytes as the counter
// "bytes:KEY" (a figure of the summary).
void SaveFile(benchmark::State& state, TCurveDocument& document, const std::string& key, TPictureKind kind) {
  QTemporaryDir dir;
  const QString file = dir.filePath(kind == TPictureKind::Svg ? "graph.svg" : "graph.png");
  QString error;
  for (auto _ : state) {
    if (!SavePicture(document, file, kind, 1, false, error)) state.SkipWithError(error.toStdString().c_str());
  }
  state.counters["bytes:" + key] = double(QFileInfo(file).size());
}

// The picture file of the same document ("bytes:STYLE/STEP/SIZE").
void WritePicture(benchmark::State& state, TStyle style, TSize size, TSteps steps, std::string key,
                  TPictureKind kind) {
  TCurveDocument document(size.Width, size.Height);
  Prepare(document, style, size, steps);
  SaveFile(state, document, key, kind);
}

// The reference frame (four curves over the axes) with the grid of style
// and steps at 8192 x 8192: its SVG file ("bytes:frame/STYLE/STEP/SIZE").
void WriteFrameSvg(benchmark::State& state, TStyle style, TSteps steps, std::string key) {
  TCurveDocument document(8192, 8192);
  if (LoadDocument(document, KWO_BENCH_DOCUMENT) != 0) return state.SkipWithError("the reference document did not load");
  document.Graph->Options = style.Options;
  document.Graph->Xgrad = document.Graph->Ygrad = StepOf(steps, 8192);
  SaveFile(state, document, key, TPictureKind::Svg);
}

// The files of kind, "GROUP/STYLE/STEP/SIZE", for the steps of 1 and the
// dense ones.
void RegisterFiles(const char* group, TPictureKind kind, std::initializer_list<TStyle> styles,
                   std::initializer_list<TSize> sizes) {
  for (const TStyle& style : styles) {
    for (const TSize& size : sizes) {
      for (TSteps steps : {kOne, kMilli1, kMilli2, kMilli5, kCenti1}) {
        const std::string key = std::string(style.Name) + "/" + kStepNames[steps] + "/" +
                                std::to_string(size.Width) + "x" + std::to_string(size.Height);
        benchmark::internal::Benchmark* file = benchmark::RegisterBenchmark(
            (std::string(group) + "/" + key).c_str(), WritePicture, style, size, steps, key, kind);
        file->Unit(benchmark::kMillisecond);
        if (kind == TPictureKind::Svg) file->Iterations(1);  // seconds each for the dense grids
      }
    }
  }
}

}  // namespace

void RegisterPathologicalBenchmarks() {
  RegisterFiles("pathological_svg", TPictureKind::Svg, {kStyles[0], kStyles[1], kStyles[2]}, {kSizes[0], kSizes[1]});
  RegisterFiles("pathological_png", TPictureKind::Png, {kStyles[1], kStyles[2]}, {kSizes[1]});
  for (const TStyle& style : {kStyles[1], kStyles[2]}) {
    for (TSteps steps : {kOne, kMilli1, kMilli2, kMilli5, kCenti1}) {
      const std::string key = std::string("frame/") + style.Name + "/" + kStepNames[steps] + "/8192x8192";
      benchmark::RegisterBenchmark(("pathological_svg/" + key).c_str(), WriteFrameSvg, style, steps, key)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
  }
  for (const TStyle& style : kStyles) {
    for (const TSize& size : kSizes) {
      for (TSteps steps : {kTiny, kOne, kPixel, kMilli1, kMilli2, kMilli5, kCenti1}) {
        std::string name = std::string("pathological/") + style.Name + "/" + kStepNames[steps] + "/" +
                           std::to_string(size.Width) + "x" + std::to_string(size.Height);
        benchmark::RegisterBenchmark(name.c_str(), DrawDocument, style, size, steps)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

}  // namespace bench
