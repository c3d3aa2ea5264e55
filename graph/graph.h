// TGraph: a rectangular window on the world plane, drawn on a TCanvas.
//
// The window maps [Xmin, Xmax] x [Ymin, Ymax] onto Width x Height pixels,
// x to the right and y upwards in the world, downwards on the surface. World
// to pixel mapping goes through the program's copy of the guarded arithmetic
// and is clamped to +-PixelLimit so that a far point still gives a line in
// the right direction. Subclasses supply the curve through EvalPoint and
// inherit Trace, which samples it and draws what falls inside the window.
#ifndef KWO_GRAPH_GRAPH_H_
#define KWO_GRAPH_GRAPH_H_

#include <cstdint>
#include <string>
#include <vector>

#include "arith/real48.h"
#include "canvas.h"

namespace graph {

using arith::Real48;

// The 16 colours of the palette, indexed by the colour fields; entry 5 is
// 255, 0, 128.
extern const TColor ColorTable[16];
// Minimum spacing in pixels between two graduations: 20.0.
extern const Real48 GradSpacingX, GradSpacingY;
// Pixel coordinates are clamped to +-PixelLimit.
constexpr int16_t PixelLimit = 32766;

enum TGraphOption : int16_t { goAxes = 1, goDotGrid = 2, goLineGrid = 4 };
enum TDrawMode : uint8_t { dmMove = 0, dmLine = 1, dmDotted = 2 };
enum TTraceState : uint8_t { tsLifted = 0, tsInside = 1, tsOutside = 2 };

// The world rectangle that a graph shows.
struct TViewBounds {
  Real48 Xmin, Xmax, Ymin, Ymax;
};

// One line of the legend: its text (Windows-1252), the colour number it is
// written in, and the curve it names (passed to EvalPoint).
struct TLegendLine {
  std::string Text;
  int16_t Color = 0;
  int16_t Handle = 0;
};

class TGraph {
 public:
  // Init: GradSpacingX pixels per unit on both axes with the origin in the
  // middle of the surface, the pen on it; colours black on white, automatic
  // steps. Options is left for the creator to set.
  TGraph(int16_t Width, int16_t Height);
  // Done.
  virtual ~TGraph();

  // Background, then those of the axes, the dot grid and the line grid (in
  // that order) that Options asks for, each after SetAutoSteps.
  virtual void Draw(TCanvas& canvas);
  // The point of curve `handle` at parameter t; ok false where undefined.
  virtual void EvalPoint(int16_t handle, Real48 t, Real48& x, Real48& y, bool& ok) = 0;

  // New surface size; the bounds stay and the scales follow (back to Init's
  // frame when the bounds cannot be scaled at the new size).
  void Resize(int16_t width, int16_t height);
  // Sets the bounds, each pair put in order and widened by 1 when empty, and
  // the scales. Bounds whose scale would leave the Real48 range (or that
  // cannot be widened) are refused: the previous ones stay.
  void SetBounds(Real48 x1, Real48 x2, Real48 y1, Real48 y2);
  TViewBounds Bounds() const { return {Xmin, Xmax, Ymin, Ymax}; }
  // Same pixels per unit on both axes, the origin in the middle; a scale
  // whose bounds leave the Real48 range leaves the frame as it is.
  void SetScale(Real48 pixels_per_unit);
  // Through the guarded arithmetic; each coordinate is rounded ties to even
  // and clamped to +-PixelLimit, and one whose computation overflows goes to
  // the limit on the side of the world coordinate's sign.
  void WorldToPixel(Real48 x, Real48 y, int16_t& px, int16_t& py);
  // A world point beyond the Real48 range reads as the largest Real48 of
  // its sign.
  void PixelToWorld(int16_t px, int16_t py, Real48& x, Real48& y) const;
  // Graduation steps: 1, 2, 5 or 10 times the power of ten near a tenth of
  // the range, enlarged until GradSpacingX (GradSpacingY) pixels apart if it
  // can be. Always positive: a power of ten below the Real48 range is taken
  // as the smallest Real48.
  Real48 AutoXgrad() const;
  Real48 AutoYgrad() const;
  // Xgrad and Ygrad of 0 or less become the automatic steps and stay so.
  void SetAutoSteps();
  // After a change of the view that is not a choice of step: each step
  // becomes the one the user chose (ChosenXgrad, ChosenYgrad) while that one
  // keeps its ticks GradSpacingX (GradSpacingY) pixels apart, else the
  // automatic step of the new bounds.
  void AdaptSteps();
  // "(x;y)" of a pixel with as many decimals as the graduations call for;
  // sets the automatic steps first.
  std::string PositionText(int16_t px, int16_t py);
  // Moves the pen to the pixel of (x, y), drawing a line (solid or dotted)
  // from the previous pen position unless mode is dmMove.
  void DrawTo(TCanvas& canvas, Real48 x, Real48 y, TDrawMode mode);
  // The pictures of Draw, in colour number `color`. Every graduation or grid
  // loop ends when its running value stops advancing, after at most
  // 4 * (Width + Height) + 16 values, and once more values than the surface
  // has pixels that way have stayed on one pixel. Graduations closer than a
  // pixel draw one line of the line grid per pixel, and a tick and a label
  // for the first and the last value on each pixel; the dot grid paints each
  // pixel of its marks once.
  void DrawAxes(int16_t color, TCanvas& canvas);
  void DrawDotGrid(int16_t color, TCanvas& canvas);
  // Leaves CurveColor set to `color`.
  void DrawLineGrid(int16_t color, TCanvas& canvas);
  // Samples curve `handle` from x_from while t <= x_to (always once), by
  // `step`, and draws the parts inside the window with one segment across
  // each crossing of its edge. Stops when t no longer increases, and after
  // at most 4 * (Width + Height) + 16 samples.
  void Trace(TCanvas& canvas, int16_t handle, Real48 x_from, Real48 x_to, Real48 step);
  // The legend: one line a curve in a framed box on the background, in the
  // corner where it covers the fewest of the curves' samples and of the axes
  // with their labels (top right first, then top left, bottom right, bottom
  // left). Lines too wide for the surface are cut with "...". Nothing for no
  // lines, or a surface too small for the box.
  void DrawLegend(TCanvas& canvas, const std::vector<TLegendLine>& lines);
  // Whether a world point lies in the window, edges included.
  bool InBounds(Real48 x, Real48 y) const;

  // fields, all public, in this order
  int16_t Width, Height;
  int16_t BackColor = 15, CurveColor = 0, AxisColor = 0;
  bool ColorOn = true;
  int16_t Options = 0;
  Real48 Xmin, Xmax, Ymin, Ymax;
  int16_t PenX = 0, PenY = 0;
  Real48 Xscale, Yscale;
  Real48 Xgrad, Ygrad;
  // The steps last chosen by the user (a dialog, a document); 0 or less:
  // automatic.
  Real48 ChosenXgrad, ChosenYgrad;
};

}  // namespace graph

#endif  // KWO_GRAPH_GRAPH_H_
