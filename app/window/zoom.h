// The wheel zoom of the curve view: whole notches from the wheel's deltas,
// and the bounds scaled about the world point under the pointer.
#ifndef KWO_APP_WINDOW_ZOOM_H_
#define KWO_APP_WINDOW_ZOOM_H_

#include "graph.h"

// The view's range is divided by this at each notch towards the user's
// screen, multiplied by it at each notch back.
constexpr long double kZoomFactor = 1.25L;

// Whole wheel notches out of angle deltas in eighths of a degree (120 a
// notch, as a mouse gives; high-resolution wheels and touchpads give less
// at a time). What is short of a notch waits for the next delta; a turn the
// other way starts afresh.
class TWheelNotches {
 public:
  int Take(int angle_delta);

 private:
  int Rest = 0;
};

// Scales the view by kZoomFactor^notches (positive notches bring it closer)
// about the world point at the pixel (px, py), which stays at that pixel.
// The graduation steps stay. Bounds beyond the Real48 range, or too close to
// be told apart, or refused by SetBounds, leave the view as it is. Returns
// whether the bounds changed.
bool ZoomAbout(graph::TGraph& graph, double px, double py, int notches);

#endif  // KWO_APP_WINDOW_ZOOM_H_
