// The zooms and pans of the curve view: whole notches from the wheel's
// deltas, the bounds scaled about a pixel's world point, a rectangle of
// pixels shown whole, the view dragged by some pixels.
#ifndef KWO_APP_WINDOW_ZOOM_H_
#define KWO_APP_WINDOW_ZOOM_H_

#include "graph.h"

// The view's range is divided by this at each notch towards the user's
// screen, multiplied by it at each notch back.
constexpr double kZoomFactor = 1.25;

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

// Shows the world rectangle under the pixels from (x1, y1) to (x2, y2) (in
// any order), exactly. False, the view unchanged, for a rectangle less than
// kLeastZoomBox pixels across either way (a click) or bounds refused.
constexpr int kLeastZoomBox = 3;
bool ShowPixels(graph::TGraph& graph, int x1, int y1, int x2, int y2);

// The view `from` moved so that its world follows a pointer dragged by
// (dx, dy) pixels. False, the view unchanged, when the bounds would leave the
// Real48 range or are refused.
bool PanPixels(graph::TGraph& graph, const graph::TViewBounds& from, double dx, double dy);

bool SameView(const graph::TViewBounds& a, const graph::TViewBounds& b);
// Sets the bounds; whether they changed.
bool SetView(graph::TGraph& graph, const graph::TViewBounds& view);

#endif  // KWO_APP_WINDOW_ZOOM_H_
