// The main window: its menu, start, painting, mouse label, arrow keys, size
// rules and end, driven like a user would.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <unistd.h>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>

#include "darktheme.h"
#include "document/document.h"
#include "document/filename.h"
#include "document/filereplace.h"
#include "formfixture.h"
#include "window/config.h"
#include "window/input.h"
#include "window/startwindow.h"
#include "window/studypanel.h"
#include "zorvel.h"

namespace {

// A whole number keeps the panned bounds whole as well, so the tests can compare them as doubles
// without a tolerance.
const arith::Real48 kTwo = arith::Real48::FromExact(2);

// The pixel positions in these tests follow from this size and the starting view of -8 to 8 both
// ways: x lies at column 250 + 31.25x and y at row 200 - 25y, so the point (4, 4) is pixel (375,
// 100). Changing the size or the default bounds moves them all.
class MainWindowTest : public FormTest {
 protected:
  MainWindowTest() { SetClientSize(500, 400); }

  // Keys reach the window's shortcuts once it is the active window (a modal
  // dialog just closed may still be).
  void Activate() {
    // Activation is granted by the window system and may come late, so it is polled. A failed
    // ASSERT leaves this method alone: the calling test is marked as failed but runs on.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
  }
};

// What the next message box showed before it was closed with `answer`.
struct ShownBox {
  QString caption, text;
  // Starts as an icon that no test here expects, so a box that was never shown cannot pass for one
  // without an icon or for a warning.
  QMessageBox::Icon icon = QMessageBox::Information;
  QMessageBox::StandardButtons buttons;
  QWidget* owner = nullptr;
};

// Call this before the code that opens the box: showing it blocks the caller, and the zero timer
// then fires inside the box's own event loop. `shown` is held by reference and has to live until
// that has happened.
void AnswerNextBox(ShownBox& shown, QMessageBox::StandardButton answer) {
  QTimer::singleShot(0, [&shown, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // Everything is copied before the click, because the box may be gone once it is answered.
    shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->parentWidget()};
    // `answer` has to be one of the box's own buttons, since button() returns null for one it does
    // not have.
    box->button(answer)->click();
  });
}

TEST_F(MainWindowTest, MenuHasTheCommandsInOrderWithTheirShortcuts) {
  // An empty caption stands for a separator and an empty key sequence for an item without a
  // shortcut. The captions keep their ampersands, so the mnemonic letters are checked too.
  struct Item {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
  };
  const struct {
    QMenu* menu;
    const char* name;
    const char* caption;
    std::vector<Item> items;
  } menus[] = {
      {form.Fichier, "Fichier", "&Fichier",
       {{"Ouvrir", "&Ouvrir...", {}}, {"Sauversous", "&Sauver sous...", {}},
        {"Nouveau", "&Nouveau", QKeySequence("Ctrl+N")}, {"Sauver", "Sa&uver", QKeySequence("Ctrl+S")},
        {"Recents", "Documents &récents", {}}, {"Exporterimage", "&Exporter l'image...", {}},
        {"Imprimer", "&Imprimer...", QKeySequence("Ctrl+P")}, {"N4", "", {}}, {"Quitter", "&Quitter", {}}}},
      {form.Edition, "Edition", "&Édition",
       {{"Annuler", "&Annuler", QKeySequence("Ctrl+Z")}, {"Retablir", "&Rétablir", QKeySequence("Ctrl+Shift+Z")}}},
      {form.Menu, "Menu", "&Courbes",
       {{"Tracer", "&Définir...", QKeySequence("Ctrl+D")},
        {"Configurer", "Con&figurer...", QKeySequence("Ctrl+F")},
        {"Copier", "&Copier", QKeySequence("Ctrl+Ins")}, {"N1", "", {}},
        {"ChangeMode", "Mode &Table", QKeySequence("Ctrl+T")}}},
      {form.Affichage, "Affichage", "&Affichage",
       {{"ZoomAvant", "Zoom &avant", QKeySequence("Ctrl++")},
        {"ZoomArriere", "Zoom a&rrière", QKeySequence("Ctrl+-")},
        {"VueDocument", "&Vue du document", QKeySequence("Ctrl+0")},
        {"Coordonnees", "&Coordonnées de la vue...", {}}}},
      {form.Study->Etude, "Etude", "É&tude",
       {{"Suivre", "&Suivre une courbe", {}}, {"Zeros", "&Zéros...", {}},
        {"Extremums", "&Minimum et maximum...", {}}, {"Intersections", "&Intersections...", {}},
        {"Derivee", "&Nombre dérivé et tangente...", {}}, {"Integrale", "Inté&grale...", {}}, {"N6", "", {}},
        {"Effacer", "&Effacer l'étude", {}}}},
      {form.N2, "N2", "&?",
       {{"Apropos", "A &propos...", QKeySequence("Ctrl+F1")}, {"Aide", "&Aide...", QKeySequence("F1")}}},
  };
  QList<QAction*> bar = form.menuBar()->actions();
  // The counts are asserted, not just expected, because the loops below index the real lists by
  // the positions of the expected ones. An added or removed command therefore stops the test here
  // instead of reading past the end.
  ASSERT_EQ(bar.size(), static_cast<qsizetype>(std::size(menus)));
  for (size_t m = 0; m < std::size(menus); ++m) {
    SCOPED_TRACE(menus[m].name);
    EXPECT_EQ(bar[m]->menu(), menus[m].menu);
    EXPECT_EQ(menus[m].menu->objectName(), menus[m].name);
    EXPECT_EQ(menus[m].menu->title(), QString::fromUtf8(menus[m].caption));
    QList<QAction*> actions = menus[m].menu->actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(menus[m].items.size()));
    for (size_t i = 0; i < menus[m].items.size(); ++i) {
      const Item& item = menus[m].items[i];
      SCOPED_TRACE(item.name);
      EXPECT_EQ(actions[i]->objectName(), item.name);
      // Ties the two ways of saying it together: an item is a separator exactly when its expected
      // caption is empty, so a command that lost its text would be noticed.
      EXPECT_EQ(actions[i]->isSeparator(), item.caption[0] == '\0');
      EXPECT_EQ(actions[i]->text(), QString::fromUtf8(item.caption));
      EXPECT_EQ(actions[i]->shortcut(), item.shortcut);
    }
  }
}

// The graph is white; the window around it keeps the theme's colours.
TEST_F(MainWindowTest, StartsTitledKwoInCurveModeWithAWhiteGraph) {
  EXPECT_EQ(form.windowHandle()->title(), "KWO");
  EXPECT_EQ(form.objectName(), "FormKwo");
  EXPECT_EQ(form.menuBar()->objectName(), "MainMenu");
  // The attribute is set once a widget is given a palette of its own. While it is unset the window
  // goes on taking its colours from the application's theme.
  EXPECT_FALSE(form.testAttribute(Qt::WA_SetPalette));
  // The pixel is the point (4, -4), well away from both axes, so it shows the bare background.
  EXPECT_EQ(Picture().pixelColor(375, 300), kWhite);
  EXPECT_TRUE(form.CurveMode());
  EXPECT_EQ(form.StringGrid, nullptr);  // made when first shown
  EXPECT_TRUE(form.LabelSouris->isHidden());
  EXPECT_EQ(form.Graph->Options, graph::goAxes);
  EXPECT_EQ(form.Graph->Xmin.ToDouble(), -8);
  EXPECT_EQ(form.Graph->Ymax.ToDouble(), 8);
  // Slots are numbered from 1 to 4, and a handle of 0 means that the slot has no formula.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(form.FormulaHandles[i], 0);
  EXPECT_TRUE(form.ColorOption());
  EXPECT_FALSE(form.BoldOption());
}

TEST(MainWindowStartTest, Is500By400CentredOnTheScreen) {
  // A bare form, because the fixture's constructor sets the client size itself and would hide the
  // one the window starts with.
  TFormKwo form;
  QRect screen = form.screen()->geometry();
  EXPECT_EQ(form.size(), QSize(500, 400));
  // Centred on the whole screen and not on the area that panels leave free; the halves are rounded
  // by integer division.
  EXPECT_EQ(form.pos(), screen.topLeft() + QPoint((screen.width() - 500) / 2, (screen.height() - 400) / 2));
  // The graph starts with the paint box's size.
  EXPECT_EQ(form.Graph->Width, form.PaintBox->width());
  EXPECT_EQ(form.Graph->Height, form.PaintBox->height());
  EXPECT_EQ(form.PaintBox->size(), form.centralWidget()->size());
}

TEST_F(MainWindowTest, DrawsTheAxesAndACurveInItsColour) {
  form.SetFormula("X", 1);
  QImage image = Picture();
  ASSERT_EQ(image.size(), QSize(500, 400));
  EXPECT_EQ(form.Graph->Xgrad.ToDouble(), 1);
  EXPECT_EQ(image.pixelColor(100, 200), kBlack);  // horizontal axis
  EXPECT_EQ(image.pixelColor(250, 50), kBlack);   // vertical axis
  EXPECT_EQ(image.pixelColor(375, 100), kDarkBlue);  // (4, 4)
  EXPECT_EQ(image.pixelColor(125, 300), kDarkBlue);  // (-4, -4)
  EXPECT_EQ(image.pixelColor(375, 300), kWhite);
  // The line y = x runs from corner to corner of the view and so crosses all 500 columns. The
  // bound is lower than 500 to leave room for pixels shared with the axes.
  EXPECT_GT(Count(image, kDarkBlue), 450);
}

TEST_F(MainWindowTest, DrawsTheSlotsInOrderWithTheirColours) {
  // The unused first entry makes the index equal to the slot number.
  const char* texts[] = {nullptr, "1", "2", "3", "4"};
  for (int i = 1; i <= 4; ++i) form.SetFormula(texts[i], i);
  QImage image = Picture();
  const QColor colours[] = {kDarkBlue, kDarkRed, kDarkGreen, kOlive};
  // Slot i + 1 draws the constant i + 1, whose row is 200 - 25(i + 1): 175, 150, 125 and 100.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(image.pixelColor(100, 175 - 25 * i), colours[i]) << i;
  // A later slot lies over an earlier one.
  form.SetFormula("1", 4);
  // Slots 1 and 4 now draw the same line y = 1 at row 175, so the colour found there tells which
  // was painted last.
  EXPECT_EQ(Picture().pixelColor(100, 175), kOlive);
}

TEST_F(MainWindowTest, ColoursOffDrawsBlackAndBoldDrawsWider) {
  form.SetFormula("X", 1);
  const int thin = Count(Picture(), kDarkBlue);
  form.SetColorOption(false);
  QImage black = Picture();
  EXPECT_EQ(Count(black, kDarkBlue), 0);
  EXPECT_EQ(black.pixelColor(375, 100), kBlack);
  form.SetColorOption(true);
  form.SetBoldOption(true);
  // Half as many pixels again is the least that counts as wider; an exact ratio would depend on
  // how the pen is rasterised.
  EXPECT_GT(Count(Picture(), kDarkBlue), thin * 3 / 2);
}

TEST_F(MainWindowTest, GridStylesDrawDotsOrDottedLines) {
  // 31.25 pixels per unit across, 25 down: grid point (1, 1) is pixel
  // (281, 175) and the line through x = 1 is column 281.
  auto column_pixels = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) n += image.pixelColor(281, y) == kBlack;
    return n;
  };
  QImage axes_only = Picture();
  // The same pixel is checked without a grid first, so that black there later can only come from
  // the grid.
  EXPECT_EQ(axes_only.pixelColor(282, 175), kWhite);
  form.Graph->Options = graph::goAxes | graph::goDotGrid;
  QImage dots = Picture();
  // A mark is a small cross: its left, right, upper and lower neighbours are all tested around the
  // centre (281, 175).
  EXPECT_EQ(dots.pixelColor(280, 175), kBlack);
  EXPECT_EQ(dots.pixelColor(282, 175), kBlack);
  EXPECT_EQ(dots.pixelColor(281, 174), kBlack);
  EXPECT_EQ(dots.pixelColor(281, 176), kBlack);
  // Row 188 is about halfway between the grid points y = 1 at row 175 and y = 0 at row 200.
  EXPECT_EQ(dots.pixelColor(281, 188), kWhite);  // between two marks
  form.Graph->Options = graph::goAxes | graph::goLineGrid;
  QImage lines = Picture();
  // A dotted line fills about half of the 400 rows, hence the band around 200. A solid line would
  // give about 400 and fail the upper limit.
  EXPECT_GT(column_pixels(lines), 180);
  EXPECT_LT(column_pixels(lines), 220);
  // Without the grid, column 281 has little black: the horizontal axis crosses it, and a
  // graduation mark may stand there.
  EXPECT_LT(column_pixels(axes_only), 20);
}

TEST_F(MainWindowTest, BadFormulaIsAnnouncedAndItsTextKept) {
  // The closing parenthesis is missing. The slot ends up without a handle while its text stays, so
  // handle and text have to be looked at separately: a text alone does not mean that there is a
  // curve.
  form.SetFormula("SIN(X", 2);
  EXPECT_EQ(messages, QStringList{QString::fromUtf8("Erreur | Y2 : Erreur de parenthèses.")});
  EXPECT_EQ(form.FormulaHandles[2], 0);
  EXPECT_EQ(form.FormulaTexts[2], "SIN(X");
}

// The window's own box: caption, text, OK and Cancel, no icon; either button
// leaves the slot rejected.
TEST(MainWindowMessageTest, BadFormulaBoxHasOkAndCancelAndNoIcon) {
  TFormKwo form;
  for (QMessageBox::StandardButton answer : {QMessageBox::Ok, QMessageBox::Cancel}) {
    SCOPED_TRACE(answer);
    ShownBox shown;
    AnswerNextBox(shown, answer);
    form.SetFormula("SIN(X", 1);
    EXPECT_EQ(shown.caption, "Erreur");
    EXPECT_EQ(shown.text, QString::fromUtf8("Y1 : Erreur de parenthèses."));
    EXPECT_EQ(shown.icon, QMessageBox::NoIcon);
    EXPECT_EQ(shown.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(shown.owner, &form);
    EXPECT_EQ(form.FormulaHandles[1], 0);
    EXPECT_EQ(form.FormulaTexts[1], "SIN(X");
  }
}

// A file that cannot be written is reported where there is nothing to
// cancel: a warning with OK alone.
TEST(MainWindowMessageTest, WriteFailureIsAWarningWithOkOnly) {
  TFormKwo form;
  QTemporaryDir folder;
  // The folder "absent" is never made, so opening the target for writing fails with "not found",
  // and the message has to carry both the path and that reason.
  const QString target = folder.filePath("absent/doc.kwo");
  ShownBox shown;
  AnswerNextBox(shown, QMessageBox::Ok);
  SaveDocument(form, target);
  EXPECT_EQ(shown.text, QString::fromUtf8("Ne peut écrire dans %1\nFichier ou dossier introuvable.").arg(target));
  EXPECT_EQ(shown.icon, QMessageBox::Warning);
  EXPECT_EQ(shown.buttons, QMessageBox::Ok);
  EXPECT_EQ(shown.owner, &form);
}

// A bad formula of the document given at the start is announced over the
// window, once it is shown; the document is loaded before that.
TEST(MainWindowStartTest, StartDocumentErrorsComeOverTheShownWindow) {
  QTemporaryDir folder;
  TStartOptions options;
  options.Document = folder.filePath("bad.kwo");
  QFile file(options.Document);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The first formula is good and the second is not, which shows that one error does not stop the
  // rest of the document from loading.
  file.write("[kwo]\ny1=X\ny2=SIN(X\n");
  file.close();
  TFormKwo form;
  QStringList shown_over_window;
  // A message that comes while the window is hidden is not recorded, so an early announcement
  // would show up as the wait below running out.
  form.ShowMessage = [&](const QString&, const QString& text) {
    if (form.isVisible()) shown_over_window.append(text);
  };
  StartWindow(form, options);
  EXPECT_TRUE(shown_over_window.isEmpty());  // not before the window shows
  EXPECT_EQ(form.FormulaTexts[1], "X");
  EXPECT_EQ(form.FormulaTexts[2], "SIN(X");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown_over_window.isEmpty(); }));
  EXPECT_EQ(shown_over_window, QStringList{QString::fromUtf8("Y2 : Erreur de parenthèses.")});
}

TEST_F(MainWindowTest, MouseLabelShowsThePositionWhileTheLeftButtonIsHeld) {
  QLabel* label = form.LabelSouris;
  form.Graph->Xgrad = arith::Real48::FromExact(1);
  form.Graph->Ygrad = arith::Real48::FromExact(1);
  // The label's top right corner sits on the pointer, so it extends to the left of it. Its width
  // has to follow the text, or the corner would drift when the text gets longer or shorter.
  auto expect_label = [&](const char* text, QPoint pointer) {
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->x() + label->width(), pointer.x());
    EXPECT_EQ(label->y(), pointer.y());
    EXPECT_EQ(label->width(), label->sizeHint().width());
  };
  // Column 375 is (375 - 250) / 31.25 = 4 and row 175 is (200 - 175) / 25 = 1.
  QTest::mousePress(form.PaintBox, Qt::LeftButton, {}, QPoint(375, 175));
  expect_label("(4.00;1.00)", QPoint(375, 175));
  QTest::mouseMove(form.PaintBox, QPoint(125, 250));
  expect_label("(-4.00;-2.00)", QPoint(125, 250));
  QTest::mouseRelease(form.PaintBox, Qt::LeftButton, {}, QPoint(125, 250));
  EXPECT_TRUE(label->isHidden());

  QTest::mousePress(form.PaintBox, Qt::RightButton, {}, QPoint(275, 175));
  EXPECT_TRUE(label->isHidden());
  QTest::mouseRelease(form.PaintBox, Qt::RightButton, {}, QPoint(275, 175));

  // Releasing any button hides it, not only the left one.
  QTest::mousePress(form.PaintBox, Qt::LeftButton, {}, QPoint(375, 175));
  ASSERT_FALSE(label->isHidden());
  // Built by hand to say two things at once: the right button is the one released, and the left
  // one is still down.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(375, 175), form.PaintBox->mapToGlobal(QPointF(375, 175)),
                      Qt::RightButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.PaintBox, &release);
  EXPECT_TRUE(label->isHidden());
  // Ends the left press begun above, so that the test leaves no button held.
  QTest::mouseRelease(form.PaintBox, Qt::LeftButton, {}, QPoint(375, 175));
}

TEST_F(MainWindowTest, MouseLabelLooksLikeTheOldOne) {
  QLabel* label = form.LabelSouris;
  EXPECT_EQ(label->objectName(), "LabelSouris");
  EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), kWhite);
  EXPECT_TRUE(label->autoFillBackground());
  // The size is fixed in pixels and not in points, so it does not change with the screen's
  // resolution.
  EXPECT_EQ(label->font().pixelSize(), 11);
  // QFontInfo tells which font is really used, not which one was asked for, so this needs
  // Liberation Sans to be installed.
  EXPECT_EQ(QFontInfo(label->font()).family(), "Liberation Sans");
}

TEST_F(MainWindowTest, ArrowKeysPanByOneGraduation) {
  form.Graph->Xgrad = kTwo;
  form.Graph->Ygrad = kTwo;
  // The keys move the drawing, so the bounds go the other way: Left adds the graduation of 2 to
  // both x bounds, -8 + 2 = -6 and 8 + 2 = 10, and the curve slides to the left. Up likewise
  // lowers both y bounds.
  struct {
    Qt::Key key;
    double xmin, xmax, ymin, ymax;
  } cases[] = {
      {Qt::Key_Left, -6, 10, -8, 8},
      {Qt::Key_Right, -10, 6, -8, 8},
      {Qt::Key_Up, -8, 8, -10, 6},
      {Qt::Key_Down, -8, 8, -6, 10},
  };
  const arith::Real48 low = arith::Real48::FromExact(-8), high = arith::Real48::FromExact(8);
  for (const auto& c : cases) {
    // Pans add up, so the view is put back before the next key.
    form.Graph->SetBounds(low, high, low, high);
    QTest::keyClick(&form, c.key);
    EXPECT_EQ(form.Graph->Xmin.ToDouble(), c.xmin) << c.key;
    EXPECT_EQ(form.Graph->Xmax.ToDouble(), c.xmax) << c.key;
    EXPECT_EQ(form.Graph->Ymin.ToDouble(), c.ymin) << c.key;
    EXPECT_EQ(form.Graph->Ymax.ToDouble(), c.ymax) << c.key;
  }
}

// A shift that would take a bound past the Real48 range leaves the view.
TEST_F(MainWindowTest, PanningStopsAtTheEdgeOfTheRealRange) {
  // For Left, Xmax would become 2.5E38, past the limit of about 1.7E38, while Xmin would be a
  // valid -0.5E38. Both have to stay: a shift is taken whole or not at all, otherwise the view
  // would change its width.
  const arith::Real48 far = arith::NarrowOrZero(1.5E38), step = arith::NarrowOrZero(1E38);
  form.Graph->SetBounds(-far, far, -far, far);
  form.Graph->Xgrad = step;
  form.Graph->Ygrad = step;
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
    QTest::keyClick(&form, key);
    EXPECT_EQ(form.Graph->Xmin, -far) << key;
    EXPECT_EQ(form.Graph->Xmax, far) << key;
    EXPECT_EQ(form.Graph->Ymin, -far) << key;
    EXPECT_EQ(form.Graph->Ymax, far) << key;
  }
}

TEST_F(MainWindowTest, PanningRepaintsAtOnce) {
  form.SetFormula("1", 1);
  form.Graph->Ygrad = kTwo;
  // The line y = 1 moves from row 175 to (10 - 1) x 25 = 225, so a picture painted before the pan
  // would fail.
  QTest::keyClick(&form, Qt::Key_Down);  // y from -6 to 10: y = 1 at row 225
  EXPECT_EQ(Picture().pixelColor(100, 225), kDarkBlue);
}

TEST_F(MainWindowTest, ArrowKeysDoNothingInTableMode) {
  form.Graph->Xgrad = kTwo;
  form.ChangeModeClick();
  // The key is sent to the window and then to the grid, because neither way may reach the panning
  // while the curve is hidden.
  QTest::keyClick(&form, Qt::Key_Left);
  QTest::keyClick(form.StringGrid, Qt::Key_Left);
  EXPECT_EQ(form.Graph->Xmin.ToDouble(), -8);
  EXPECT_EQ(form.Graph->Xmax.ToDouble(), 8);
}

// Keys typed go to the focused widget: the grid has them in table mode, and
// no longer once back in curve mode.
TEST_F(MainWindowTest, ArrowKeysPanAgainBackFromTableMode) {
  form.Graph->Xgrad = kTwo;
  form.activateWindow();
  // focusWidget() is null while no window of the application is active, which would make the focus
  // checks below meaningless.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.ChangeModeClick();
  EXPECT_EQ(QApplication::focusWidget(), form.StringGrid);
  form.ChangeModeClick();
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
  // Sent to the native window, not to the form widget, so that Qt itself picks the receiver from
  // the focus as it does for a real key.
  QTest::keyClick(form.windowHandle(), Qt::Key_Left);
  EXPECT_EQ(form.Graph->Xmin.ToDouble(), -6);
  EXPECT_EQ(form.Graph->Xmax.ToDouble(), 10);
}

TEST_F(MainWindowTest, WindowIsNeverSmallerThan100Pixels) {
  form.resize(40, 300);
  // Each dimension is limited on its own: the height of 300 is kept when only the width is too
  // small.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.size() == QSize(100, 300); }));
  form.resize(300, 20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.size() == QSize(300, 100); }));
}

TEST_F(MainWindowTest, ResizingGivesTheGraphThePaintBoxSize) {
  SetClientSize(320, 240);
  EXPECT_EQ(form.PaintBox->size(), QSize(320, 240));
  EXPECT_EQ(form.Graph->Width, 320);
  EXPECT_EQ(form.Graph->Height, 240);
  EXPECT_EQ(form.Graph->Xmin.ToDouble(), -8);  // the world rectangle stays
}

TEST(MainWindowEndTest, LeavesNoEngineFormulaBehind) {
  {
    TFormKwo form;
    // The rejected formula below would otherwise open a modal box, which nobody here answers.
    form.ShowMessage = [](const QString&, const QString&) {};
    for (int i = 1; i <= 4; ++i) form.SetFormula("X+" + std::to_string(i), i);
    form.SetFormula("2*X", 2);  // replaced: created before the old one goes
    form.SetFormula("1/", 3);   // rejected
    EXPECT_NE(form.FormulaHandles[2], 0);
  }
  // Runs after the form's scope has ended, so its destructor has already freed the slots. A new
  // formula is expected to get handle 1; one left behind by the form would still hold it. Since
  // the engine is called without a form, this also counts on earlier tests in the same run having
  // freed theirs.
  FormulaHandle handle = CREATEFORMULE();
  EXPECT_EQ(handle, 1);
  DESTROYFORMUL(&handle);
}

TEST_F(MainWindowTest, ShortcutsRunTheirCommands) {
  QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
  EXPECT_FALSE(form.CurveMode());
  QTest::keyClick(form.StringGrid, Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(form.CurveMode());
}

TEST_F(MainWindowTest, AboutBoxIsCreatedForEachShowingAndDestroyedAfter) {
  QString shown;
  AnswerNextDialog([&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    // The name is read before close(), as the dialog does not outlive its showing. The search
    // afterwards finds no child of that name, unlike the input and configuration dialogs, which
    // are kept.
    shown = dialog->objectName();
    dialog->close();
  });
  form.Apropos->trigger();
  EXPECT_EQ(shown, "AboutBox");
  EXPECT_EQ(form.findChild<QDialog*>("AboutBox"), nullptr);
}

TEST_F(MainWindowTest, HelpOpensBesideTheWindow) {
  // Nothing has to answer this window: trigger() returns while the help is still open, so it is
  // not modal.
  form.Aide->trigger();
  QWidget* help = form.findChild<QWidget*>("HelpWindow");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->findChild<QTextBrowser*>()->source().fragment(), "Main_Index");
  help->close();
}

// OK takes the bounds and the picture size; Cancel takes nothing back.
TEST_F(MainWindowTest, ConfigurationGivesThePictureItsSizeOnOk) {
  // Cancel has to come first: its expected values are the starting ones, which OK then changes for
  // good.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    AnswerNextDialog([&] {
      form.ConfigDial->InputLargeur->setText("300");
      form.ConfigDial->InputHauteur->setText("200");
      form.ConfigDial->InputXmin->setText("-4");
      form.ConfigDial->done(ok ? QDialog::Accepted : QDialog::Rejected);
    });
    form.ConfigurerClick();
    const QSize expected = ok ? QSize(300, 200) : QSize(500, 400);
    // For Cancel the size is right from the start and this returns at once. The extra 20 ms and
    // the second check are there to catch a resize that comes late.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.PaintBox->size() == expected; }, 200));
    QTest::qWait(20);
    EXPECT_EQ(form.PaintBox->size(), expected);
    EXPECT_EQ(form.Graph->Width, expected.width());
    EXPECT_EQ(form.Graph->Height, expected.height());
    EXPECT_EQ(form.Graph->Xmin.ToDouble(), ok ? -4 : -8);
  }
}

// The dialog's check boxes show the options it opens with, and a tick
// changes them at once: Cancel does not undo it.
TEST_F(MainWindowTest, CheckBoxesShowTheOptionsAndCancelKeepsATick) {
  // Both options are set against their defaults, colours on and bold off, so boxes that merely
  // showed the defaults would be noticed.
  form.SetColorOption(false);
  form.SetBoldOption(true);
  // Start with the opposite of what is expected, so the test fails if the lambda never runs.
  bool shown_colours = true, shown_bold = false;
  AnswerNextDialog([&] {
    shown_colours = form.ConfigDial->Couleurs->isChecked();
    shown_bold = form.ConfigDial->TraitGras->isChecked();
    form.ConfigDial->Couleurs->setChecked(true);
    form.ConfigDial->TraitGras->setChecked(false);
    form.ConfigDial->reject();
  });
  form.ConfigurerClick();
  EXPECT_FALSE(shown_colours);
  EXPECT_TRUE(shown_bold);
  EXPECT_TRUE(form.ColorOption());
  EXPECT_FALSE(form.BoldOption());
}

TEST_F(MainWindowTest, CopyTakesThePictureInCurveModeAndTheCellsInTableMode) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  form.Copier->trigger();
  EXPECT_EQ(clipboard->image().size(), QSize(500, 400));
  form.ChangeModeClick();
  form.Copier->trigger();
  EXPECT_EQ(clipboard->text(), "0\t\r\n");
}

// Under a dark theme the menu bar and the table's titles and values are
// drawn in the theme's colours, light on dark: never white on white.
TEST(MainWindowThemeTest, MenuBarAndTableAreReadableUnderADarkTheme) {
  // Made before the form, so that its widgets are created under the dark palette, and destroyed
  // after it.
  DarkTheme dark;
  TFormKwo form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QMenuBar* bar = form.menuBar();
  for (QAction* menu : bar->actions())
    EXPECT_GT(ReadablePixels(bar, bar->actionGeometry(menu).adjusted(2, 2, -2, -2)), 8) << menu->text().toStdString();

  form.SetFormula("X", 1);
  form.ChangeModeClick();
  QTableWidget* grid = form.StringGrid;
  // Row 1 is used because the current cell is (0, 0), whose highlight has colours of its own. The
  // two pixels taken off each side leave out the grid lines.
  const QRect value = grid->visualRect(grid->model()->index(1, 1)).adjusted(2, 2, -2, -2);
  // Values are right-aligned, so the top left pixel of the cell shows the background and not the
  // text.
  EXPECT_LT(qGray(grid->viewport()->grab(value).toImage().pixel(0, 0)), 128);  // the theme's dark base
  EXPECT_GT(ReadablePixels(grid->viewport(), value), 4);
  QHeaderView* titles = grid->horizontalHeader();
  const QRect title(titles->sectionViewportPosition(1) + 2, 2, titles->sectionSize(1) - 4, titles->height() - 4);
  EXPECT_GT(ReadablePixels(titles->viewport(), title), 4);
}

// Ctrl+C copies exactly as Ctrl+Inser does: the picture in curve mode, the
// selected cells (not the item view's current cell alone) in table mode.
TEST_F(MainWindowTest, CtrlCCopiesAsCtrlInsertDoesInBothModes) {
  form.SetFormula("X", 1);
  Activate();
  QClipboard* clipboard = QGuiApplication::clipboard();
  const Qt::Key keys[] = {Qt::Key_Insert, Qt::Key_C};
  for (Qt::Key key : keys) {
    // Cleared for each key, so that the second cannot pass on what the first one copied.
    clipboard->clear();
    QTest::keyClick(&form, key, Qt::ControlModifier);
    EXPECT_EQ(clipboard->image().size(), QSize(500, 400)) << key;
  }
  form.ChangeModeClick();
  form.StringGrid->clearSelection();
  // Two rows by two columns, with y = x: the text has to be 0, 0 and then 1, 1. Copying the
  // current cell alone would give a single 0.
  form.StringGrid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
  for (Qt::Key key : keys) {
    clipboard->clear();
    QTest::keyClick(form.StringGrid, key, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "0\t0\t\r\n1\t1\t\r\n") << key;
  }
}

// Ctrl+O opens, Ctrl+S saves under a name, Ctrl+Q quits; no menu shows
// them, nor any key beside the described ones.
TEST_F(MainWindowTest, CtrlOSAndQOpenSaveAndQuitUnseenInTheMenus) {
  // An item may carry no more than the one shortcut it shows, so the additional keys have to be
  // attached somewhere other than these items.
  for (QMenu* menu : {form.Fichier, form.Menu, form.N2})
    for (QAction* item : menu->actions())
      EXPECT_EQ(item->shortcuts().size(), item->shortcut().isEmpty() ? 0 : 1) << item->text().toStdString();
  const struct {
    Qt::Key key;
    const char* title;
  } dialogs[] = {{Qt::Key_O, "Ouvrir un fichier"}, {Qt::Key_S, "Sauver dans un fichier"}};
  // No document has been opened, so Ctrl+S has no file to write to and asks for a name. With an
  // opened one, as in the Latin-1 test below, saving goes straight to its file.
  for (const auto& d : dialogs) {
    Activate();
    QString shown;
    AnswerNextDialog([&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      shown = dialog->windowTitle();
      dialog->reject();
    });
    QTest::keyClick(&form, d.key, Qt::ControlModifier);
    EXPECT_EQ(shown, d.title);
  }
  Activate();
  // Comes last, since it closes the window that the other keys need.
  QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(form.isVisible());
}

// The dialogs are made when first shown and kept, with their state, from
// then on.
TEST_F(MainWindowTest, DialogsAreMadeWhenFirstNeededAndKept) {
  EXPECT_EQ(form.InputForm, nullptr);
  EXPECT_EQ(form.ConfigDial, nullptr);
  EXPECT_TRUE(form.findChildren<QDialog*>().isEmpty());
  int page = -1;
  // The first showing leaves the notebook on page 2 and the second reads it back; a dialog made
  // anew would lose it.
  for (int showing = 0; showing < 2; ++showing) {
    AnswerNextDialog([&] {
      page = form.ConfigDial->Notebook->currentIndex();
      form.ConfigDial->Notebook->setCurrentIndex(2);
      form.ConfigDial->reject();
    });
    form.ConfigurerClick();
    AnswerNextDialog([&] { form.InputForm->reject(); });
    form.TracerClick();
  }
  EXPECT_EQ(page, 2);  // the page left at the first showing
  // Exactly one child of each type after two showings: the second one reused the first dialog and
  // did not add another.
  EXPECT_EQ(form.findChildren<TConfigDial*>(), QList<TConfigDial*>{form.ConfigDial});
  EXPECT_EQ(form.findChildren<TInputForm*>(), QList<TInputForm*>{form.InputForm});
}

class DropTest : public MainWindowTest {
 protected:
  // Writes a one-formula document and returns its path. The file is closed when the method ends,
  // so its content is on disk before the caller drops it. The folder's removal at the end of the
  // test takes it away.
  QString Document(const char* name, const char* formula) {
    QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("[kwo]\ny1=") + formula + "\n");
    return path;
  }

  // Sends the same two events as a real drag: the window first accepts the data as it enters, then
  // takes the drop. The events only point to `data`, so it has to outlive both of them. Acceptance
  // is checked here for each caller, including the one whose files are then not opened.
  void Drop(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    EXPECT_TRUE(drop.isAccepted());
  }

  QTemporaryDir folder;
};

TEST_F(DropTest, OneDroppedFileIsOpenedAndShown) {
  Drop({QUrl::fromLocalFile(Document("one.kwo", "1"))});
  EXPECT_EQ(form.FormulaTexts[1], "1");
  EXPECT_EQ(Picture().pixelColor(100, 175), kDarkBlue);
}

// A dropped document whose name is not valid UTF-8 (Latin-1 "résumé") is
// opened and saved under its very bytes; the file of Qt's lossy reading of
// that name is left alone.
TEST_F(DropTest, Latin1NamedFileIsOpenedAndSavedUnderItsBytes) {
  // The byte E9 is "é" in Latin-1 but is not valid UTF-8 on its own, so a QString made the usual
  // way cannot hold this name.
  const QByteArray real = QFile::encodeName(folder.path()) + "/r\xe9sum\xe9.kwo";
  // The name that a lossy reading gives, with U+FFFD for each bad byte. The file really exists and
  // holds another formula, so opening or saving the wrong one cannot go unnoticed.
  const QString lossy = Document("r\xef\xbf\xbdsum\xef\xbf\xbd.kwo", "2");
  // Made with fopen because it takes the bytes as they are.
  FILE* made = fopen(real.constData(), "w");
  ASSERT_NE(made, nullptr);
  fputs("[kwo]\ny1=1\n", made);
  fclose(made);
  // The URL carries the raw byte as %E9, and the slashes of the folder's path are kept from being
  // encoded.
  Drop({QUrl::fromEncoded("file://" + QFile::encodeName(folder.path()).toPercentEncoding("/") + "/r%E9sum%E9.kwo")});
  EXPECT_EQ(form.FormulaTexts[1], "1");
  EXPECT_EQ(FileNameBytes(form.DocumentFile()), real);
  form.SetFormula("X", 1);
  form.SauverClick();
  std::string saved;
  // The result 0 means that the file was read; 1000 is a limit well above the size of this small
  // document.
  EXPECT_EQ(ReadRegularFile(FileNameFromBytes(real), 1000, saved), 0);
  EXPECT_NE(saved.find("y1=X"), std::string::npos) << saved;
  QFile other(lossy);
  ASSERT_TRUE(other.open(QIODevice::ReadOnly));
  EXPECT_EQ(other.readAll(), "[kwo]\ny1=2\n");
  unlink(real.constData());  // which QTemporaryDir cannot name
}

TEST_F(DropTest, SeveralDroppedFilesChangeNothing) {
  form.SetFormula("X", 1);
  // Drop() expects the events to be accepted for two files as well; what must not happen is that
  // either of them replaces the formula.
  Drop({QUrl::fromLocalFile(Document("one.kwo", "1")), QUrl::fromLocalFile(Document("two.kwo", "2"))});
  EXPECT_EQ(form.FormulaTexts[1], "X");
}

}  // namespace
