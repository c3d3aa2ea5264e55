// The paint box: a plain surface whose painting and mouse events the main window handles.
#include "window/paintbox.h"

#include <QPaintEvent>
#include <QPainter>

#include "picture/largememory.h"
#include "picture/qtcanvas.h"

namespace {

template <typename Event>
void Dispatch(const std::function<void(Event*)>& handler, Event* event) {
  if (handler) handler(event);
}

}  // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setObjectName("PaintBox");
  setAccessibleName("Graphique des courbes");
  // The whole surface is drawn at each painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage TPaintBox::Picture(QSize size) const {
  QImage picture = NewLargePicture(size);
  if (!picture.isNull()) PaintOn(picture);
  return picture;
}

void TPaintBox::PaintOn(QImage& image) const {
  TQtCanvas canvas(image);
  OnPaint(canvas);
}

// Every painting draws the whole picture again, so that it always shows the
// current graph; only the image's memory is kept from one to the next. The
// picture has the screen's resolution, for sharp lines and text; on a
// screen of a fractional ratio it is drawn at the next whole ratio and
// scaled down with smoothing, which keeps every stroke of the labels and one
// width for every line (without it, whole rows and columns of the picture
// are dropped: the stroke of a "+" among them).
void TPaintBox::paintEvent(QPaintEvent* event) {
  if (!OnPaint) return;
  const int ratio = CanvasRatio(devicePixelRatioF());
  if (Backing.size() != size() * ratio || Backing.devicePixelRatio() != ratio) {
    Backing = NewLargePicture(size() * ratio);
    Backing.setDevicePixelRatio(ratio);
  }
  if (Backing.isNull()) return;
  PaintOn(Backing);
  const QRect area = event->rect();
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() != ratio);
  painter.drawImage(area, Backing, QRect(area.topLeft() * ratio, area.size() * ratio));
}

void TPaintBox::mousePressEvent(QMouseEvent* event) { Dispatch(OnMouseDown, event); }
void TPaintBox::mouseMoveEvent(QMouseEvent* event) { Dispatch(OnMouseMove, event); }
void TPaintBox::mouseReleaseEvent(QMouseEvent* event) { Dispatch(OnMouseUp, event); }
void TPaintBox::wheelEvent(QWheelEvent* event) { Dispatch(OnWheel, event); }
