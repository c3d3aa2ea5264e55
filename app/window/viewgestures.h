// The paint box's drags that move the view: a zoom box (right button, or
// Ctrl + left button) shows exactly the rectangle dragged, a pan (middle
// button, or Shift + left button) drags the world along with the pointer.
// The plain left button is left to the coordinate label.
#ifndef KWO_APP_WINDOW_VIEWGESTURES_H_
#define KWO_APP_WINDOW_VIEWGESTURES_H_

#include <QMouseEvent>
#include <QPoint>
#include <functional>

#include "graph.h"

class QRubberBand;
class QWidget;

class TViewGestures {
 public:
  // Over `box`, on the graph that `graph` gives (none: no drag).
  TViewGestures(QWidget* box, std::function<graph::TGraph*()> graph);

  // Called while a pan moves the view, to show it.
  std::function<void()> OnMoved;
  // Called once a drag has changed the view: with true for a zoom box,
  // false for a pan (same scale).
  std::function<void(bool rescaled)> OnChanged;

  // Each returns whether the event belongs to a drag (and so not to the
  // coordinate label).
  bool Press(const QMouseEvent& event);
  bool Move(const QMouseEvent& event);
  bool Release(const QMouseEvent& event);

 private:
  enum class TDrag { kNone, kZoomBox, kPan };
  static TDrag DragOf(const QMouseEvent& event);

  QWidget* Box;
  std::function<graph::TGraph*()> Graph;
  QRubberBand* Band = nullptr;  // made at the first zoom box
  TDrag Drag = TDrag::kNone;
  Qt::MouseButton Button = Qt::NoButton;
  QPoint Start;
  graph::TViewBounds StartView;
  bool Moved = false;
};

#endif  // KWO_APP_WINDOW_VIEWGESTURES_H_
