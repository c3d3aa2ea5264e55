// The program's command line, and pictures of a document made without a
// window:
//   kwo [document]
//   kwo --export-png FILE [--size WIDTHxHEIGHT] [--mono] [document]
#ifndef KWO_APP_EXPORT_H_
#define KWO_APP_EXPORT_H_

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class TFormKwo;

struct TStartOptions {
  QString Document;   // empty: no document
  QString ExportPng;  // empty: run the window
  QSize Size;         // invalid: the paint box's size at start
  bool Mono = false;
};

// Reads arguments (program name first) into options; needs no application
// object. Returns false when the program is to stop at once with *status:
// after printing the help or the version (0) or an error (2), in French.
bool ParseCommandLine(const QStringList& arguments, TStartOptions& options, int* status);

// Loads options.Document (when given) into form, then shows form, so that the
// document is there at the first painting. A missing or unreadable file gives
// an empty document.
void StartWindow(TFormKwo& form, const TStartOptions& options);

// "WIDTHxHEIGHT", each 1..32766 pixels.
bool ParseSize(const QString& text, QSize& size);

// The picture that the paint box shows for options.Document at options.Size
// (or the clipboard's monochrome picture with options.Mono), drawn without a
// window. False with a French error text when the document cannot be read or
// the image cannot be made.
bool RenderDocument(const TStartOptions& options, QImage& picture, QString& error);

// Renders options.Document and writes it as PNG to options.ExportPng, which
// it replaces as a whole (a failure leaves an old file as it was). Returns
// the exit status: 0, or 1 after writing the error to standard error.
int ExportPicture(const TStartOptions& options);

#endif  // KWO_APP_EXPORT_H_
