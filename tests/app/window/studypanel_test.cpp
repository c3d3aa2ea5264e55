// The window's study: the trace and its keys, the commands through their
// dialog, the markers and the pane, and the study cleared.
#include "window/studypanel.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <cmath>

#include "document/numtext.h"
#include "formfixture.h"
#include "picture/monopicture.h"
#include "window/studydialog.h"

namespace {

using arith::Real48;

// The expected values below follow from these curves: X^2-2 has its zeros at plus and minus
// 1.41421356 and its minimum at 0, and SIN(X) has a maximum at 1.57079632.
class StudyPanelTest : public FormTest {
 protected:
  StudyPanelTest() {
    SetClientSize(500, 400);
    form.SetFormula("X^2-2", 1);
    form.SetFormula("SIN(X)", 2);
    form.RefreshView();
  }
  TStudyPanel& Study() { return *form.Study; }
  // The key goes straight to the form, whichever widget has the focus, and has been handled when
  // this returns.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&form, &press);
  }
  // Runs a command, accepting its dialog after `fill`.
  void Run(void (TStudyPanel::*command)(), const std::function<void(TStudyDialog&)>& fill = {}) {
    // Set up before the command is called, since the command's modal dialog holds up this function
    // until it is accepted. `fill` is copied, and without one the dialog's own choices are
    // accepted.
    AnswerNextDialog([fill] {
      auto* dialog = qobject_cast<TStudyDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (fill) fill(*dialog);
      dialog->accept();
    });
    (Study().*command)();
  }
  // Skipping empty parts makes an empty pane give an empty list; otherwise it would give one empty
  // line.
  QStringList Lines() const { return form.Study->ResultText->toPlainText().split('\n', Qt::SkipEmptyParts); }
  Real48 Number(const char* text) {
    Real48 v;
    StrToReal(text, v);
    return v;
  }
};

TEST_F(StudyPanelTest, TraceMovesByColumnsAndCurvesAndEscapeGivesTheArrowsBack) {
  Study().SuivreClick();
  ASSERT_TRUE(Study().Tracing());
  EXPECT_EQ(Study().TracedCurve(), 1);
  Real48 start = Study().TracedX();
  Key(Qt::Key_Right);
  int16_t px, py, px0;
  // Only the columns are compared, so any y will do and zero is passed.
  form.Graph->WorldToPixel(start, Real48(), px0, py);
  form.Graph->WorldToPixel(Study().TracedX(), Real48(), px, py);
  EXPECT_EQ(px, px0 + 1);
  EXPECT_TRUE(form.LabelSouris->isVisible());
  EXPECT_TRUE(form.LabelSouris->text().startsWith("Y1 : x = ")) << form.LabelSouris->text().toStdString();
  EXPECT_TRUE(form.LabelSouris->text().contains(", y = "));
  Key(Qt::Key_Up);
  EXPECT_EQ(Study().TracedCurve(), 2);
  Key(Qt::Key_Down);
  EXPECT_EQ(Study().TracedCurve(), 1);
  Key(Qt::Key_End);
  EXPECT_EQ(Study().TracedX(), form.Graph->Xmax);
  // Beyond the view's edge, the view follows.
  Key(Qt::Key_Right);
  EXPECT_GT(Study().TracedX(), Number("8"));
  // The trace sits exactly on the new right edge: the view has moved just far enough to show it.
  EXPECT_EQ(form.Graph->Xmax, Study().TracedX());
  Key(Qt::Key_Home);
  EXPECT_EQ(Study().TracedX(), form.Graph->Xmin);
  // The next zero of X^2-2 from the left edge is -RAC(2).
  Key(Qt::Key_Z);
  EXPECT_NEAR(Study().TracedX().ToDouble(), -1.41421356237, 1e-11);
  // The search starts from the zero just found and must go past it to the next one.
  Key(Qt::Key_Z);
  EXPECT_NEAR(Study().TracedX().ToDouble(), 1.41421356237, 1e-11);
  // The tolerance is wider than for the zeros because the curve is flat here: 1e-5 away from the
  // minimum, y changes by only 1e-10.
  Key(Qt::Key_E, Qt::ShiftModifier);  // the minimum at 0, before
  EXPECT_NEAR(Study().TracedX().ToDouble(), 0, 1e-5);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Study().Tracing());
  EXPECT_FALSE(form.LabelSouris->isVisible());
  // Read after Escape, because the trace has already moved the view.
  Real48 xmin = form.Graph->Xmin;
  Key(Qt::Key_Left);  // pans again
  EXPECT_NE(form.Graph->Xmin, xmin);
}

TEST_F(StudyPanelTest, ZerosAreListedAndMarkedAtTheirPlaceAndCleared) {
  QImage before = Picture();
  Run(&TStudyPanel::ZerosClick);
  QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("Y1 : zéro (la courbe traverse l'axe) en x = -1.414213562373")))
      << lines[0].toStdString();
  EXPECT_TRUE(form.Study->Resultats->isVisible());
  QImage marked = Picture();
  EXPECT_NE(marked, before);
  // The markers stay on the curve's points when the view moves.
  Key(Qt::Key_Left);
  QImage panned = Picture();
  EXPECT_NE(panned, marked);
  Study().EffacerClick();
  EXPECT_TRUE(Lines().isEmpty());
  EXPECT_FALSE(form.Study->Resultats->isVisible());
  // Undoes the pan to the left, so that the view is again the one `before` was taken in.
  Key(Qt::Key_Right);
  // The graph takes back the pane's room.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.PaintBox->size() == before.size(); }));
  // Compared after the wait above, as images of different sizes would differ even with the markers
  // gone.
  EXPECT_EQ(Picture(), before);
}

TEST_F(StudyPanelTest, CommandsTakeTheirDialogsChoices) {
  Run(&TStudyPanel::ExtremumsClick, [](TStudyDialog& d) {
    // The list counts from 0, so 1 is Y2. Between 0 and 3 the sine has one extremum, the next
    // being near 4.71, hence the single line.
    d.Courbe->setCurrentIndex(1);  // SIN(X)
    d.De->setText("0");
    d.A->setText("3");
  });
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_TRUE(Lines()[0].startsWith("Y2 : maximum en x = 1.57079632")) << Lines()[0].toStdString();
  // Results are added after the earlier ones, so the newest is last. At 1.7, X^2-2 is 0.89 and the
  // sine 0.99; at 1.8 they are 1.24 and 0.97, so the curves cross in between.
  Run(&TStudyPanel::IntersectionsClick, [](TStudyDialog& d) {
    d.De->setText("0");
    d.A->setText("2");
  });
  EXPECT_TRUE(Lines().last().startsWith("Y1 Y2 : intersection en x = 1.7")) << Lines().last().toStdString();
  Run(&TStudyPanel::DeriveeClick, [](TStudyDialog& d) { d.De->setText("3"); });
  // "... : value (± error) ..." with the digits trusted: 6 within the error.
  QRegularExpressionMatch slope =
      QRegularExpression(QString::fromUtf8("nombre dérivé en x = 3 : ([0-9.]+) \\(± ([0-9.E-]+)\\)"))
          .match(Lines().last());
  ASSERT_TRUE(slope.hasMatch()) << Lines().last().toStdString();
  // The slope of X^2-2 is 2X, so 6 at 3. The margin is twice the error printed in the line itself,
  // which ties the check to the accuracy announced.
  EXPECT_LE(std::abs(slope.captured(1).toDouble() - 6), 2 * slope.captured(2).toDouble());
  Run(&TStudyPanel::IntegraleClick, [](TStudyDialog& d) {
    d.Courbe->setCurrentIndex(1);
    d.De->setText("0");
    d.A->setText("3.14159265359");
  });
  QRegularExpressionMatch area = QRegularExpression(QString::fromUtf8(" = ([0-9.]+) \\(± ")).match(Lines().last());
  ASSERT_TRUE(area.hasMatch()) << Lines().last().toStdString();
  // The sine's area from 0 to pi is 2. Rounding the upper bound hardly matters, since the curve is
  // almost 0 there.
  EXPECT_NEAR(area.captured(1).toDouble(), 2, 1e-10);
  // The area is in the black-and-white copy too, hatched.
  QImage mono = MonoPicture(form);
  Study().EffacerClick();
  EXPECT_NE(MonoPicture(form), mono);
}

// The two halves of 1/X around 0 are opposite, so a plain sum of samples could cancel to a
// believable 0; the command has to notice the pole.
TEST_F(StudyPanelTest, AnIntegralOverAPoleIsRefusedInWords) {
  form.SetFormula("1/X", 1);
  AnswerNextDialog([] {
    auto* dialog = qobject_cast<TStudyDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->De->setText("-1");
    dialog->A->setText("1");
    // Set up before accept(), because the warning is modal too and would otherwise wait for a
    // user. Run prepares just one answer, so the test does without it.
    AnswerNextDialog([] { QApplication::activeModalWidget()->close(); });  // the warning
    dialog->accept();
  });
  Study().IntegraleClick();
  ASSERT_FALSE(Lines().isEmpty());
  EXPECT_TRUE(Lines().last().contains(QString::fromUtf8("pas d'intégrale"))) << Lines().last().toStdString();
}

}  // namespace
