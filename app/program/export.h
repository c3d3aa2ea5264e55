// Pictures of a document made without a window, for the command line.
#ifndef KWO_APP_PROGRAM_EXPORT_H_
#define KWO_APP_PROGRAM_EXPORT_H_

#include "program/commandline.h"

// Draws options.Document as the paint box shows it at options.Size, which
// must be valid (or as the clipboard's copy with options.Mono) without a
// window, and writes it to options.ExportFile as options.ExportKind
// (SavePicture). Returns the exit status: 0; kStatusBadFormula when the
// picture is written but a formula did not compile (told on standard
// error); or 1 after writing the error to standard error, memory shortage
// included. `fresh`: nothing in the process
// has used fonts yet (LoadFontConfiguration).
int ExportPicture(const TStartOptions& options, bool fresh = false);

// Whether memory is left to start Qt and fontconfig for a picture (with the
// window's library and widgets: `window`); false after printing the memory
// error. Their start ends the process when an allocation fails in it.
bool HasRoomToStartExport(bool window);

// ExportPicture, then the end of the process with its status, without the
// teardown of Qt and of the libraries (the sanitizer builds return it).
int ExportAndEnd(const TStartOptions& options, bool fresh);

#endif  // KWO_APP_PROGRAM_EXPORT_H_
