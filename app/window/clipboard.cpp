// Copying the picture or the table's cells to the system clipboard.
#include "window/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTableWidget>
#include <algorithm>

#include "window/ukwow.h"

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
  if (grid.currentRow() < 0 || grid.currentColumn() < 0) return QTableWidgetSelectionRange(0, 0, -1, -1);
  return QTableWidgetSelectionRange(grid.currentRow(), grid.currentColumn(), grid.currentRow(),
                                    grid.currentColumn());
}

QString CellText(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* cell = grid.item(row, column);
  return cell ? cell->text() : QString();
}

}  // namespace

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
      line += CellText(grid, row, column) + '\t';
    }
    text += line.left(kMaxLine) + "\r\n";
  }
  return text;
}

void CopyTable(TFormKwo& form) { QGuiApplication::clipboard()->setText(TableText(form)); }
