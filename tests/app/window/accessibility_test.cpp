// Accessibility: every control of the window and of its dialogs has a name
// that a screen reader says; the graph names itself and describes what it
// draws; the view's coordinates can be read with the keyboard alone.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>

#include "formfixture.h"
#include "window/studypanel.h"

namespace {

// The controls of `widget` and its children that the keyboard or a screen
// reader stops at (the graph too), without a name, in one line.
std::string Unnamed(QWidget* widget) {
  QStringList unnamed;
  QList<QWidget*> controls = widget->findChildren<QWidget*>();
  controls.prepend(widget);
  for (QWidget* control : controls) {
    const bool is_control = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                            qobject_cast<QAbstractItemView*>(control) || qobject_cast<QTabBar*>(control) ||
                            qobject_cast<QComboBox*>(control) || control->objectName() == "PaintBox";
    const bool stops = control->focusPolicy() != Qt::NoFocus || control->objectName() == "PaintBox";
    if (!is_control || !stops) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty()) {
      unnamed << control->metaObject()->className() + QStringLiteral(" ") + control->objectName();
    }
  }
  return unnamed.join(", ").toStdString();
}

class AccessibilityTest : public FormTest {
 protected:
  // What Unnamed finds in the modal dialog that `command` opens.
  std::string UnnamedInDialog(void (TFormKwo::*command)()) {
    std::string unnamed = "no dialog";
    LookAtDialogOf(command, [&](QDialog* dialog) {
      if (dialog) unnamed = Unnamed(dialog);
    });
    return unnamed;
  }
};

TEST_F(AccessibilityTest, EveryControlHasAName) {
  form.ChangeModeClick();  // the table made
  form.ChangeModeClick();
  EXPECT_EQ(Unnamed(&form), "");
  const struct {
    const char* name;
    void (TFormKwo::*command)();
  } dialogs[] = {{"Définir", &TFormKwo::TracerClick},
                 {"Configurer", &TFormKwo::ConfigurerClick},
                 {"A propos", &TFormKwo::AproposClick}};
  for (const auto& d : dialogs) EXPECT_EQ(UnnamedInDialog(d.command), "") << d.name;
}

TEST_F(AccessibilityTest, TheGraphNamesItselfAndDescribesWhatItDraws) {
  SetClientSize(500, 400);
  form.SetFormula("SIN(X)", 1);
  form.SetFormula("X/2", 3);
  form.RefreshView();
  QAccessibleInterface* graph = QAccessible::queryAccessibleInterface(form.PaintBox);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->text(QAccessible::Name), "Graphique des courbes");
  EXPECT_EQ(graph->text(QAccessible::Description),
            QString::fromUtf8("Courbes : Y1 = SIN(X) ; Y3 = X/2. Vue : x de -8 à 8, y de -8 à 8 ; "
                              "graduations 1 en x, 1 en y."));
  form.ZoomAvantClick();
  EXPECT_TRUE(graph->text(QAccessible::Description).contains(QString::fromUtf8("x de -6.4 à 6.4")))
      << graph->text(QAccessible::Description).toStdString();
}

// "&Coordonnées de la vue..." in "&Affichage" (Alt+A, C) tells the view.
TEST_F(AccessibilityTest, TheViewsCoordinatesInABoxFromTheKeyboard) {
  EXPECT_EQ(form.Coordonnees->text(), QString::fromUtf8("&Coordonnées de la vue..."));
  QStringList mnemonics;
  for (QAction* item : form.Affichage->actions()) {
    const int amp = item->text().indexOf('&');
    if (amp >= 0) mnemonics << item->text().mid(amp + 1, 1).toLower();
  }
  EXPECT_EQ(mnemonics.removeDuplicates(), 0) << mnemonics.join(",").toStdString();
  form.Graph->SetBounds(arith::Real48::FromExact(-1), arith::Real48::FromExact(3), arith::Real48::FromExact(0),
                        arith::Real48::FromExact(2));
  QString shown;
  AnswerNextDialog([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->windowTitle() + " | " + box->text();
    box->accept();
  });
  form.CoordonneesClick();
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Coordonnées de la vue | Aucune courbe. Vue : x de -1 à 3, y de 0 à 2 ; graduations ")))
      << shown.toStdString();
  EXPECT_FALSE(shown.contains("automatique")) << "the steps are chosen before they are told";
}

// The trace's label is only painted: its text is in the graph's description
// and in "Coordonnées de la vue" while a curve is followed.
TEST_F(AccessibilityTest, TheTracedPointIsReadWithoutSeeingTheLabel) {
  SetClientSize(500, 400);
  form.SetFormula("X/2", 1);
  form.RefreshView();
  QAccessibleInterface* graph = QAccessible::queryAccessibleInterface(form.PaintBox);
  ASSERT_NE(graph, nullptr);
  const QString view = graph->text(QAccessible::Description);
  form.Study->SuivreClick();
  QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  QApplication::sendEvent(&form, &home);
  const QString traced = view + " Y1 : x = -8, y = -4.";
  EXPECT_EQ(graph->text(QAccessible::Description), traced);
  QString shown;
  AnswerNextDialog([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    box->accept();
  });
  form.CoordonneesClick();
  EXPECT_EQ(shown, traced);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&form, &escape);
  QApplication::processEvents();  // the graph is painted again
  EXPECT_EQ(graph->text(QAccessible::Description), view);
}

}  // namespace
