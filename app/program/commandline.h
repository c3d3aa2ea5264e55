// The program's command line:
//   kwo [document]
//   kwo --export-png FILE [--size WIDTHxHEIGHT] [--scale N] [--mono] [document]
//   kwo --export-svg FILE | --export-pdf FILE [--size WIDTHxHEIGHT] [--mono] [document]
//   kwo --analyse document [--from A --to B]
// FILE "-" is standard output.
#ifndef KWO_APP_PROGRAM_COMMANDLINE_H_
#define KWO_APP_PROGRAM_COMMANDLINE_H_

#include <QSize>
#include <QString>
#include <QStringList>

#include "picture/picturefile.h"

struct TStartOptions {
  QString Document;    // empty: no document
  QString ExportFile;  // empty: run the window
  TPictureKind ExportKind = TPictureKind::Png;
  QSize Size;  // invalid: the paint box's size at start
  int Scale = 1;
  bool Mono = false;
  bool Analyse = false;  // print the study of Document instead
  QString From, To;      // null: the document's view
};

// Reads arguments (program name first) into options; needs no application
// object. Returns false when the program is to stop at once with *status:
// after printing the help or the version (0) or an error (2), in French.
bool ParseCommandLine(const QStringList& arguments, TStartOptions& options, int* status);

// Writes "kwo : text" and a line end to standard error.
void PrintError(const QString& text);

// "WIDTHxHEIGHT", each 1..32766 pixels.
bool ParseSize(const QString& text, QSize& size);

#endif  // KWO_APP_PROGRAM_COMMANDLINE_H_
