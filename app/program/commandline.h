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
  // Standard output was closed when the program started (it is /dev/null now).
  bool OutputClosed = false;
};

// The exit statuses besides 0 and 1 (a failure, said on standard error).
inline constexpr int kStatusUsage = 2;       // the command line is refused
inline constexpr int kStatusBadFormula = 3;  // a picture written, but a formula did not compile

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file opened later takes its number and gets the program's texts. To be
// called before anything opens a file. Returns whether 1 was closed.
bool OpenClosedStandardStreams();

// The program's arguments as the system gives them, names that are not
// valid UTF-8 included (FileNameFromBytes).
QStringList ProgramArguments(int argc, char** argv);

// Reads arguments (program name first) into options; needs no application
// object. Qt's own options (-platform, -style, -reverse, ...) are left to
// Qt. options.OutputClosed is read, the rest set. Returns false when the
// program is to stop at once with *status: after printing the help or the
// version (0, or 1 when standard output could not take it) or an error
// (kStatusUsage), in French.
bool ParseCommandLine(const QStringList& arguments, TStartOptions& options, int* status);

// Writes "kwo : text" and a line end to standard error; a file name that is
// not valid UTF-8 shows readably (ReadableName).
void PrintError(const QString& text);

// Writes text on standard output, checked: false after saying on standard
// error why `what` ("l'aide") could not be written there (a full disk, a
// broken pipe, an output closed at start: `closed`).
bool PrintOutput(const QString& text, bool closed, const char* what);

// "WIDTHxHEIGHT", each 1..32766 pixels.
bool ParseSize(const QString& text, QSize& size);

#endif  // KWO_APP_PROGRAM_COMMANDLINE_H_
