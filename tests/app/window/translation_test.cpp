// The program's French: Qt's catalogue, the program's own over it, and the
// French locale.
#include "window/translation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

namespace {

class FrenchTest : public testing::Test {
 protected:
  FrenchTest() : locale_(QLocale()) { InstallFrench(*QCoreApplication::instance()); }
  ~FrenchTest() override {
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
    QLocale::setDefault(locale_);
  }

  static QString Tr(const char* context, const char* text, const char* comment = nullptr) {
    return QCoreApplication::translate(context, text, comment);
  }

 private:
  QLocale locale_;
};

TEST_F(FrenchTest, ProgramCatalogueIsBuiltIn) {
  EXPECT_TRUE(QFileInfo(":/translations/kwo_fr.qm").isFile());
  QTranslator own;
  EXPECT_TRUE(own.load("kwo_fr", ":/translations"));
}

// What Qt's catalogue has stays its own; what it leaves in English (the file
// dialog's type of a folder, the edit fields' menu of control characters,
// the print dialog's advanced page) is the program's.
TEST_F(FrenchTest, QtTextsAndTheirGapsAreFrench) {
  const struct {
    const char *context, *text, *comment, *french;
  } cases[] = {
      {"QPlatformTheme", "Cancel", nullptr, "Annuler"},
      {"QFileDialog", "Look in:", nullptr, "Voir dans :"},
      {"QAbstractFileIconProvider", "Folder", "All other platforms", "Dossier"},
      {"QAbstractFileIconProvider", "Drive", nullptr, "Lecteur"},
      {"QUnicodeControlCharacterMenu", "LRM Left-to-right mark", nullptr, "LRM Marque gauche-à-droite"},
      {"QPrintPropertiesWidget", "Advanced", nullptr, "Avancé"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tr(c.context, c.text, c.comment), QString::fromUtf8(c.french)) << c.text;
}

TEST_F(FrenchTest, DatesAndFileTypesFollowTheFrenchLocale) {
  EXPECT_EQ(QLocale().language(), QLocale::French);
  EXPECT_EQ(QLocale().monthName(12, QLocale::ShortFormat), QString::fromUtf8("déc."));
}

}  // namespace
