/*
 * Passes painting and mouse events to the functions its owner assigned; an event whose function is
 * not set is dropped.
 */
#include "paintbox.h"

#include <QPainter>

#include "qtcanvas.h"

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setObjectName("PaintBox");
  // The whole surface is drawn at each painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::paintEvent(QPaintEvent*) {
  // Without a handler the surface is left undefined, as the opaque attribute keeps Qt from erasing
  // it first.
  if (!OnPaint) return;
  QPainter painter(this);
  TQtCanvas canvas(painter, size());
  OnPaint(canvas);
}

namespace {

void Dispatch(const std::function<void(QMouseEvent*)>& handler, QMouseEvent* event) {
  if (handler) handler(event);
}

}  // namespace

void TPaintBox::mousePressEvent(QMouseEvent* event) { Dispatch(OnMouseDown, event); }
void TPaintBox::mouseMoveEvent(QMouseEvent* event) { Dispatch(OnMouseMove, event); }
void TPaintBox::mouseReleaseEvent(QMouseEvent* event) { Dispatch(OnMouseUp, event); }
