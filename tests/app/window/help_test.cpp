// The help window: its document, links and look.
#include "window/helpwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QTextBrowser>
#include <QTest>
#include <QTextDocument>
#include <QWidget>
#include <optional>

#include "darktheme.h"
#include "window/ukwow.h"

namespace {

// The tests hold no handle from ShowHelp, so they find the help window here, among the
// application's top-level widgets, by its object name. A window with a parent is still top-level
// and is found, and so is a hidden one. The list is empty before the first ShowHelp, so front() is
// valid only after one. Both fixtures, and the loops that need a new window, delete whatever this
// returns.
QList<QWidget*> HelpWindows() {
  QList<QWidget*> found;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "HelpWindow") found.append(widget);
  return found;
}

// Anchor names and in-document link targets of a rich-text document.
struct Anchors {
  // Both sets hold bare names without the '#', so a link can be looked up in Names as it is;
  // repeated links count once.
  QSet<QString> Names, Links;
};

Anchors AnchorsOf(const QTextDocument& document) {
  Anchors anchors;
  // Qt keeps anchors in the character formats, so each fragment of each block is read: one
  // fragment may carry several names but has a single href.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      for (const QString& name : format.anchorNames()) anchors.Names.insert(name);
      // Only links within the document are kept: "#Table" is stored as "Table", while an href that
      // starts otherwise is passed over.
      if (format.anchorHref().startsWith('#')) anchors.Links.insert(format.anchorHref().mid(1));
    }
  }
  return anchors;
}

class HelpTest : public testing::Test {
 protected:
  // Runs while Owner still exists. Each help window, a child of Owner, takes itself off its parent
  // when deleted, so Owner's destructor does not meet it again, and the next test starts with none
  // open.
  void TearDown() override { qDeleteAll(HelpWindows()); }
  QWidget Owner;
};

TEST_F(HelpTest, DocumentIsFoundBesideTheProgram) {
  const QString path = HelpFilePath();
  EXPECT_TRUE(path.endsWith("/help/kwo-aide.html")) << path.toStdString();
  EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST_F(HelpTest, OpensAtTheMainIndexAndIsReused) {
  ShowHelp(&Owner, "Main_Index");
  ASSERT_EQ(HelpWindows().size(), 1);
  QWidget* window = HelpWindows().front();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->parentWidget(), &Owner);
  const auto* browser = window->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->source().fragment(), "Main_Index");
  // The source's fragment only tells which anchor was asked for; this proves that the loaded
  // document really has it.
  EXPECT_TRUE(AnchorsOf(*browser->document()).Names.contains("Main_Index"));

  // The second call must move the same window to the new anchor, which is why the browser pointer
  // taken above is still good to read.
  ShowHelp(&Owner, "Table");
  EXPECT_EQ(HelpWindows(), QList<QWidget*>{window});
  EXPECT_EQ(browser->source().fragment(), "Table");
}

// A new help window opens right of its owner when the screen has room
// there, else over it; never at the screen's corner while the owner is
// elsewhere.
TEST_F(HelpTest, OpensBesideTheOwnerOrOverIt) {
  const QRect area = Owner.screen()->availableGeometry();
  Owner.resize(100, 100);
  const struct {
    QPoint at;
    bool beside;
  } cases[] = {{area.topLeft() + QPoint(10, 20), true},
               {area.topLeft() + QPoint(area.width() - 300, area.height() / 3), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beside);
    Owner.move(c.at);
    Owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Owner));
    ShowHelp(&Owner, "Main_Index");
    ASSERT_EQ(HelpWindows().size(), 1);
    const QRect help = HelpWindows().front()->frameGeometry(), owner = Owner.frameGeometry();
    EXPECT_TRUE(area.contains(help));
    if (c.beside) {
      // QRect::right() is the last column inside the rectangle: a frame at x = 10 and 100 wide has
      // right() 109, so the help starts at 110.
      EXPECT_EQ(help.topLeft(), QPoint(owner.right() + 1, owner.top()));
    } else {
      EXPECT_TRUE(help.contains(owner.center()));
    }
    // ShowHelp reuses an open window, so the next case gets a newly placed one only if this one is
    // gone.
    qDeleteAll(HelpWindows());
  }
}

// Escape and Ctrl+W close the help window, which then goes away.
TEST_F(HelpTest, EscapeOrCtrlWCloses) {
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence("Ctrl+W")}) {
    SCOPED_TRACE(key.toString().toStdString());
    ShowHelp(&Owner, "Main_Index");
    // The QPointer turns null when the window is destroyed, so the wait below tells a deleted
    // window from one that is merely hidden.
    QPointer<QWidget> window = HelpWindows().front();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
    QTest::keySequence(window->findChild<QTextBrowser*>(), key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
  }
}

// The colours that the help's headings and table titles are drawn in.
struct HelpColours {
  QList<QColor> Headings, TitleTexts, TitleBackgrounds;
};

// Every piece of text in its colour: a piece without one of its own has the
// palette's text colour; a cell without a background, the palette's base.
HelpColours ColoursOf(const QTextDocument& document, const QPalette& palette) {
  HelpColours colours;
  auto colour = [](const QBrush& brush, const QColor& otherwise) {
    return brush.style() == Qt::NoBrush ? otherwise : brush.color();
  };
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // A cursor at the block's start gives the table around it, or null outside tables. Row 0 is
    // taken as the title row.
    QTextTable* table = QTextCursor(block).currentTable();
    const bool title = table && table->cellAt(block.position()).row() == 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      // Blank fragments show no ink, so their colour does not matter.
      if (it.fragment().text().trimmed().isEmpty()) continue;
      const QColor text = colour(it.fragment().charFormat().foreground(), palette.color(QPalette::Text));
      if (block.blockFormat().headingLevel() > 0) colours.Headings.append(text);
      if (title) {
        // Text and background are appended together, so one index in both lists names the same
        // piece of text. A heading inside a title row is also counted among the headings.
        colours.TitleTexts.append(text);
        colours.TitleBackgrounds.append(
            colour(table->cellAt(block.position()).format().background(), palette.color(QPalette::Base)));
      }
    }
  }
  return colours;
}

// Under a dark theme, headings and table titles keep 4.5:1 on what lies
// behind them (the document's own colours were for a white page).
TEST_F(HelpTest, HeadingsAndTableTitlesReadUnderLightAndDarkThemes) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    // Lives until the end of the pass, so the dark theme is in place while the window is made,
    // measured and deleted.
    std::optional<DarkTheme> theme;
    if (dark) theme.emplace();
    ShowHelp(&Owner, "Main_Index");
    const auto* browser = HelpWindows().front()->findChild<QTextBrowser*>();
    const QColor base = browser->palette().color(QPalette::Base);
    const HelpColours colours = ColoursOf(*browser->document(), browser->palette());
    // Without a minimum count, a document whose headings were not recognised would pass the loop
    // below unchecked.
    ASSERT_GE(colours.Headings.size(), 5);
    for (const QColor& heading : colours.Headings) EXPECT_GE(ContrastRatio(heading, base), 4.5) << heading.name().toStdString();
    ASSERT_FALSE(colours.TitleTexts.isEmpty());
    for (int i = 0; i < colours.TitleTexts.size(); ++i) {
      EXPECT_GE(ContrastRatio(colours.TitleTexts[i], colours.TitleBackgrounds[i]), 4.5);
    }
    qDeleteAll(HelpWindows());
  }
}

TEST(HelpColoursTest, ContrastRatiosOfTheGuidelines) {
  // The ratio is (L1 + 0.05) / (L2 + 0.05), lighter luminance first: white on black gives 1.05 /
  // 0.05 = 21, and a colour on itself 1. The grey 0x76 lies just above the 4.5 limit; the blue
  // below reaches only about 2.4 on the dark grey.
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21, 1E-9);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1, 1E-9);
  EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
  EXPECT_LT(ContrastRatio(QColor(0x1f, 0x5f, 0xa8), QColor(35, 35, 35)), 4.5) << "the old headings, dark";
}

class HelpDocumentTest : public testing::Test {
 protected:
  // Document belongs to the browser and dies with the help window, so it is valid only until the
  // destructor deletes that window; Text is a copy.
  HelpDocumentTest() {
    ShowHelp(&Owner, "Main_Index");
    Document = HelpWindows().front()->findChild<QTextBrowser*>()->document();
    Text = Document->toPlainText();
  }
  ~HelpDocumentTest() override { qDeleteAll(HelpWindows()); }
  QWidget Owner;
  QTextDocument* Document;
  QString Text;
};

TEST_F(HelpDocumentTest, EveryLinkInsideTheDocumentHasItsAnchor) {
  const Anchors anchors = AnchorsOf(*Document);
  EXPECT_FALSE(anchors.Links.isEmpty());
  for (const QString& link : anchors.Links)
    EXPECT_TRUE(anchors.Names.contains(link)) << link.toStdString();
}

TEST_F(HelpDocumentTest, DescribesEveryFunctionAndMessage) {
  // Matched as exact, case-sensitive substrings: the two "Dépassement de capacité" entries differ
  // by the space before the full stop, and the help must contain both.
  const char* const expected[] = {
      "FRAC(X)", "ENT(X)", "ABS(X)", "HASARD(X)", "ARRONDI(X)", "RAC(X)", "CAR(X)", "SIN(X)",
      "COS(X)", "TAN(X)", "ARCSIN(X)", "ARCCOS(X)", "ARCTAN(X)", "ARGSH(X)", "ARGCH(X)",
      "ARGTH(X)", "EXP(X)", "LN(X)", "LOG(X)", "SH(X)", "CH(X)", "TH(X)", "PI",
      "Erreur de syntaxe.", "Symbole inconnu.", "Identificateur déjà utilisé.",
      "Expression attendue.", "Mémoire insuffisante.", "Erreur de parenthèses.",
      "Mot inconnu.", "Nombre mal écrit.", "Pas de calcul à faire.",
      "Opération non valide.", "Division par zéro.", "Dépassement de capacité .",
      "Dépassement de capacité.", "Y2 : Erreur de parenthèses.", "erreur",
      "Ctrl+D", "Ctrl+F", "Ctrl+Inser", "Ctrl+T", "F1", "Ctrl+F1", ".kwo",
      "Ctrl+C", "Ctrl+O", "Ctrl+S", "Ctrl+Q", "Échap", "Ctrl+W"};
  for (const char* text : expected)
    EXPECT_TRUE(Text.contains(QString::fromUtf8(text))) << text;
}

// The view's commands, keys and gestures, the legend and the export's size
// and scale: each item of "Affichage" by its caption, and the rest by the
// words the help gives them.
TEST_F(HelpDocumentTest, DescribesTheViewsCommandsKeysAndGestures) {
  TFormKwo form;
  for (QAction* item : form.Affichage->actions()) {
    // The mnemonic's '&' and the dots of a command that opens a dialog are not part of the name
    // the help uses. A separator has an empty caption, which any text contains.
    const QString caption = item->text().remove('&').remove("...");
    EXPECT_TRUE(Text.contains(caption)) << caption.toStdString();
    if (!item->shortcut().isEmpty()) {
      EXPECT_TRUE(Text.contains(item->shortcut().toString())) << item->shortcut().toString().toStdString();
    }
  }
  const char* expected[] = {"Ctrl+=", "bouton droit", "Ctrl + bouton gauche", "bouton du milieu",
                            "Maj + bouton gauche", "molette", "Légende", "legende", "Taille de la fenêtre",
                            "Autre taille", "Échelle", "Document sans nom", "Graphique des courbes",
                            "suivent le zoom"};
  for (const char* text : expected) EXPECT_TRUE(Text.contains(QString::fromUtf8(text))) << text;
}

}  // namespace
