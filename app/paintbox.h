// The paint box: a plain surface whose painting and mouse events are handled
// by its owner, as the form's handlers.
#ifndef KWO_APP_PAINTBOX_H_
#define KWO_APP_PAINTBOX_H_

#include <QMouseEvent>
#include <QWidget>
#include <functional>

#include "canvas.h"

class TPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPaintBox(QWidget* parent = nullptr);

  // Called at each painting with a canvas of the box's size.
  std::function<void(graph::TCanvas&)> OnPaint;
  std::function<void(QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

#endif  // KWO_APP_PAINTBOX_H_
