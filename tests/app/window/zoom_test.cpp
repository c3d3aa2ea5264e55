// The wheel zoom: notches out of the wheel's deltas, and the view scaled
// about the point under the pointer, through the paint box as a user turns
// the wheel.
#include <QApplication>
#include <QWheelEvent>
#include <vector>

#include "formfixture.h"
#include "window/zoom.h"

namespace {

// Checks the wheel in two stages: first the notch counter alone, fed lists of deltas, then the
// whole path from a wheel event sent to the paint box to the bounds held by the form's graph. The
// fixture fixes the client size so that pixel positions convert to known world coordinates. Tests
// set bounds directly on the graph, turn the wheel, then read the bounds back. One test also looks
// at the repainted picture, and the last ones check turns that must leave the view alone.
arith::Real48 Real(arith::Extended value) {
  arith::Real48 r;
  EXPECT_EQ(arith::Narrow(value, &r), arith::Narrowing::kOk);
  return r;
}

TEST(WheelNotchesTest, CountsWholeNotchesOfOneHundredAndTwenty) {
  const struct {
    const char* name;
    std::vector<int> deltas, notches;
  } cases[] = {
      {"mouse notches", {120, 120, -120}, {1, 1, -1}},
      {"two notches at once", {240, -360}, {2, -3}},
      {"high-resolution wheel", {30, 30, 30, 30, 30}, {0, 0, 0, 1, 0}},
      {"touchpad, uneven", {50, 50, 50, 50}, {0, 0, 1, 0}},
      {"a rest and more", {100, 150}, {0, 2}},
      {"reversal starts afresh", {90, -30, -90, 120}, {0, 0, -1, 1}},
      {"horizontal only", {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh counter for each case, since the remainder carries from one Take to the next: 50,
    // 50, 50 reaches 150, which gives one notch and leaves 30. A reversal drops the remainder:
    // after 90, the deltas -30 and -90 make a full -120.
    TWheelNotches wheel;
    std::vector<int> got;
    for (int delta : c.deltas) got.push_back(wheel.Take(delta));
    EXPECT_EQ(got, c.notches);
  }
}

class ZoomTest : public FormTest {
 protected:
  ZoomTest() { SetClientSize(500, 400); }

  // sendEvent delivers the event before it returns, so the bounds can be read straight after a
  // turn.
  void Turn(QPointF at, int angle_delta) {
    QWheelEvent event(at, form.PaintBox->mapToGlobal(at), QPoint(), QPoint(0, angle_delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.PaintBox, &event);
  }

  // The world point at a (fractional) pixel, as the mapping places it.
  QPointF WorldAt(QPointF pixel) const {
    const graph::TGraph& g = *form.Graph;
    const arith::Extended x_range = g.Xmax.Widen() - g.Xmin.Widen(), y_range = g.Ymax.Widen() - g.Ymin.Widen();
    return QPointF((g.Xmin.Widen() + pixel.x() * x_range / g.Width).ToDouble(),
                   (g.Ymax.Widen() - pixel.y() * y_range / g.Height).ToDouble());
  }

  double XRange() const { return form.Graph->Xmax.ToDouble() - form.Graph->Xmin.ToDouble(); }
  double YRange() const { return form.Graph->Ymax.ToDouble() - form.Graph->Ymin.ToDouble(); }

  // A double holds every Real48 exactly, so comparing two of these lists with EXPECT_EQ is an
  // exact comparison of the bounds.
  std::vector<double> Bounds() const {
    const graph::TGraph& g = *form.Graph;
    return {g.Xmin.ToDouble(), g.Xmax.ToDouble(), g.Ymin.ToDouble(), g.Ymax.ToDouble()};
  }

  void SetBounds(arith::Extended x1, arith::Extended x2, arith::Extended y1, arith::Extended y2) {
    form.Graph->SetBounds(Real(x1), Real(x2), Real(y1), Real(y2));
  }
};

TEST_F(ZoomTest, EachNotchScalesAboutThePointUnderThePointerAndTheOppositeOneRestores) {
  ASSERT_EQ(form.PaintBox->size(), QSize(500, 400));
  const QPointF points[] = {{250, 200}, {125, 100}, {0, 0}, {499.5, 399.5}, {37.25, 311}};
  for (QPointF at : points) {
    SCOPED_TRACE(testing::Message() << "pointer at " << at.x() << ", " << at.y());
    SetBounds(-8, 8, -6, 6);
    const std::vector<double> start = Bounds();
    const QPointF world = WorldAt(at);

    Turn(at, 120);
    EXPECT_NEAR(XRange(), 16 / 1.25, 1E-9);
    EXPECT_NEAR(YRange(), 12 / 1.25, 1E-9);
    EXPECT_NEAR(WorldAt(at).x(), world.x(), 1E-9);
    EXPECT_NEAR(WorldAt(at).y(), world.y(), 1E-9);

    Turn(at, -120);
    // The tolerance is needed because the bounds are rounded to Real48 after each zoom.
    for (size_t i = 0; i < start.size(); ++i) EXPECT_NEAR(Bounds()[i], start[i], 1E-9) << "bound " << i;

    Turn(at, -240);  // two notches back: the view grows
    EXPECT_NEAR(XRange(), 16 * 1.5625, 1E-9);
    EXPECT_NEAR(WorldAt(at).x(), world.x(), 1E-9);
    EXPECT_NEAR(WorldAt(at).y(), world.y(), 1E-9);
  }
}

TEST_F(ZoomTest, HighResolutionDeltasMakeTheSameZoomAsOneNotch) {
  const QPointF at(100, 300);
  Turn(at, 120);
  const std::vector<double> one_notch = Bounds();
  // Must repeat the bounds the first turn started from, as the comparison below is exact. The
  // deltas of 40 add up to 80 without a zoom, and the third completes the notch.
  SetBounds(-8, 8, -8, 8);
  for (int i = 0; i < 3; ++i) Turn(at, 40);
  EXPECT_EQ(Bounds(), one_notch);
}

// A chosen step stays while its ticks are 20 pixels apart: 2 across is 78
// pixels after the notch, 0.5 down only 19.5, which becomes automatic.
TEST_F(ZoomTest, ChosenStepsStayWhileApartAndTheAxesMoveOnTheRepaintedPicture) {
  form.Graph->Xgrad = form.Graph->ChosenXgrad = Real(2);
  form.Graph->Ygrad = form.Graph->ChosenYgrad = Real(0.5);
  // World x = -4 under the pointer: the bounds become -7.2 .. 5.6, so the
  // y axis (x = 0) moves from column 250 to 7.2 / 12.8 * 500 = 281.25.
  Turn(QPointF(125, 200), 120);
  EXPECT_EQ(form.Graph->Xgrad, Real(2));
  EXPECT_EQ(form.Graph->Ygrad, form.Graph->AutoYgrad());
  EXPECT_EQ(form.Graph->Ygrad, Real(1));
  EXPECT_NEAR(form.Graph->Xmin.ToDouble(), -7.2, 1E-9);
  EXPECT_NEAR(form.Graph->Xmax.ToDouble(), 5.6, 1E-9);
  // Lets the pending repaint run before the picture is taken.
  QApplication::processEvents();
  const QImage picture = Picture();
  // Samples every seventh row; a single pixel of another colour rules the column out.
  const auto column_is_black = [&](int x) {
    for (int y = 0; y < picture.height(); y += 7) {
      if (picture.pixelColor(x, y) != kBlack) return false;
    }
    return true;
  };
  EXPECT_TRUE(column_is_black(281));
  EXPECT_FALSE(column_is_black(250));
}

TEST_F(ZoomTest, BoundsThatCannotBeHeldLeaveTheView) {
  const struct {
    const char* name;
    arith::Extended x1, x2, y1, y2;
    int angle_delta;
  } cases[] = {
      {"bounds beyond the Real48 range", -1.5E38, 1.5E38, -1.0, 1.0, -120},
      // One unit in the last place wide: twenty notches at a quarter of it
      // would round both bounds to the same value.
      {"bounds that Real48 cannot tell apart", 1000.0, arith::Extended(1000.0) + 1E-9, 0.0, 1.0, 20 * 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetBounds(c.x1, c.x2, c.y1, c.y2);
    const std::vector<double> before = Bounds();
    // Makes sure the narrow case still has two distinct bounds after rounding to Real48; otherwise
    // the test would prove nothing.
    ASSERT_LT(before[0], before[1]);
    Turn(QPointF(125, 200), c.angle_delta);
    // All four bounds are compared: y could be scaled in both cases, but it must not change when x
    // cannot.
    EXPECT_EQ(Bounds(), before);
  }
}

TEST_F(ZoomTest, NothingHappensInTableModeOrWithoutAWholeNotch) {
  const std::vector<double> start = Bounds();
  Turn(QPointF(250, 200), 60);
  EXPECT_EQ(Bounds(), start);
  form.ChangeModeClick();
  QWheelEvent event(QPointF(10, 10), form.StringGrid->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // Sent to the viewport because a Qt scroll area receives its wheel events there.
  QApplication::sendEvent(form.StringGrid->viewport(), &event);
  EXPECT_EQ(Bounds(), start);
}

}  // namespace
