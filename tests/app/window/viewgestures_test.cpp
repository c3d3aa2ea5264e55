// The view's zooms and pans as a user makes them: Ctrl++, Ctrl+- and Ctrl+0,
// the zoom box and the drag, the steps that follow a zoom, and the
// coordinate label kept inside the window.
#include <QApplication>
#include <QMouseEvent>
#include <vector>

#include "formfixture.h"

namespace {

arith::Real48 Real(arith::Extended value) {
  arith::Real48 r;
  EXPECT_EQ(arith::Narrow(value, &r), arith::Narrowing::kOk);
  return r;
}

class ViewTest : public FormTest {
 protected:
  ViewTest() {
    SetClientSize(500, 400);
    form.activateWindow();
  }

  // A mouse event on the paint box; `buttons` held after it.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), form.PaintBox->mapToGlobal(QPointF(at)), button, buttons, keys);
    QApplication::sendEvent(form.PaintBox, &event);
  }

  void Drag(QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, from, button, button, keys);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button, keys);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, button, keys);
    Mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton, keys);
  }

  std::vector<double> Bounds() const {
    const graph::TGraph& g = *form.Graph;
    return {g.Xmin.ToDouble(), g.Xmax.ToDouble(), g.Ymin.ToDouble(), g.Ymax.ToDouble()};
  }

  void ExpectBounds(std::vector<double> expected) const {
    const std::vector<double> got = Bounds();
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 1E-9) << "bound " << i;
  }

  void Key(int key, Qt::KeyboardModifiers keys = Qt::ControlModifier) {
    QTest::keyClick(&form, Qt::Key(key), keys);
    QApplication::processEvents();
  }
};

TEST_F(ViewTest, KeysZoomAboutTheCentreByTheWheelsFactorAndCtrlZeroGoesBack) {
  ASSERT_EQ(form.PaintBox->size(), QSize(500, 400));
  const struct {
    const char* name;
    int key;
    std::vector<double> bounds;
  } steps[] = {
      {"Ctrl++", Qt::Key_Plus, {-6.4, 6.4, -6.4, 6.4}},
      {"Ctrl+= (the + key unshifted)", Qt::Key_Equal, {-5.12, 5.12, -5.12, 5.12}},
      {"Ctrl+-", Qt::Key_Minus, {-6.4, 6.4, -6.4, 6.4}},
      {"Ctrl+0", Qt::Key_0, {-8, 8, -8, 8}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    Key(step.key);
    ExpectBounds(step.bounds);
  }
}

// The keypad's + and - zoom as the main keys do.
TEST_F(ViewTest, TheKeypadsPlusAndMinusZoomToo) {
  Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  ExpectBounds({-6.4, 6.4, -6.4, 6.4});
  Key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  ExpectBounds({-8, 8, -8, 8});
}

TEST_F(ViewTest, CtrlZeroGoesBackToTheBoundsLastSetInTheDialog) {
  form.DocumentBounds = {Real(-1), Real(3), Real(-2), Real(2)};
  Key(Qt::Key_Minus);
  Key(Qt::Key_0);
  ExpectBounds({-1, 3, -2, 2});
}

TEST_F(ViewTest, TheZoomBoxShowsExactlyItsRectangle) {
  const struct {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers keys;
    QPoint from, to;
  } cases[] = {
      {"right button", Qt::RightButton, Qt::NoModifier, {125, 100}, {375, 300}},
      {"Ctrl + left button", Qt::LeftButton, Qt::ControlModifier, {125, 100}, {375, 300}},
      {"dragged up and left", Qt::RightButton, Qt::NoModifier, {375, 300}, {125, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.Graph->SetBounds(Real(-8), Real(8), Real(-8), Real(8));
    Drag(c.from, c.to, c.button, c.keys);
    // Pixels 125..375 of 500 across 16 units, 100..300 of 400 down.
    ExpectBounds({-4, 4, -4, 4});
    EXPECT_TRUE(form.LabelSouris->isHidden());
  }
}

TEST_F(ViewTest, AClickOfTheRightButtonIsNoZoomBox) {
  Drag({200, 200}, {201, 202}, Qt::RightButton);
  ExpectBounds({-8, 8, -8, 8});
}

TEST_F(ViewTest, TheDragPansTheWorldAlongWithThePointer) {
  const struct {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers keys;
  } cases[] = {
      {"middle button", Qt::MiddleButton, Qt::NoModifier},
      {"Shift + left button", Qt::LeftButton, Qt::ShiftModifier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.Graph->SetBounds(Real(-8), Real(8), Real(-8), Real(8));
    // 31.25 pixels a world unit across, 25 down: the origin follows the
    // pointer 4 units right and 4 up.
    Drag({250, 200}, {375, 100}, c.button, c.keys);
    ExpectBounds({-12, 4, -12, 4});
    EXPECT_TRUE(form.LabelSouris->isHidden());
  }
}

// Ten notches out with a chosen step of 1: the ticks would be 3 pixels
// apart; the step becomes the automatic one, at least 20 pixels apart.
TEST_F(ViewTest, AfterAZoomTheStepsKeepTheirTicksTwentyPixelsApart) {
  form.Graph->Xgrad = form.Graph->ChosenXgrad = Real(1);
  form.Graph->Ygrad = form.Graph->ChosenYgrad = Real(1);
  for (int i = 0; i < 10; ++i) Key(Qt::Key_Minus);
  const graph::TGraph& g = *form.Graph;
  EXPECT_EQ(g.Xgrad, g.AutoXgrad());
  EXPECT_GE(g.Xgrad.ToDouble() * g.Xscale.ToDouble(), 20);
  EXPECT_GE(g.Ygrad.ToDouble() * g.Yscale.ToDouble(), 20);
  for (int i = 0; i < 10; ++i) Key(Qt::Key_Plus);
  EXPECT_EQ(g.Xgrad, Real(1)) << "the chosen step again, once it fits";
}

TEST_F(ViewTest, TheCoordinateLabelStaysInsideTheWindow) {
  QLabel* label = form.LabelSouris;
  const QWidget* client = form.centralWidget();
  const QPoint pointers[] = {{3, 200}, {498, 398}, {2, 2}, {250, 399}};
  for (QPoint at : pointers) {
    SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    ASSERT_FALSE(label->isHidden());
    EXPECT_TRUE(client->rect().contains(label->geometry())) << "label at " << label->x() << "," << label->y();
    // As close to the pointer as it fits: its right edge on the pointer, or
    // against the left edge; its top at the pointer, or its bottom on the edge.
    EXPECT_EQ(label->x(), std::max(0, at.x() - label->width()));
    EXPECT_EQ(label->y(), std::min(at.y(), client->height() - label->height()));
    Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
}

}  // namespace
