// Annuler and Rétablir: the steps of the history on their own (merged runs,
// the saved state), then every kind of change made in the window as a user
// makes it, undone and redone through the menu's keys.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QWheelEvent>
#include <QWindow>

#include "document/curvedocument.h"
#include "formfixture.h"
#include "window/config.h"
#include "window/input.h"
#include "window/undo.h"

namespace {

using arith::Real48;

Real48 R(double value) { return Real48::FromExact(value); }

TDocumentState WithXmax(double xmax) {
  TDocumentState state = StartState();
  state.Xmax = R(xmax);
  return state;
}

// A history whose clock the test moves, over a plain state.
class HistoryTest : public testing::Test {
 protected:
  HistoryTest() : history([this](const TDocumentState& s) { shown = s; }) {
    history.Clock = [this] { return now; };
  }

  // The step from the state shown to `state`, made and recorded.
  void Change(const TDocumentState& state, TStepRun run = TStepRun::None) {
    shown = state;
    history.Record(state, run);
  }

  TDocumentState shown = StartState();
  qint64 now = 0;
  TDocumentHistory history;
};

TEST_F(HistoryTest, UndoAndRedoGiveTheStatesBack) {
  Change(WithXmax(9));
  Change(WithXmax(10));
  Change(WithXmax(10));  // no change, no step
  ASSERT_EQ(history.Stack.count(), 2);
  history.Stack.undo();
  EXPECT_TRUE(shown == WithXmax(9));
  history.Stack.undo();
  EXPECT_TRUE(shown == StartState());
  EXPECT_FALSE(history.Stack.canUndo());
  history.Stack.redo();
  history.Stack.redo();
  EXPECT_TRUE(shown == WithXmax(10));
  EXPECT_FALSE(history.Stack.canRedo());
}

// Steps of one run close together are one; a pause, another run or a step
// of its own ends the run.
TEST_F(HistoryTest, ARunOfStepsIsOneStep) {
  const struct {
    const char* name;
    TStepRun first, second;
    qint64 pause;
    int steps;
  } cases[] = {
      {"wheel notches", TStepRun::Wheel, TStepRun::Wheel, TDocumentHistory::kRunPause, 1},
      {"after a pause", TStepRun::Wheel, TStepRun::Wheel, TDocumentHistory::kRunPause + 1, 2},
      {"wheel, then arrow key", TStepRun::Wheel, TStepRun::ArrowKeys, 0, 2},
      {"steps of their own", TStepRun::None, TStepRun::None, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown = StartState();
    history.Reset(shown);
    Change(WithXmax(9), c.first);
    now += c.pause;
    Change(WithXmax(10), c.second);
    EXPECT_EQ(history.Stack.count(), c.steps);
    history.Stack.undo();
    EXPECT_TRUE(shown == (c.steps == 1 ? StartState() : WithXmax(9)));
  }
}

TEST_F(HistoryTest, ARunBackWhereItStartedLeavesNoStep) {
  Change(WithXmax(9), TStepRun::Wheel);
  Change(StartState(), TStepRun::Wheel);
  EXPECT_EQ(history.Stack.count(), 0);
  EXPECT_FALSE(history.IsModified());
}

// The saved state is the clean one: a step away from it, undone or not,
// marks the document; a run does not merge into the saved state.
TEST_F(HistoryTest, TheSavedStateIsUnmodified) {
  EXPECT_FALSE(history.IsModified());
  Change(WithXmax(9), TStepRun::Wheel);
  EXPECT_TRUE(history.IsModified());
  history.MarkSaved();
  EXPECT_FALSE(history.IsModified());
  Change(WithXmax(10), TStepRun::Wheel);
  EXPECT_EQ(history.Stack.count(), 2);
  history.Stack.undo();
  EXPECT_FALSE(history.IsModified());
  history.Stack.undo();
  EXPECT_TRUE(history.IsModified());
  history.Reset(shown);
  EXPECT_FALSE(history.IsModified());
  EXPECT_FALSE(history.Stack.canUndo());
}

// The state carries every part of the document and compares them all.
TEST(DocumentStateTest, EveryPartCounts) {
  const std::function<void(TDocumentState&)> changes[] = {
      [](TDocumentState& s) { s.FormulaTexts[4] = "X"; }, [](TDocumentState& s) { s.Xmin = R(-7); },
      [](TDocumentState& s) { s.Ymin = R(-7); },          [](TDocumentState& s) { s.Ymax = R(7); },
      [](TDocumentState& s) { s.Xgrad = R(1); },          [](TDocumentState& s) { s.Ygrad = R(1); },
      [](TDocumentState& s) { s.Options = 5; },           [](TDocumentState& s) { s.Colors = false; },
      [](TDocumentState& s) { s.Bold = true; },          [](TDocumentState& s) { s.Legend = true; },
      [](TDocumentState& s) { s.ChosenXgrad = R(2); },    [](TDocumentState& s) { s.ChosenYgrad = R(2); },
  };
  TCurveDocument doc(100, 100);
  for (const auto& change : changes) {
    TDocumentState state = StartState();
    change(state);
    EXPECT_TRUE(state != StartState());
    doc.SetState(state);
    EXPECT_TRUE(doc.State() == state);
  }
  doc.SetState(StartState());
  EXPECT_TRUE(doc.State() == StartState());
}

void Mouse(TFormKwo& form, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), form.PaintBox->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(form.PaintBox, &event);
}

// A drag over the paint box with `button` held.
void Drag(TFormKwo& form, QPoint from, QPoint to, Qt::MouseButton button) {
  Mouse(form, QEvent::MouseButtonPress, from, button, button);
  Mouse(form, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
  Mouse(form, QEvent::MouseMove, to, Qt::NoButton, button);
  Mouse(form, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

class WindowUndoTest : public FormTest {
 protected:
  WindowUndoTest() {
    SetClientSize(500, 400);
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
    start = form.State();
  }

  void Turn(int angle_delta) {
    const QPointF at(250, 200);
    QWheelEvent event(at, form.PaintBox->mapToGlobal(at), QPoint(), QPoint(0, angle_delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.PaintBox, &event);
  }

  void Undo() { QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier); }

  // A check box of the configuration dialog ticked or unticked, then
  // Cancel: the tick stays.
  static void Tick(TFormKwo& form, QCheckBox* TConfigDial::*box) {
    AnswerNextDialog([&form, box] {
      QCheckBox* check = form.ConfigDial->*box;
      check->setChecked(!check->isChecked());
      form.ConfigDial->reject();
    });
    form.ConfigurerClick();
  }

  TDocumentState start;
};

// Each change of the document as the user makes it; Ctrl+Z gives the state
// before back, Ctrl+Shift+Z and Ctrl+Y the state after.
TEST_F(WindowUndoTest, EveryChangeIsUndoneAndRedone) {
  const struct {
    const char* name;
    std::function<void(TFormKwo&)> change;
  } cases[] = {
      {"formulas",
       [](TFormKwo& form) {
         FormTest::AnswerNextDialog([&form] {
           form.InputForm->InputFonc[2]->setText("SIN(X)");
           form.InputForm->accept();
         });
         form.TracerClick();
       }},
      {"bounds, graduations and grid in the dialog",
       [](TFormKwo& form) {
         FormTest::AnswerNextDialog([&form] {
           form.ConfigDial->InputXmax->setText("20");
           form.ConfigDial->InputXgrad->setText("5");
           form.ConfigDial->BoutonQuadri->setChecked(true);
           form.ConfigDial->accept();
         });
         form.ConfigurerClick();
       }},
      {"colour tick", [](TFormKwo& form) { Tick(form, &TConfigDial::Couleurs); }},
      {"bold tick", [](TFormKwo& form) { Tick(form, &TConfigDial::TraitGras); }},
      {"legend tick", [](TFormKwo& form) { Tick(form, &TConfigDial::Legende); }},
      {"arrow key", [](TFormKwo& form) { QTest::keyClick(&form, Qt::Key_Left); }},
      {"keyboard zoom", [](TFormKwo& form) { QTest::keyClick(&form, Qt::Key_Minus, Qt::ControlModifier); }},
      {"back to the document's view", [](TFormKwo& form) { QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier); }},
      {"zoom box", [](TFormKwo& form) { Drag(form, {100, 100}, {300, 250}, Qt::RightButton); }},
      {"pan", [](TFormKwo& form) { Drag(form, {100, 100}, {180, 150}, Qt::MiddleButton); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.History.Reset(form.State());
    const TDocumentState before = form.State();
    c.change(form);
    const TDocumentState after = form.State();
    ASSERT_TRUE(after != before);
    EXPECT_TRUE(form.isWindowModified());
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
    Undo();
    EXPECT_TRUE(form.State() == before);
    EXPECT_FALSE(form.isWindowModified());
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(form.State() == after);
    Undo();
    QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(form.State() == after);
  }
}

// Notches turned one after the other are one step; the picture follows.
TEST_F(WindowUndoTest, ARunOfWheelNotchesIsOneStep) {
  const QImage before = Picture();
  for (int i = 0; i < 3; ++i) Turn(120);
  Turn(-120);
  ASSERT_NE(form.Graph->Xmax, start.Xmax);
  EXPECT_EQ(form.History.Stack.count(), 1);
  EXPECT_EQ(form.windowHandle()->title(), "KWO*");
  Undo();
  EXPECT_TRUE(form.State() == start);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Picture() == before; }));
  EXPECT_EQ(form.windowHandle()->title(), "KWO");
}

TEST_F(WindowUndoTest, MenuItemsFollowTheHistory) {
  EXPECT_FALSE(form.Annuler->isEnabled());
  EXPECT_FALSE(form.Retablir->isEnabled());
  QTest::keyClick(&form, Qt::Key_Up);
  EXPECT_TRUE(form.Annuler->isEnabled());
  form.Annuler->trigger();
  EXPECT_FALSE(form.Annuler->isEnabled());
  EXPECT_TRUE(form.Retablir->isEnabled());
  EXPECT_EQ(form.Retablir->shortcuts(),
            (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
}

TEST_F(WindowUndoTest, ChangeDocumentAppliesAndRecords) {
  TDocumentState state = start;
  state.FormulaTexts[1] = "X";
  state.Options = 3;
  form.ChangeDocument(state);
  EXPECT_NE(form.FormulaHandles[1], 0);
  EXPECT_EQ(form.Graph->Options, 3);
  Undo();
  EXPECT_EQ(form.FormulaHandles[1], 0);
  EXPECT_TRUE(form.State() == start);
}

}  // namespace
