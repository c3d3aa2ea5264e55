// The study of the reference document's four curves over a 1920-pixel view
// (every zero, extremum and intersection, as kwo --analyse and the window
// find them), beside the drawing of the same four curves alone.
#include <benchmark/benchmark.h>

#include <QImage>

#include "document/curvedocument.h"
#include "document/curvestudy.h"
#include "document/document.h"
#include "engines.h"
#include "picture/qtcanvas.h"

namespace bench {

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// The reference document over a 1920 x 1080 graph.
class TReferenceDocument {
 public:
  TReferenceDocument() : doc_(kWidth, kHeight) {
    doc_.ShowMessage = [this](const QString&, const QString& text) { error_ = text.toStdString(); };
    LoadDocument(doc_, KWO_BENCH_DOCUMENT);
    for (int i = 1; i <= 4 && error_.empty(); ++i) {
      if (doc_.FormulaHandles[i] == 0) error_ = "the reference document did not load";
    }
  }
  TCurveDocument& Doc() { return doc_; }
  const std::string& Error() const { return error_; }

 private:
  TCurveDocument doc_;
  std::string error_;
};

void FourCurves(benchmark::State& state) {
  TReferenceDocument reference;
  if (!reference.Error().empty()) return state.SkipWithError(reference.Error().c_str());
  TCurveDocument& doc = reference.Doc();
  size_t found = 0;
  for (auto _ : state) {
    found = StudyDocument(doc, doc.Graph->Xmin, doc.Graph->Xmax, study::kSamplesPerPixel * kWidth).Lines.size();
  }
  state.counters["results"] = static_cast<double>(found);
}

void DrawCurves(benchmark::State& state) {
  TReferenceDocument reference;
  if (!reference.Error().empty()) return state.SkipWithError(reference.Error().c_str());
  TCurveDocument& doc = reference.Doc();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    TQtCanvas canvas(image);
    for (int i = 1; i <= 4; ++i) doc.Graph->TraceFormula(canvas, doc.FormulaHandles[i]);
  }
}

}  // namespace

void RegisterStudyBenchmarks() {
  benchmark::RegisterBenchmark("study/four_curves", FourCurves)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("study/draw_curves", DrawCurves)->Unit(benchmark::kMillisecond);
}

}  // namespace bench
