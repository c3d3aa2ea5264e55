// The window's start from the command line.
#include "window/startwindow.h"

#include <QTimer>

#include <cerrno>
#include <memory>

#include "document/document.h"
#include "window/ukwow.h"

namespace {

// A name that does not exist yet starts an empty document under that name.
void OpenAtStart(TFormKwo& form, const QString& fileName) {
  const int error = LoadDocument(form, fileName);
  if (error == 0) {
    form.DocumentOpened(fileName);
  } else if (error == ENOENT) {
    form.SetDocumentFile(fileName);
  } else {
    form.ShowMessage("KWO", CannotOpenText(fileName, error));
  }
}

}  // namespace

void StartWindow(TFormKwo& form, const TStartOptions& options) {
  // The document is there at the first painting; the boxes of its bad
  // formulas wait until the window is shown, and come over it.
  auto held = std::make_shared<QList<std::pair<QString, QString>>>();
  const auto show_message = form.ShowMessage;
  form.ShowMessage = [held](const QString& caption, const QString& text) { held->append({caption, text}); };
  if (!options.Document.isEmpty()) OpenAtStart(form, options.Document);
  form.ShowMessage = show_message;
  form.show();
  if (held->isEmpty()) return;
  QTimer::singleShot(0, &form, [&form, held] {
    for (const auto& [caption, text] : *held) form.ShowMessage(caption, text);
  });
}
