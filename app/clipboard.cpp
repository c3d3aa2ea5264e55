/*
 * Puts the graph's black-and-white picture or the table's selected cells on the system clipboard.
 * CopyPicture has MonoPicture draw the document off screen through DrawMono and reduce the result
 * to one bit per pixel. CopyTable sets the text that TableText builds from the rectangle found by
 * TableSelection. DrawMono works on the document's own graph, so it borrows the ColorOn setting
 * and gives it back.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTableWidget>
#include <algorithm>

#include "formulaset.h"
#include "largememory.h"
#include "qtcanvas.h"
#include "ukwow.h"

namespace {

constexpr int kMaxLine = 255;

// The selected rectangle, or the current cell alone (no cell without one).
// The selection model may hold it as several overlapping ranges: the copy
// takes the rectangle that the highlight covers.
QTableWidgetSelectionRange TableSelection(const QTableWidget& grid) {
  const QList<QTableWidgetSelectionRange> ranges = grid.selectedRanges();
  if (!ranges.isEmpty()) {
    int top = ranges[0].topRow(), left = ranges[0].leftColumn();
    int bottom = ranges[0].bottomRow(), right = ranges[0].rightColumn();
    for (const QTableWidgetSelectionRange& range : ranges) {
      top = std::min(top, range.topRow());
      left = std::min(left, range.leftColumn());
      bottom = std::max(bottom, range.bottomRow());
      right = std::max(right, range.rightColumn());
    }
    return QTableWidgetSelectionRange(top, left, bottom, right);
  }
  // The bottom row -1 lies above the top row 0, so the loops of TableText run zero times and the
  // text is empty.
  if (grid.currentRow() < 0 || grid.currentColumn() < 0) return QTableWidgetSelectionRange(0, 0, -1, -1);
  return QTableWidgetSelectionRange(grid.currentRow(), grid.currentColumn(), grid.currentRow(),
                                    grid.currentColumn());
}

QString CellText(const QTableWidget& grid, int row, int column) {
  // A cell that was never filled has no item; it reads as empty text so that the later columns
  // keep their place.
  const QTableWidgetItem* cell = grid.item(row, column);
  return cell ? cell->text() : QString();
}

}  // namespace

void DrawMono(TCurveDocument& doc, graph::TCanvas& canvas) {
  TFormulaCurve& graph = *doc.Graph;
  const bool colorOn = graph.ColorOn;
  graph.ColorOn = false;
  graph.Draw(canvas);  // the pen width is the canvas's first, 1
  for (int slot = 1; slot <= 4; ++slot) {
    if (doc.FormulaHandles[slot] != 0) graph.TraceFormula(canvas, doc.FormulaHandles[slot]);
  }
  graph.ColorOn = colorOn;
}

QImage MonoPicture(TCurveDocument& doc) {
  // Draw paints every pixel, first the background.
  QImage picture = NewLargePicture(QSize(doc.Graph->Width, doc.Graph->Height));
  if (picture.isNull()) return picture;
  {
    // The block ends the canvas's life before the picture is converted.
    TQtCanvas canvas(picture);
    DrawMono(doc, canvas);
  }
  // ThresholdDither turns each pixel plainly black or white, without a dot pattern.
  return picture.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
}

void CopyPicture(TCurveDocument& doc) {
  if (!doc.Graph) return;
  QGuiApplication::clipboard()->setImage(MonoPicture(doc));
}

QString TableText(TFormKwo& form) {
  const QTableWidget& grid = *form.StringGrid;
  const QTableWidgetSelectionRange selection = TableSelection(grid);
  QString text;
  for (int row = selection.topRow(); row <= selection.bottomRow(); ++row) {
    QString line;
    for (int column = selection.leftColumn(); column <= selection.rightColumn(); ++column) {
      // The last cell gets its tab too: cells "a" and "b" give "a\tb\t".
      line += CellText(grid, row, column) + '\t';
    }
    // The cut counts the tabs but not the line end, so a row takes at most 257 characters.
    text += line.left(kMaxLine) + "\r\n";
  }
  return text;
}

void CopyTable(TFormKwo& form) { QGuiApplication::clipboard()->setText(TableText(form)); }
