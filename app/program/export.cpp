// Pictures of a document written without a window.
#include "program/export.h"

#include <QFontMetrics>
#include <unistd.h>

#include <cstdio>
#include <new>

#include "document/curvedocument.h"
#include "document/document.h"
#include "document/filereplace.h"
#include "document/inifile.h"
#include "graph.h"
#include "picture/fontconfiguration.h"
#include "picture/largememory.h"
#include "picture/paintercanvas.h"
#include "picture/picturefile.h"

namespace {

// A larger picture would take gigabytes; no screen or page needs it.
constexpr qint64 kMaxPixels = qint64(1) << 26;

// The labels' font (the canvas's first) is found before the picture takes
// its memory: short of memory, the picture is refused, rather than Qt and
// fontconfig left with half-made fonts.
void PrepareFonts(bool fresh) {
  if (fresh) LoadFontConfiguration();
  QFontMetrics(CanvasFont("Arial", 8)).height();
}

// ExportPicture's work; false with the error text. `compiled`: every
// formula of the document compiled.
bool ExportDocument(const TStartOptions& options, bool fresh, QString& error, bool& compiled) {
  if (options.ExportFile == "-" && options.OutputClosed) {
    error = StandardOutputError(kClosedStream);
    return false;
  }
  TIniDocument document;
  if (!options.Document.isEmpty()) {
    if (const int failure = ReadDocumentFile(options.Document, document)) {
      error = QString::fromUtf8("impossible de lire le document « %1 » : %2.")
                  .arg(options.Document, DocumentErrorText(failure));
      return false;
    }
  }
  const QSize pixels = options.ExportKind == TPictureKind::Png ? options.Size * options.Scale : options.Size;
  if (qint64(pixels.width()) * pixels.height() > kMaxPixels) {
    error = QString::fromUtf8("image trop grande : %1 x %2 pixels.").arg(pixels.width()).arg(pixels.height());
    return false;
  }
  // The graph takes its size first, so that the document's bounds fill it.
  TCurveDocument doc(static_cast<int16_t>(options.Size.width()), static_cast<int16_t>(options.Size.height()));
  // A formula that does not compile is reported; the picture lacks its curve, as on the screen.
  doc.ShowMessage = [&compiled](const QString& caption, const QString& text) {
    PrintError(caption + " : " + text);
    compiled = false;
  };
  if (!options.Document.isEmpty()) LoadDocument(doc, document);
  if (doc.Graph->Options & graph::goAxes) PrepareFonts(fresh);
  return SavePicture(doc, options.ExportFile, options.ExportKind, options.Scale, options.Mono, error);
}

}  // namespace

bool HasRoomToStartExport(bool window) {
  // Measured from main to the first drawing, and doubled: 1.2 MB, and 10 MB
  // with the window's library.
  const std::size_t need = std::size_t(window ? 20 : 4) << 20;
  if (HasRoom(need)) return true;
  PrintError(PictureMemoryError());
  return false;
}

int ExportPicture(const TStartOptions& options, bool fresh) {
  QString error;
  bool compiled = true;
  try {
    if (ExportDocument(options, fresh, error, compiled)) return compiled ? 0 : kStatusBadFormula;
  } catch (const std::bad_alloc&) {
    error = PictureMemoryError();
  }
  PrintError(error);
  return 1;
}

int ExportAndEnd(const TStartOptions& options, bool fresh) {
  const int status = ExportPicture(options, fresh);
#if !defined(__SANITIZE_ADDRESS__)
  // The picture is written and what the export made is gone: the teardown
  // of Qt and of the libraries would only touch their pages, raising the
  // peak of memory by a megabyte. (The sanitizer builds end as usual, so
  // that leaks are still looked for.)
  std::fflush(nullptr);
  _exit(status);
#endif
  return status;
}
