// The legend of the curves, in the corner of the graph where it hides least.
#include <algorithm>
#include <climits>

#include "graph.h"
#include "internal.h"

namespace graph {

namespace {

constexpr int kMargin = 4;   // from the surface's edges
constexpr int kPadding = 3;  // inside the frame
// The axes hide this far on the side of their labels: x labels stand 14
// pixels above the horizontal axis, y labels up to ten characters right of
// the vertical one.
constexpr int kXLabelsAbove = 14, kYLabelsRight = 64, kTicks = 4;

struct TBox {
  int Left, Top, Right, Bottom;  // right and bottom excluded
  int Overlap(int low, int high, bool across) const {
    const int a = std::max(low, across ? Left : Top), b = std::min(high, across ? Right : Bottom);
    return std::max(0, b - a);
  }
};

// text cut, "..." ending it, until it is at most `room` wide.
std::string Fitted(TCanvas& canvas, std::string text, int room) {
  if (canvas.TextExtent(text).Width <= room) return text;
  while (!text.empty() && canvas.TextExtent(text + "...").Width > room) text.pop_back();
  return text + "...";
}

}  // namespace

void TGraph::DrawLegend(TCanvas& canvas, const std::vector<TLegendLine>& lines) {
  if (lines.empty()) return;
  canvas.SetFontName("Arial");
  canvas.SetFontSize(8);
  const int room = Width - 2 * (kMargin + kPadding);
  std::vector<std::string> texts;
  int width = 0, line_height = 0;
  for (const TLegendLine& line : lines) {
    texts.push_back(Fitted(canvas, line.Text, room));
    const TTextSize size = canvas.TextExtent(texts.back());
    width = std::max(width, size.Width);
    line_height = std::max(line_height, size.Height);
  }
  const int box_width = width + 2 * kPadding, box_height = line_height * int(lines.size()) + 2 * kPadding;
  if (box_width + 2 * kMargin > Width || box_height + 2 * kMargin > Height) return;

  // What each corner hides: curve samples in its columns, and the axes'
  // bands of ticks and labels (a column or a row of a band each).
  int16_t axis_px, axis_py;
  WorldToPixel(AxisPosition(Xmin, Xmax), AxisPosition(Ymin, Ymax), axis_px, axis_py);
  const int left = kMargin, right = Width - kMargin - box_width;
  const int top = kMargin, bottom = Height - kMargin - box_height;
  const TBox corners[4] = {{right, top, right + box_width, top + box_height},
                           {left, top, left + box_width, top + box_height},
                           {right, bottom, right + box_width, bottom + box_height},
                           {left, bottom, left + box_width, bottom + box_height}};
  const TBox* best = nullptr;
  int least = INT_MAX;
  for (const TBox& box : corners) {
    int hidden = 0;
    if (box.Overlap(axis_py - kXLabelsAbove, axis_py + kTicks + 1, false) > 0) hidden += box_width;
    if (box.Overlap(axis_px - kTicks, axis_px + kYLabelsRight, true) > 0) hidden += box_height;
    for (const TLegendLine& line : lines) {
      for (int px = box.Left; px < box.Right; ++px) {
        Real48 t, unused, x, y;
        PixelToWorld(int16_t(px), 0, t, unused);
        bool ok = false;
        EvalPoint(line.Handle, t, x, y, ok);
        if (!ok) continue;
        int16_t cx, cy;
        WorldToPixel(x, y, cx, cy);
        hidden += cx >= box.Left && cx < box.Right && cy >= box.Top && cy < box.Bottom;
      }
    }
    if (hidden < least) {
      least = hidden;
      best = &box;
    }
  }

  canvas.SetPenStyle(psSolid);
  canvas.SetPenColor(PaletteColor(ShownColor(*this, AxisColor, 0)));
  const TColor back = PaletteColor(ShownColor(*this, BackColor, 15));
  canvas.SetBrushColor(back);
  canvas.Rectangle(best->Left, best->Top, best->Right, best->Bottom);
  for (size_t i = 0; i < lines.size(); ++i) {
    canvas.SetFontColor(PaletteColor(ShownColor(*this, lines[i].Color, 0)));
    canvas.TextOut(best->Left + kPadding, best->Top + kPadding + int(i) * line_height, texts[i]);
  }
}

}  // namespace graph
