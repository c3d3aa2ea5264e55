// Table mode: the switch, the values, the paging in column X and the
// commands that refresh it.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolTip>

#include "arith/decimal.h"
#include "formfixture.h"
#include "window/config.h"
#include "window/input.h"

namespace {

// Returns the value even when the conversion fails: gtest's ASSERT cannot be used in a function
// that returns one, so a result other than kOk only marks the test as failed and names the text.
arith::Real48 R(const char* text) {
  arith::Real48 value;
  EXPECT_EQ(arith::DecimalToReal48(text, &value), arith::Narrowing::kOk) << text;
  return value;
}

class TableTest : public FormTest {
 protected:
  TableTest() { SetClientSize(500, 400); }

  // Start and step go in before the switch, which fills the grid from them. ChangeModeClick
  // toggles, so call this from curve mode; a second call would hide the table again.
  void ShowTable(const char* start, const char* step) {
    form.TableStart = R(start);
    form.TableStep = R(step);
    form.ChangeModeClick();
  }

  QStringList Column(int column, int rows) const {
    QStringList texts;
    for (int row = 0; row < rows; ++row) texts.append(Cell(column, row));
    return texts;
  }
};

TEST_F(TableTest, GridHasTheTitleRowAndTwentyReadOnlyValueRows) {
  EXPECT_EQ(form.StringGrid, nullptr);  // made when the table is first shown
  form.ChangeModeClick();
  QTableWidget* grid = form.StringGrid;
  EXPECT_EQ(grid->objectName(), "StringGrid");
  EXPECT_EQ(grid->rowCount(), 20);
  ASSERT_EQ(grid->columnCount(), 5);
  const char* titles[] = {"X", "Y1", "Y2", "Y3", "Y4"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), titles[c]);
  EXPECT_TRUE(grid->verticalHeader()->isHidden());
  EXPECT_EQ(grid->rowHeight(0), 18);
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
  EXPECT_EQ(grid->textElideMode(), Qt::ElideRight);
  EXPECT_EQ(grid->currentRow(), 0);
  EXPECT_EQ(grid->currentColumn(), 0);
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(grid->currentColumn(), 1);
}

TEST_F(TableTest, SwitchingModesChangesTheCaptionAndTheShownComponent) {
  form.ChangeModeClick();
  // The caption names the mode the command leads to, not the one on show.
  EXPECT_EQ(form.ChangeMode->text(), "Mode Courbe");
  EXPECT_FALSE(form.CurveMode());
  EXPECT_TRUE(form.PaintBox->isHidden());
  EXPECT_FALSE(form.StringGrid->isHidden());
  form.ChangeModeClick();
  EXPECT_EQ(form.ChangeMode->text(), "Mode Table");
  EXPECT_TRUE(form.CurveMode());
  EXPECT_TRUE(form.StringGrid->isHidden());
  EXPECT_EQ(form.ChangeMode->shortcut(), QKeySequence("Ctrl+T"));
}

TEST_F(TableTest, FirstStepIsTheXGraduation) {
  // No step is set before the table is shown, so it comes from the graduation: with 2, twenty rows
  // run from 0 to 19 x 2 = 38.
  form.Graph->Xgrad = R("2");
  form.ChangeModeClick();
  QStringList expected;
  for (int x = 0; x <= 38; x += 2) expected.append(QString::number(x));
  EXPECT_EQ(Column(0, 20), expected);
  EXPECT_EQ(form.TableStep.ToDouble(), 2);  // kept for the configuration dialog
}

TEST_F(TableTest, RunningSumSnapsToZero) {
  // 0.1 has no exact binary form, so adding it ten times to -1 can leave a tiny remainder where
  // zero is due. Row 10 has to read "0" and not that remainder.
  ShowTable("-1", "0.1");
  EXPECT_EQ(Cell(0, 0), "-1");
  EXPECT_EQ(Cell(0, 9), "-0.1");
  EXPECT_EQ(Cell(0, 10), "0");
  EXPECT_EQ(Cell(0, 11), "0.1");
}

TEST_F(TableTest, FailedEvaluationShowsErreurInItsCellOnly) {
  form.SetFormula("1/X", 1);
  form.SetFormula("X", 2);
  // Row 2 has x = 0, where 1/X cannot be evaluated. Y2 on the same row still shows its 0, so one
  // failing formula does not take the row with it.
  ShowTable("-2", "1");
  EXPECT_EQ(Column(0, 5), QStringList({"-2", "-1", "0", "1", "2"}));
  EXPECT_EQ(Column(1, 5), QStringList({"-0.5", "-1", "erreur", "1", "0.5"}));
  EXPECT_EQ(Column(2, 5), QStringList({"-2", "-1", "0", "1", "2"}));
  EXPECT_EQ(Cell(3, 0), "");
}

// An x past the Real48 range cannot be written: its row and the rows after
// it read "erreur", in column X too.
TEST_F(TableTest, RowsPastTheRealRangeReadErreur) {
  // The constant does not depend on x, so "erreur" in Y1 comes from the row and not from the
  // formula. Row 1 would need 1.5E38 + 1E38 = 2.5E38, above the largest Real48 of about 1.7E38.
  form.SetFormula("1", 1);
  ShowTable("1.5E38", "1E38");
  EXPECT_EQ(Cell(0, 0).trimmed(), "1.5000000000E+38");
  EXPECT_EQ(Cell(1, 0), "1");
  for (int row : {1, 2, 19}) {
    EXPECT_EQ(Cell(0, row), "erreur") << row;
    EXPECT_EQ(Cell(1, row), "erreur") << row;
  }
}

// Paging that would take the start past the Real48 range is not taken.
TEST_F(TableTest, PagingStopsAtTheEdgeOfTheRealRange) {
  // One step up would start at -2.5E38 and a page up at -11.5E38. The start has to stay exactly as
  // it was, not be clamped to the limit.
  ShowTable("-1.5E38", "1E38");
  QTest::keyClick(form.StringGrid, Qt::Key_Up);
  EXPECT_EQ(form.TableStart, R("-1.5E38"));
  QTest::keyClick(form.StringGrid, Qt::Key_PageUp);
  EXPECT_EQ(form.TableStart, R("-1.5E38"));
}

TEST_F(TableTest, KeysAtTheEdgesOfColumnXPageTheTable) {
  // With a step of 0.5, Up on the first row or Down on the last moves the start by one step, and a
  // page key there by ten: 10 x 0.5 = 5. Away from those edges, or in another column, the start
  // stays 0.
  const struct {
    int row, column;
    Qt::Key key;
    const char* first_x;
  } cases[] = {
      {0, 0, Qt::Key_Up, "-0.5"},   {0, 0, Qt::Key_PageUp, "-5"},   {19, 0, Qt::Key_Down, "0.5"},
      {19, 0, Qt::Key_PageDown, "5"}, {5, 0, Qt::Key_Up, "0"},      {19, 0, Qt::Key_Up, "0"},
      {0, 0, Qt::Key_Down, "0"},    {0, 2, Qt::Key_Up, "0"},        {19, 2, Qt::Key_PageDown, "0"},
  };
  ShowTable("0", "0.5");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column << " key " << c.key);
    // Paging changes TableStart itself, so each case begins again from zero with a refilled grid.
    form.TableStart = arith::Real48();
    form.FillTable();
    form.StringGrid->setCurrentCell(c.row, c.column);
    QTest::keyClick(form.StringGrid, c.key);
    EXPECT_EQ(Cell(0, 0), c.first_x);
  }
}

TEST_F(TableTest, HoldingUpAtTheFirstRowKeepsScrolling) {
  ShowTable("0", "1");
  // The current cell stays on row 0, so the next press is at the edge again. Three presses take
  // the start to -3 and the last row to -3 + 19 = 16.
  for (int i = 0; i < 3; ++i) QTest::keyClick(form.StringGrid, Qt::Key_Up);
  EXPECT_EQ(form.StringGrid->currentRow(), 0);
  EXPECT_EQ(Cell(0, 0), "-3");
  EXPECT_EQ(Cell(0, 19), "16");
}

TEST_F(TableTest, ColumnsFillTheClientWidth) {
  SetClientSize(403, 300);
  form.ChangeModeClick();
  // Of the 403 pixels asked for, table mode keeps 400. The new size may arrive only with later
  // events, hence the wait.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.centralWidget()->width() == 400; }));
  for (int c = 0; c < 5; ++c) EXPECT_EQ(form.StringGrid->columnWidth(c), 75) << c;
  EXPECT_EQ(form.StringGrid->size(), form.centralWidget()->size());
}

TEST_F(TableTest, PaintBoxTakesTheClientSizeBackFromTableMode) {
  form.ChangeModeClick();
  SetClientSize(600, 300);
  EXPECT_EQ(form.Graph->Width, 500);  // the hidden paint box keeps its size
  form.ChangeModeClick();
  EXPECT_EQ(form.PaintBox->size(), QSize(600, 300));
  EXPECT_EQ(form.Graph->Width, 600);
  EXPECT_EQ(form.Graph->Height, 300);
}

TEST_F(TableTest, EmptyingASlotInTheDialogBlanksItsColumn) {
  form.SetFormula("X", 3);
  ShowTable("0", "1");
  ASSERT_EQ(Cell(3, 1), "1");
  // Has to be armed before TracerClick, which does not return until the dialog is closed. The
  // first showing makes InputForm, so it is read only inside the lambda.
  AnswerNextDialog([&] {
    form.InputForm->InputFonc[3]->clear();
    form.InputForm->accept();
  });
  form.TracerClick();
  EXPECT_EQ(form.FormulaHandles[3], 0);
  EXPECT_EQ(Column(3, 20), QStringList(20, QString()));
}

TEST_F(TableTest, CancelledDialogKeepsTheFormulasAndStillRefreshes) {
  form.SetFormula("X", 1);
  ShowTable("0", "1");
  // Set without a refill, so the 10 in the first cell has to come from the refresh after Cancel.
  // Y1 then reads 10 and not 20, which shows that 2*X was dropped.
  form.TableStart = R("10");
  AnswerNextDialog([&] {
    form.InputForm->InputFonc[1]->setText("2*X");
    form.InputForm->reject();
  });
  form.TracerClick();
  EXPECT_EQ(form.FormulaTexts[1], "X");
  EXPECT_EQ(Cell(0, 0), "10");
  EXPECT_EQ(Cell(1, 0), "10");
}

TEST_F(TableTest, ConfigurationSetsRowsStartAndStep) {
  ShowTable("0", "1");
  AnswerNextDialog([&] {
    TConfigDial* dialog = form.ConfigDial;
    dialog->InputNbLignes->setText("30");
    dialog->InputXdep->setText("5");
    // The sign of the step is dropped: the last of the 30 rows reads 5 + 29 x 0.5 = 19.5, not 5 -
    // 14.5 = -9.5.
    dialog->InputPas->setText("-0.5");
    dialog->accept();
  });
  form.ConfigurerClick();
  EXPECT_EQ(form.StringGrid->rowCount(), 30);
  EXPECT_EQ(Cell(0, 0), "5");
  EXPECT_EQ(Cell(0, 29), "19.5");
}

// The highlight is what "Copier" takes: the range selected before leaving
// table mode and changing the row count gives way to the current cell that
// the mode switch sets.
TEST_F(TableTest, CopyAfterTheModeSwitchTakesTheCellShownSelected) {
  form.SetFormula("X", 1);
  ShowTable("0", "1");
  form.StringGrid->setRangeSelected(QTableWidgetSelectionRange(2, 0, 5, 1), true);
  AnswerNextDialog([&] {
    form.ConfigDial->InputNbLignes->setText("30");
    form.ConfigDial->accept();
  });
  form.ConfigurerClick();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
  QTest::keyClick(form.StringGrid, Qt::Key_T, Qt::ControlModifier);
  ASSERT_TRUE(form.CurveMode());
  QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
  ASSERT_FALSE(form.CurveMode());
  const QList<QTableWidgetSelectionRange> shown = form.StringGrid->selectedRanges();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].topRow(), 0);
  EXPECT_EQ(shown[0].bottomRow(), 0);
  EXPECT_EQ(shown[0].leftColumn(), 0);
  EXPECT_EQ(shown[0].rightColumn(), 0);
  QTest::keyClick(form.StringGrid, Qt::Key_Insert, Qt::ControlModifier);
  // A copied cell ends in a tab and a copied row in CR LF, so the lone X value 0 gives this text.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "0\t\r\n");
}

// Letters and digits typed into the grid do not look for a cell that starts
// with them.
TEST_F(TableTest, TypingMovesNoCell) {
  // Column 1 reads 0, 10, 20 and so on, so the keyboard search that Qt item views have by default
  // would jump to row 1 on "1" and to row 2 on "2".
  form.SetFormula("X*10", 1);
  ShowTable("0", "1");
  form.StringGrid->setCurrentCell(0, 1);
  for (const char* typed : {"1", "2", "e", "X"}) {
    QTest::keyClicks(form.StringGrid, typed);
    EXPECT_EQ(form.StringGrid->currentRow(), 0) << typed;
    EXPECT_EQ(form.StringGrid->currentColumn(), 1) << typed;
  }
}

// A click on a title selects nothing: the selection stays the value cells
// it was.
TEST_F(TableTest, ClickingATitleSelectsNothing) {
  ShowTable("0", "1");
  QHeaderView* titles = form.StringGrid->horizontalHeader();
  form.StringGrid->setCurrentCell(3, 2);
  for (int column : {0, 2, 4}) {
    const QPoint title(titles->sectionViewportPosition(column) + 10, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, title);
    const QList<QTableWidgetSelectionRange> ranges = form.StringGrid->selectedRanges();
    ASSERT_EQ(ranges.size(), 1) << column;
    // QTableWidget by default selects the whole column on a header click, which would give 20 rows
    // here.
    EXPECT_EQ(ranges[0].rowCount(), 1) << column;
    EXPECT_EQ(ranges[0].topRow(), 3) << column;
    EXPECT_EQ(ranges[0].leftColumn(), 2) << column;
  }
}

// The tooltip of a value cell: its whole text when the column cuts it, none
// when the text fits.
TEST_F(TableTest, ValueCutByItsColumnShowsWholeAsTooltip) {
  form.SetFormula("X*1E11+0.5", 1);
  SetClientSize(300, 300);
  ShowTable("1", "1");
  const QString whole = Cell(1, 0);
  ASSERT_EQ(whole.trimmed(), "1.0000000000E+11");
  struct {
    int column;
    QString tip;
  } cases[] = {{1, whole}, {0, QString()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    // A tooltip can stay up for a moment after hideText, and the one from the first case would be
    // taken for the answer to the second.
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    const QRect cell = form.StringGrid->visualRect(form.StringGrid->model()->index(0, c.column));
    QHelpEvent help(QEvent::ToolTip, cell.center(), form.StringGrid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(form.StringGrid->viewport(), &help);
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.tip);
  }
  QToolTip::hideText();
}

// Every value is right-aligned; one too wide for its column shows its
// beginning and an ellipsis at its end, never a cut in its middle.
TEST_F(TableTest, ValuesAreRightAlignedAndCutAtTheirEnd) {
  form.SetFormula("X*1E11+0.5", 1);
  SetClientSize(300, 300);
  ShowTable("1", "1");
  for (int column : {0, 1}) {
    QTableWidgetItem* item = form.StringGrid->item(0, column);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter)) << column;
  }
  const QModelIndex cut = form.StringGrid->model()->index(0, 1);
  const QFontMetrics metrics(form.StringGrid->font());
  // Repeats the grid's cut: same font and elide mode, the cell's width less 8 pixels. The result
  // has to end in the ellipsis (U+2026) and, without that last character, be a beginning of the
  // full value.
  const QString shown = metrics.elidedText(Cell(1, 0), form.StringGrid->textElideMode(),
                                           form.StringGrid->visualRect(cut).width() - 8);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(Cell(1, 0).startsWith(shown.chopped(1))) << shown.toStdString();
}

}  // namespace
