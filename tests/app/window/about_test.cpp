// The About box: its texts, layout and icon.
#include "window/about.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "darktheme.h"

namespace {

// The fixture builds a new About box for each test, and the tests read its public widgets
// directly: texts, fonts, icon and OK button. The box is shown only where focus, closing or
// painted pixels matter. The dark theme test does not use the fixture, since the fixture's box
// would exist before the test body could set the theme.
class AboutBoxTest : public testing::Test {
 protected:
  TAboutBox Box;
};

TEST_F(AboutBoxTest, WindowAndTexts) {
  EXPECT_EQ(Box.windowTitle(), "A propos");
  EXPECT_EQ(Box.size(), QSize(298, 224));
  // Equal minimum and maximum sizes keep the user from resizing the window.
  EXPECT_EQ(Box.minimumSize(), Box.maximumSize());
  EXPECT_EQ(Box.ProductName->text(), "K W O ");
  EXPECT_EQ(Box.Version->text(), "Version 1.2b");
  EXPECT_EQ(Box.Comments->text(), "Etude de courbes y=f(x).");
  EXPECT_TRUE(Box.Comments->wordWrap());
  EXPECT_FALSE(Box.Label1->text().isEmpty());
  EXPECT_FALSE(Box.Copyright->text().isEmpty());
  EXPECT_EQ(Box.OKButton->text(), "OK");
  EXPECT_EQ(Box.Panel1->frameShape(), QFrame::Box);
  EXPECT_EQ(Box.Panel1->frameShadow(), QFrame::Sunken);
}

TEST_F(AboutBoxTest, LabelFonts) {
  struct Case {
    QLabel* label;
    bool bold;
  };
  for (const Case& c : {Case{Box.ProductName, true}, Case{Box.Version, true},
                        Case{Box.Label1, false}, Case{Box.Copyright, true},
                        Case{Box.Comments, false}}) {
    const QString name = c.label->objectName();
    EXPECT_EQ(c.label->font().family(), "MS Sans Serif") << name.toStdString();
    EXPECT_EQ(c.label->font().pixelSize(), 11) << name.toStdString();
    EXPECT_EQ(c.label->font().bold(), c.bold) << name.toStdString();
    EXPECT_EQ(c.label->palette().color(QPalette::WindowText), QColor(Qt::black));  // the light theme's
    EXPECT_TRUE(Box.Panel1->isAncestorOf(c.label));
  }
}

TEST_F(AboutBoxTest, IconFromTheResources) {
  const QList<QSize> sizes = KwoIcon().availableSizes();
  // Other sizes may be present too; the test fails only when one of these three is missing.
  for (int size : {32, 48, 64}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  EXPECT_EQ(Box.ProgramIcon->size(), QSize(32, 32));
  EXPECT_TRUE(Box.ProgramIcon->hasScaledContents());
  EXPECT_FALSE(Box.ProgramIcon->pixmap().isNull());
}

TEST_F(AboutBoxTest, OkHasTheFocusAndCloses) {
  Box.show();
  EXPECT_EQ(Box.focusWidget(), Box.OKButton);
  Box.OKButton->click();
  EXPECT_FALSE(Box.isVisible());
  EXPECT_EQ(Box.result(), QDialog::Accepted);
}

// Under a dark theme the labels take the theme's light text on its dark
// panel, as black on the light one.
TEST(AboutBoxThemeTest, LabelsAreReadableUnderADarkTheme) {
  // Declared before the box, so the box is both built and destroyed while this object exists.
  DarkTheme dark;
  TAboutBox box;
  box.show();
  // The pixels are read only once the window is on the screen; if it never gets there, the test
  // stops here.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  for (QLabel* label : {box.ProductName, box.Version, box.Label1, box.Copyright, box.Comments})
    EXPECT_GT(ReadablePixels(label, label->rect()), 10) << label->objectName().toStdString();
}

}  // namespace
