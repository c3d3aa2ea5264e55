// The program's command line, and pictures of a document made without a
// window:
//   kwo [document]
//   kwo --export-png FILE [--size WIDTHxHEIGHT] [--scale N] [--mono] [document]
//   kwo --export-svg FILE | --export-pdf FILE [--size WIDTHxHEIGHT] [--mono] [document]
// FILE "-" is standard output.
#ifndef KWO_APP_PROGRAM_EXPORT_H_
#define KWO_APP_PROGRAM_EXPORT_H_

#include <QSize>
#include <QString>
#include <QStringList>

#include "picture/picturefile.h"

class TFormKwo;

struct TStartOptions {
  QString Document;    // empty: no document
  QString ExportFile;  // empty: run the window
  TPictureKind ExportKind = TPictureKind::Png;
  QSize Size;  // invalid: the paint box's size at start
  int Scale = 1;
  bool Mono = false;
};

// Reads arguments (program name first) into options; needs no application
// object. Returns false when the program is to stop at once with *status:
// after printing the help or the version (0) or an error (2), in French.
bool ParseCommandLine(const QStringList& arguments, TStartOptions& options, int* status);

// Loads options.Document (when given) into form, then shows form, so that the
// document is there at the first painting; the messages of the load are shown
// once the window is, over it. A missing or unreadable file gives an empty
// document. Part of the window's library (startwindow.cpp), which the export
// at a given size does not load.
void StartWindow(TFormKwo& form, const TStartOptions& options);

// Writes "kwo : text" and a line end to standard error.
void PrintError(const QString& text);

// "WIDTHxHEIGHT", each 1..32766 pixels.
bool ParseSize(const QString& text, QSize& size);

// Writes bytes over fileName, replacing it as a whole (a failure leaves an
// old file as it was); false with the French error text.
bool WritePictureFile(const QString& fileName, const QByteArray& bytes, QString& error);

// Draws options.Document as the paint box shows it at options.Size, which
// must be valid (or as the clipboard's copy with options.Mono) without a
// window, and writes it to options.ExportFile as options.ExportKind
// (SavePicture). Returns the exit status: 0, or 1 after writing the error to
// standard error, memory shortage included. `fresh`: nothing in the process
// has used fonts yet (LoadFontConfiguration).
int ExportPicture(const TStartOptions& options, bool fresh = false);

// ExportPicture, then the end of the process with its status, without the
// teardown of Qt and of the libraries (the sanitizer builds return it).
int ExportAndEnd(const TStartOptions& options, bool fresh);

#endif  // KWO_APP_PROGRAM_EXPORT_H_
