// The configuration dialog: its fields, their checks and what they set.
#include "window/config.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../graph/recording_canvas.h"
#include "document/engine.h"
#include "graph.h"

namespace {

using arith::Real48;

// The tests go through the dialog's full round: LoadConfigDialog copies a graph and the settings
// into the fields, the test types, pastes or clicks, and ApplyConfigDialog checks the fields and
// writes back what it accepts. The fixture keeps graph, settings and dialog together and loads
// them once in its constructor, so a field that a test leaves alone already holds a valid text. A
// test that changes the graph or the settings by hand has to load again before it looks at the
// fields. The remaining tests cover layout, focus and the limit on text length.
Real48 R(double v) { return Real48::FromExact(v); }

// EvalPoint is never called here: the dialog only reads and writes fields.
class TestGraph : public graph::TGraph {
 public:
  TestGraph() : TGraph(400, 300) {}
  void EvalPoint(int16_t, Real48, Real48&, Real48&, bool& ok) override { ok = false; }
};

class ConfigDialTest : public testing::Test {
 protected:
  // The starting state is bounds of -8 to 8 on both axes, axes without a grid, and a picture as
  // large as the graph. Tests that expect a rejected field to change nothing compare with these
  // values.
  ConfigDialTest() {
    Graph.SetBounds(R(-8), R(8), R(-8), R(8));
    Graph.Options = graph::goAxes;
    Settings.PictureWidth = 400;
    Settings.PictureHeight = 300;
    Dial.LoadConfigDialog(Graph, Settings);
  }

  // The default screen is much larger than the 400 by 300 picture, so the rule that widens a
  // nearly full-screen picture stays out of tests that are not about it.
  void Apply(QSize screen = QSize(1024, 768)) { Dial.ApplyConfigDialog(Graph, Settings, screen); }

  // The label in front of a field.
  QString LabelOf(const QLineEdit* field) const {
    // The buddy link is what ties a caption to its field, so this also proves the link exists. A
    // field without one gives an empty string, which matches none of the expected captions.
    for (const QLabel* label : Dial.findChildren<QLabel*>())
      if (label->buddy() == field) return label->text();
    return QString();
  }

  TestGraph Graph;
  TConfigSettings Settings;
  TConfigDial Dial;
};

TEST_F(ConfigDialTest, WindowAndNotebook) {
  EXPECT_EQ(Dial.objectName(), "ConfigDial");
  EXPECT_EQ(Dial.windowTitle(), "Configuration");
  EXPECT_EQ(Dial.size(), QSize(426, 239));
  EXPECT_EQ(Dial.minimumSize(), Dial.maximumSize());
  EXPECT_EQ(Dial.font().family(), "Arial");
  EXPECT_EQ(Dial.font().pixelSize(), 13);

  ASSERT_EQ(Dial.Notebook, Dial.findChild<QTabWidget*>("Notebook"));
  const QStringList tabs = {"&Axes", "&Graphiques", "&Table", "Tai&lle"};
  ASSERT_EQ(Dial.Notebook->count(), tabs.size());
  for (int i = 0; i < tabs.size(); ++i) EXPECT_EQ(Dial.Notebook->tabText(i), tabs[i]);
  Dial.show();
  // One row of tabs, all of them visible.
  const QTabBar* bar = Dial.Notebook->tabBar();
  // If the tabs were wrapped, the first and the last would lie in different rows and their tops
  // would differ.
  EXPECT_EQ(bar->tabRect(0).top(), bar->tabRect(3).top());
  EXPECT_LE(bar->tabRect(3).right(), Dial.Notebook->width());
  EXPECT_GE(Dial.OKBtn->x(), Dial.Notebook->geometry().right());
  EXPECT_EQ(Dial.OKBtn->text(), "OK");
  EXPECT_EQ(Dial.CancelBtn->text(), "Annuler");
  Dial.hide();
}

TEST_F(ConfigDialTest, GroupBoxesAndCaptions) {
  const std::pair<const char*, const char*> boxes[] = {
      {"GroupBox1", "Limites"},     {"GroupBox2", "Graduations"},
      {"GroupBox3", "Quadrillage"}, {"GroupBox6", "Tracé"},
      {"GroupBox5", "Tableau de valeurs"}, {"GroupBox4", "Taille de l'image en pixels"}};
  for (const auto& [name, title] : boxes) {
    const auto* box = Dial.findChild<QGroupBox*>(name);
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->title(), QString::fromUtf8(title)) << name;
  }
  const std::pair<QLineEdit*, const char*> fields[] = {
      {Dial.InputXmin, "Xmin : "},  {Dial.InputXmax, "Xmax : "},
      {Dial.InputYmin, "Ymin : "},  {Dial.InputYmax, "Ymax : "},
      {Dial.InputXgrad, "Xgrad : "}, {Dial.InputYgrad, "Ygrad : "},
      {Dial.InputXdep, "Départ : "}, {Dial.InputPas, "Pas de calcul : "},
      {Dial.InputNbLignes, "Lignes : "}, {Dial.InputLargeur, "Largeur : "},
      {Dial.InputHauteur, "Hauteur : "}};
  for (const auto& [field, label] : fields) {
    EXPECT_EQ(LabelOf(field), QString::fromUtf8(label)) << label;
    // The limit holds for what the user enters; the program may still put a longer text in a field
    // through SetFieldText.
    EXPECT_EQ(field->maxLength(), 8) << label;
  }
  EXPECT_EQ(Dial.BoutonPoints->text(), " Réseau de points");
  EXPECT_EQ(Dial.BoutonQuadri->text(), " Quadrillage");
  EXPECT_EQ(Dial.BoutonRien->text(), " Rien");
  EXPECT_EQ(Dial.TraitGras->text(), " Tracer en trait gras");
  EXPECT_EQ(Dial.Couleurs->text(), " Utiliser les couleurs");
  EXPECT_EQ(Dial.Legende->text(), " Légende");
  EXPECT_EQ(Dial.Legende->objectName(), "Legende");
  EXPECT_FALSE(Dial.Legende->isChecked());
  EXPECT_FALSE(Dial.TraitGras->isChecked());
  EXPECT_TRUE(Dial.Couleurs->isChecked());
  // These lookups go by object name, so renaming a widget fails here even if its pointer member
  // still works.
  for (const char* name : {"InputXmin", "BoutonQuadri", "TraitGras", "Couleurs", "OKBtn"})
    EXPECT_NE(Dial.findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(ConfigDialTest, TypingStopsAtEightCharacters) {
  Dial.InputXmin->clear();
  QTest::keyClicks(Dial.InputXmin, "123456789012");
  EXPECT_EQ(Dial.InputXmin->text(), "12345678");
}

TEST_F(ConfigDialTest, LongTextFromTheProgramStaysWholeButTypingCannotLengthenIt) {
  const QString scientific = " 1.0000000000E+11";
  // QLineEdit's own setText cuts a text to maxLength, which would turn this 17-character number
  // into a different one. SetFieldText has to leave it whole.
  SetFieldText(Dial.InputXmin, scientific);
  EXPECT_EQ(Dial.InputXmin->text(), scientific);

  Dial.InputXmin->end(false);
  QTest::keyClick(Dial.InputXmin, Qt::Key_5);
  EXPECT_EQ(Dial.InputXmin->text(), scientific);
  QTest::keyClick(Dial.InputXmin, Qt::Key_Backspace);
  // Deleting works on an overlong text, but 16 characters are still above the limit of 8, so the 7
  // typed next is refused.
  EXPECT_EQ(Dial.InputXmin->text(), scientific.left(16));
  QTest::keyClick(Dial.InputXmin, Qt::Key_7);
  EXPECT_EQ(Dial.InputXmin->text(), scientific.left(16));

  // Typing replaces the selection first, which frees all 8 places; only the ninth digit is
  // dropped.
  Dial.InputXmin->selectAll();
  QTest::keyClicks(Dial.InputXmin, "123456789");
  EXPECT_EQ(Dial.InputXmin->text(), "12345678");
  // Undoing the typing brings the program's text back whole.
  while (Dial.InputXmin->isUndoAvailable() && Dial.InputXmin->text() != scientific) Dial.InputXmin->undo();
  // The loop above also ends when no undo step is left, so a lost text fails this check instead of
  // looping forever.
  EXPECT_EQ(Dial.InputXmin->text(), scientific);
}

TEST_F(ConfigDialTest, LoadFillsFieldsFromTheState) {
  // The value 1E11 is there for its scientific form, which is longer than the field's limit and
  // must arrive uncut.
  Graph.SetBounds(R(-8), R(8), R(-2.5), R(1E11));
  Graph.Xgrad = R(2);
  Graph.Ygrad = R(0.5);
  Settings.TableStep = R(0.25);
  Settings.TableStart = R(-1);
  Settings.ValueRows = 35;
  Settings.PictureWidth = 640;
  Settings.PictureHeight = 480;
  Dial.LoadConfigDialog(Graph, Settings);

  const std::pair<QLineEdit*, const char*> expected[] = {
      {Dial.InputXmin, "-8"},       {Dial.InputXmax, "8"},
      {Dial.InputYmin, "-2.5"},     {Dial.InputYmax, " 1.0000000000E+11"},
      {Dial.InputXgrad, "2"},       {Dial.InputYgrad, "0.5"},
      {Dial.InputPas, "0.25"},      {Dial.InputXdep, "-1"},
      {Dial.InputNbLignes, "35"},   {Dial.InputLargeur, "640"},
      {Dial.InputHauteur, "480"}};
  for (const auto& [field, text] : expected)
    EXPECT_EQ(field->text(), text) << field->objectName().toStdString();
}

TEST_F(ConfigDialTest, LoadTicksTheGridStyleOfOptions) {
  struct Case {
    int16_t options;
    bool points, quadri, rien;
  };
  // Adding 2 to the axes bit ticks the points and adding 4 ticks the grid lines. With both, as in
  // 7, no single button describes the state and all three stay unticked.
  for (const Case& c : {Case{1, false, false, true}, Case{3, true, false, false},
                        Case{5, false, true, false}, Case{7, false, false, false}}) {
    Graph.Options = c.options;
    Dial.LoadConfigDialog(Graph, Settings);
    EXPECT_EQ(Dial.BoutonPoints->isChecked(), c.points) << c.options;
    EXPECT_EQ(Dial.BoutonQuadri->isChecked(), c.quadri) << c.options;
    EXPECT_EQ(Dial.BoutonRien->isChecked(), c.rien) << c.options;
  }
}

TEST_F(ConfigDialTest, LoadKeepsCheckBoxesAndPage) {
  Dial.Couleurs->setChecked(false);
  Dial.TraitGras->setChecked(true);
  Dial.Notebook->setCurrentIndex(2);
  Dial.show();
  Dial.reject();
  // Loading rewrites the fields and the grid style but not these two boxes or the page, so they
  // keep what the user last set, even after a cancelled showing.
  Dial.LoadConfigDialog(Graph, Settings);
  Dial.show();
  EXPECT_EQ(Dial.Notebook->currentIndex(), 2);
  EXPECT_FALSE(Dial.Couleurs->isChecked());
  EXPECT_TRUE(Dial.TraitGras->isChecked());
  Dial.reject();
  // The page is remembered by the dialog object alone: a new one opens on the first page.
  EXPECT_EQ(TConfigDial().Notebook->currentIndex(), 0);
}

TEST_F(ConfigDialTest, RadioClickTicksOnlyItself) {
  Dial.BoutonQuadri->click();
  EXPECT_TRUE(Dial.BoutonQuadri->isChecked());
  EXPECT_FALSE(Dial.BoutonRien->isChecked());
  EXPECT_FALSE(Dial.BoutonPoints->isChecked());
  Dial.BoutonQuadri->click();  // a second click does not untick it
  EXPECT_TRUE(Dial.BoutonQuadri->isChecked());
  Dial.BoutonPoints->click();
  EXPECT_TRUE(Dial.BoutonPoints->isChecked());
  EXPECT_FALSE(Dial.BoutonQuadri->isChecked());
  Dial.BoutonRien->click();
  EXPECT_TRUE(Dial.BoutonRien->isChecked());
  EXPECT_FALSE(Dial.BoutonPoints->isChecked());
}

TEST_F(ConfigDialTest, InvalidBoundLeavesAllBoundsButAppliesTheRest) {
  Dial.InputXmin->setText("-2");
  Dial.InputXmax->setText("3");
  // One bad bound rejects all four, so the valid -2, 3 and 4 are dropped as well. The other fields
  // are judged apart from the bounds and still apply.
  Dial.InputYmin->setText("abc");
  Dial.InputYmax->setText("4");
  Dial.InputXgrad->setText("0.5");
  Dial.InputYgrad->setText("2");
  Dial.BoutonPoints->click();
  Dial.InputNbLignes->setText("30");
  Dial.InputPas->setText("0.25");
  Dial.InputXdep->setText("1");
  Dial.InputLargeur->setText("300");
  Dial.InputHauteur->setText("200");
  Apply();

  EXPECT_EQ(Graph.Xmin, R(-8));
  EXPECT_EQ(Graph.Xmax, R(8));
  EXPECT_EQ(Graph.Ymin, R(-8));
  EXPECT_EQ(Graph.Ymax, R(8));
  EXPECT_EQ(Graph.Xgrad, R(0.5));
  EXPECT_EQ(Graph.Ygrad, R(2));
  EXPECT_EQ(Graph.Options, graph::goAxes | graph::goDotGrid);
  EXPECT_EQ(Settings.ValueRows, 30);
  EXPECT_EQ(Settings.TableStep, R(0.25));
  EXPECT_EQ(Settings.TableStart, R(1));
  EXPECT_TRUE(Settings.PictureSizeChanged);
  EXPECT_EQ(QSize(Settings.PictureWidth, Settings.PictureHeight), QSize(300, 200));
}

TEST_F(ConfigDialTest, ReversedBoundsAreOrdered) {
  // Each axis is sorted by itself: 5 and -5 become -5 to 5, and 1 and -1E1 become -10 to 1. The
  // last one also shows that exponent notation is accepted.
  Dial.InputXmin->setText("5");
  Dial.InputXmax->setText("-5");
  Dial.InputYmin->setText("1");
  Dial.InputYmax->setText("-1E1");
  Apply();
  EXPECT_EQ(Graph.Xmin, R(-5));
  EXPECT_EQ(Graph.Xmax, R(5));
  EXPECT_EQ(Graph.Ymin, R(-10));
  EXPECT_EQ(Graph.Ymax, R(1));
}

TEST_F(ConfigDialTest, GraduationOfZeroOrLessBecomesAutomaticAndIsShownNext) {
  for (const char* typed : {"0", "-1"}) {
    Dial.InputXgrad->setText(typed);
    Apply();
    EXPECT_LE(Graph.Xgrad.ToDouble(), 0) << typed;
    graph::RecordingCanvas canvas;
    // The drawing has to come between applying and loading. Applying leaves a step of zero or less
    // in the graph, drawing replaces it with the automatic step, and only then can loading show
    // that step in the field.
    Graph.Draw(canvas);
    Dial.LoadConfigDialog(Graph, Settings);
    EXPECT_EQ(Dial.InputXgrad->text(), QString::fromStdString(FormatReal(Graph.AutoXgrad(), 8)))
        << typed;
    EXPECT_GT(Graph.Xgrad.ToDouble(), 0) << typed;
  }
}

// A step typed in the dialog is taken as typed and becomes the user's
// choice; one left as shown follows new bounds, and stays with the same ones.
TEST_F(ConfigDialTest, TypedStepsAreChosenAndUntouchedOnesFollowNewBounds) {
  const struct {
    const char* name;
    const char* xgrad;  // nullptr: left as shown (1)
    const char* xmax;   // nullptr: left as shown (8)
    // A step of -1 is a marker for "expect the automatic step", not a value to store. A chosen
    // value of 0 means that the user has made no choice.
    double step, chosen;
  } cases[] = {
      {"typed, same bounds", "0.01", nullptr, 0.01, 0.01},
      {"typed, new bounds", "0.01", "792", 0.01, 0.01},
      {"untouched, same bounds", nullptr, nullptr, 1, 0},
      // -8..792 over 400 pixels: the automatic step is 100.
      {"untouched, new bounds", nullptr, "792", -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one graph, so bounds, step and choice are all set back before each load;
    // otherwise a step chosen in one case would carry over to the next.
    Graph.SetBounds(R(-8), R(8), R(-8), R(8));
    Graph.Xgrad = R(1);
    Graph.ChosenXgrad = R(0);
    Dial.LoadConfigDialog(Graph, Settings);
    if (c.xgrad) Dial.InputXgrad->setText(c.xgrad);
    if (c.xmax) Dial.InputXmax->setText(c.xmax);
    Apply();
    // The typed 0.01 has no exact binary form, so the expected value is narrowed here instead of
    // going through R, which is for exact values.
    EXPECT_EQ(Graph.Xgrad, c.step < 0 ? Graph.AutoXgrad() : arith::NarrowOrZero(c.step));
    EXPECT_EQ(Graph.ChosenXgrad, arith::NarrowOrZero(c.chosen));
  }
}

TEST_F(ConfigDialTest, RowsAreClampedAndNonIntegersLeaveThem) {
  struct Case {
    const char* typed;
    int rows;  // starting from 42
  };
  // Whole numbers are held between 20 and 100, so 5 gives 20 and 500 gives 100. The text 40000 is
  // above 32767, the largest signed 16-bit integer, and is refused like "abc" instead of being
  // brought down to 100.
  for (const Case& c : {Case{"5", 20}, Case{"-3", 20}, Case{"20", 20}, Case{"57", 57},
                        Case{"100", 100}, Case{"500", 100}, Case{"2.5", 42},
                        Case{"abc", 42}, Case{"", 42}, Case{"40000", 42}}) {
    // Starting again from 42, which no accepted case yields, tells a refused text from a clamped
    // one.
    Settings.ValueRows = 42;
    Dial.InputNbLignes->setText(c.typed);
    Apply();
    EXPECT_EQ(Settings.ValueRows, c.rows) << c.typed;
  }
}

TEST_F(ConfigDialTest, StepTakesTheAbsoluteValueAndIgnoresZero) {
  struct Case {
    const char* typed;
    double step;  // starting from 3
  };
  // A step of zero would never advance the table, so "0" and "-0" leave the old step of 3, as does
  // text that is not a number. A negative step only loses its sign.
  for (const Case& c : {Case{"-0.5", 0.5}, Case{"0.5", 0.5}, Case{"0", 3}, Case{"-0", 3},
                        Case{"pas", 3}}) {
    Settings.TableStep = R(3);
    Dial.InputPas->setText(c.typed);
    Apply();
    EXPECT_EQ(Settings.TableStep, R(c.step)) << c.typed;
  }
}

TEST_F(ConfigDialTest, StartIsTakenWhenValid) {
  Settings.TableStart = R(3);
  Dial.InputXdep->setText("x");
  Apply();
  EXPECT_EQ(Settings.TableStart, R(3));
  // Unlike the step, the start keeps its sign.
  Dial.InputXdep->setText("-0.75");
  Apply();
  EXPECT_EQ(Settings.TableStart, R(-0.75));
}

TEST_F(ConfigDialTest, PictureSizeCloseToTheScreenTakesTheWholeScreen) {
  struct Case {
    const char *width, *height;
    QSize size;
  };
  // On this 800 by 600 screen a width above 780 becomes 800 and a height above 560 becomes 600,
  // while 780 and 560 themselves are kept. Each dimension is judged alone: 790 by 300 becomes 800
  // by 300, and 2000 is brought down to 800.
  for (const Case& c : {Case{"790", "300", QSize(800, 300)}, Case{"780", "560", QSize(780, 560)},
                        Case{"781", "561", QSize(800, 600)}, Case{"2000", "100", QSize(800, 100)}}) {
    Dial.InputLargeur->setText(c.width);
    Dial.InputHauteur->setText(c.height);
    Apply(QSize(800, 600));
    EXPECT_TRUE(Settings.PictureSizeChanged) << c.width;
    EXPECT_EQ(QSize(Settings.PictureWidth, Settings.PictureHeight), c.size) << c.width;
  }
}

TEST_F(ConfigDialTest, PictureSizeNeedsBothFields) {
  // The width of 300 is valid each time, yet it is not applied without a whole number for the
  // height: the old size stays as a pair and no change is reported.
  for (const char* height : {"", "haut", "1.5"}) {
    Dial.InputLargeur->setText("300");
    Dial.InputHauteur->setText(height);
    Apply(QSize(800, 600));
    EXPECT_FALSE(Settings.PictureSizeChanged) << height;
    EXPECT_EQ(QSize(Settings.PictureWidth, Settings.PictureHeight), QSize(400, 300)) << height;
  }
}

TEST_F(ConfigDialTest, NoTickedRadioLeavesTheGridStyle) {
  // The value 7 ticks no button, and applying with none ticked must not be taken as "no grid",
  // which would clear bits the dialog could not show.
  Graph.Options = 7;
  Dial.LoadConfigDialog(Graph, Settings);
  Apply();
  EXPECT_EQ(Graph.Options, 7);
}

// Pasted text is held to the 8 characters as typed text is: what does not
// fit is dropped, and a text the program set longer than that cannot grow.
TEST_F(ConfigDialTest, PastedTextStopsAtEightCharacters) {
  struct Case {
    const char* before;  // set by the program
    bool select_all;
    const char* pasted;
    const char* after;
  };
  // What counts is the room left after the selection is removed. "-8" leaves six places, so 123456
  // goes in; the selected 17-character text leaves all eight; unselected, it leaves none, and
  // neither does a full field.
  for (const Case& c : {Case{"", false, "123456789012", "12345678"},
                        Case{"-8", false, "123456789012", "-8123456"},
                        Case{" 1.0000000000E+11", true, "123456789012", "12345678"},
                        Case{" 1.0000000000E+11", false, "5", " 1.0000000000E+11"},
                        Case{"12345678", false, "9", "12345678"}}) {
    SCOPED_TRACE(testing::Message() << c.before << " + " << c.pasted);
    SetFieldText(Dial.InputXmin, QString::fromLatin1(c.before));
    // The cursor goes to the end without selecting, so the paste adds to the text unless the case
    // selects it all first.
    Dial.InputXmin->end(false);
    if (c.select_all) Dial.InputXmin->selectAll();
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
    Dial.InputXmin->paste();
    EXPECT_EQ(Dial.InputXmin->text(), QString::fromLatin1(c.after));
  }
}

// Every showing puts the focus on the first field of the page shown, its
// text selected as when tabbing into it.
TEST_F(ConfigDialTest, ShowingFocusesTheFirstFieldOfThePage) {
  // The first page comes round again at the end, so the focus and the selection are also checked
  // on a page that has been shown before.
  const std::pair<int, QWidget*> pages[] = {
      {0, Dial.InputXmin}, {1, Dial.BoutonRien}, {2, Dial.InputXdep}, {3, Dial.InputLargeur}, {0, Dial.InputXmin}};
  for (const auto& [page, first] : pages) {
    SCOPED_TRACE(page);
    Dial.Notebook->setCurrentIndex(page);
    Dial.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dial));
    EXPECT_EQ(Dial.focusWidget(), first);
    // The second page starts with a radio button, which has no text to select, so the cast gives
    // null there and the check is skipped.
    if (auto* field = qobject_cast<QLineEdit*>(first)) EXPECT_EQ(field->selectedText(), field->text());
    // Leave the focus elsewhere for the next showing.
    Dial.CancelBtn->setFocus();
    Dial.hide();
  }
}

// The grid styles are one group: a single Tab stop (the ticked button), the
// arrow keys move the tick; LoadConfigDialog can still untick all three.
TEST_F(ConfigDialTest, GridStylesAreOneGroupOfTheArrowKeys) {
  Dial.Notebook->setCurrentIndex(1);
  Dial.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dial));
  QRadioButton* const buttons[] = {Dial.BoutonPoints, Dial.BoutonQuadri, Dial.BoutonRien};
  ASSERT_EQ(Dial.focusWidget(), Dial.BoutonRien);
  // Only the ticked button accepts Tab, so the Tab key visits the group once, at the current
  // choice.
  for (QRadioButton* button : buttons)
    EXPECT_EQ(bool(button->focusPolicy() & Qt::TabFocus), button == Dial.BoutonRien) << button->objectName().toStdString();
  // The buttons are tried from the bottom up: Up moves from "Rien" to "Quadrillage" and then to
  // "Réseau de points", taking both the tick and the focus along.
  QTest::keyClick(Dial.BoutonRien, Qt::Key_Up);
  EXPECT_TRUE(Dial.BoutonQuadri->isChecked());
  EXPECT_FALSE(Dial.BoutonRien->isChecked());
  EXPECT_EQ(Dial.focusWidget(), Dial.BoutonQuadri);
  QTest::keyClick(Dial.BoutonQuadri, Qt::Key_Up);
  EXPECT_TRUE(Dial.BoutonPoints->isChecked());
  // One Tab leaves the group for the next control instead of stopping at the other two buttons.
  QTest::keyClick(Dial.BoutonPoints, Qt::Key_Tab);
  EXPECT_EQ(Dial.focusWidget(), Dial.TraitGras);
  Apply();
  EXPECT_EQ(Graph.Options, graph::goAxes | graph::goDotGrid);
  Dial.hide();

  // An exclusive group in Qt does not let its ticked button simply be unticked, so loading a state
  // that matches no button is tested here, after the keys have left one ticked.
  Graph.Options = 7;
  Dial.LoadConfigDialog(Graph, Settings);
  for (QRadioButton* button : buttons) EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
  // Once all three are unticked, the group must still take a new choice.
  Dial.BoutonQuadri->click();
  EXPECT_TRUE(Dial.BoutonQuadri->isChecked());
}

}  // namespace
