// kwo --analyse: the study of a document's curves written as text, one
// result a line.
#ifndef KWO_APP_PROGRAM_ANALYSE_H_
#define KWO_APP_PROGRAM_ANALYSE_H_

#include "program/commandline.h"

// Reads options.Document and writes to standard output, for each defined
// curve and each pair of curves, its results over options.From..options.To
// (the document's Xmin..Xmax where not given). Returns 0 when the analysis
// ran, 1 after a French message when the document cannot be read or a
// formula does not compile, 2 for an interval that is not a number.
int AnalyseDocument(const TStartOptions& options);

#endif  // KWO_APP_PROGRAM_ANALYSE_H_
