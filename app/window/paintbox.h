// The paint box: a plain surface whose painting and mouse events are handled
// by its owner, as the form's handlers. The window and the pictures made
// without one take the same path: the handler draws on an image, which the
// window then shows.
#ifndef KWO_APP_WINDOW_PAINTBOX_H_
#define KWO_APP_WINDOW_PAINTBOX_H_

#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <functional>

#include "canvas.h"

class TPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPaintBox(QWidget* parent = nullptr);

  // Called at each painting with a canvas of the box's size, which the
  // handler draws whole.
  std::function<void(graph::TCanvas&)> OnPaint;
  std::function<void(QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp;
  std::function<void(QWheelEvent*)> OnWheel;

  // What the box shows, drawn by OnPaint at `size` (a null image when memory
  // is short). Requires OnPaint.
  QImage Picture(QSize size) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void PaintOn(QImage& image) const;

  QImage Backing;  // the last picture shown, kept for its memory
};

#endif  // KWO_APP_WINDOW_PAINTBOX_H_
