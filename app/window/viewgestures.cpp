// The paint box's zoom box and pan drags.
#include "window/viewgestures.h"

#include <QRect>
#include <QRubberBand>
#include <QWidget>

#include "window/zoom.h"

TViewGestures::TViewGestures(QWidget* box, std::function<graph::TGraph*()> graph)
    : Box(box), Graph(std::move(graph)) {}

TViewGestures::TDrag TViewGestures::DragOf(const QMouseEvent& event) {
  const Qt::KeyboardModifiers keys = event.modifiers();
  switch (event.button()) {
    case Qt::RightButton: return TDrag::kZoomBox;
    case Qt::MiddleButton: return TDrag::kPan;
    case Qt::LeftButton:
      // Ctrl is tested first, so Ctrl + Shift + left button draws a zoom box.
      if (keys & Qt::ControlModifier) return TDrag::kZoomBox;
      if (keys & Qt::ShiftModifier) return TDrag::kPan;
      return TDrag::kNone;
    default: return TDrag::kNone;
  }
}

bool TViewGestures::Press(const QMouseEvent& event) {
  if (Drag != TDrag::kNone) return true;  // a second button during a drag
  graph::TGraph* graph = Graph();
  Drag = graph ? DragOf(event) : TDrag::kNone;
  if (Drag == TDrag::kNone) return false;
  Button = event.button();
  Start = event.position().toPoint();
  StartView = graph->Bounds();
  Moved = false;
  if (Drag == TDrag::kZoomBox) {
    // The band is a child of Box, which deletes it; later zoom boxes reuse it.
    if (!Band) Band = new QRubberBand(QRubberBand::Rectangle, Box);
    Band->setGeometry(QRect(Start, QSize()));
    Band->show();
  }
  return true;
}

bool TViewGestures::Move(const QMouseEvent& event) {
  if (Drag == TDrag::kNone) return false;
  graph::TGraph* graph = Graph();
  const QPoint at = event.position().toPoint();
  if (Drag == TDrag::kZoomBox) {
    Band->setGeometry(QRect(Start, at).normalized());
  } else if (graph && PanPixels(*graph, StartView, at.x() - Start.x(), at.y() - Start.y())) {
    Moved = true;
    if (OnMoved) OnMoved();
  }
  return true;
}

bool TViewGestures::Release(const QMouseEvent& event) {
  if (Drag == TDrag::kNone) return false;
  // Letting go of another button is consumed, but the drag goes on until the button that began it
  // is released.
  if (event.button() != Button) return true;
  graph::TGraph* graph = Graph();
  bool changed = false;
  if (Drag == TDrag::kZoomBox) {
    Band->hide();
    const QPoint at = event.position().toPoint();
    changed = graph && ShowPixels(*graph, Start.x(), Start.y(), at.x(), at.y());
  } else {
    // Back where it started, a pan has changed nothing.
    changed = graph && Moved && !SameView(graph->Bounds(), StartView);
  }
  // Read before Drag is cleared, and Drag is cleared before OnChanged runs, so the callback finds
  // the drag over and may outlast other mouse events without their extending it.
  const bool rescaled = Drag == TDrag::kZoomBox;
  Drag = TDrag::kNone;
  if (changed && OnChanged) OnChanged(rescaled);
  return true;
}
