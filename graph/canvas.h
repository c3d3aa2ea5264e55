// The drawing surface that the graph draws on: just what axes, grids, labels
// and curves use. Coordinates are pixels, x to the right and y downwards.
#ifndef KWO_GRAPH_CANVAS_H_
#define KWO_GRAPH_CANVAS_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace graph {

struct TColor {
  uint8_t Red = 0, Green = 0, Blue = 0;
  friend bool operator==(TColor a, TColor b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
  }
  friend bool operator!=(TColor a, TColor b) { return !(a == b); }
};

enum TPenStyle : uint8_t { psSolid, psDot };

// Pixel ranges [first, last], increasing and apart.
using TRuns = std::vector<std::pair<int, int>>;

struct TTextSize {
  int Width = 0, Height = 0;
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  virtual void MoveTo(int x, int y) = 0;
  // Draws from the pen position to (x, y) with the pen, without painting the
  // end pixel itself, and leaves the pen there.
  virtual void LineTo(int x, int y) = 0;
  // Fills x1..x2-1, y1..y2-1 with the brush and outlines it with the pen.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  // Writes text (plain ASCII) with its top-left corner at (x, y), its
  // background filled with the brush colour.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  // The box that TextOut fills for text in the current font.
  virtual TTextSize TextExtent(const std::string& text) = 0;
  // At most the width of TextExtent of any text that `pattern` stands for,
  // each '0' of it standing for any digit: 0 where the surface cannot tell
  // more cheaply than by measuring.
  virtual int LeastTextWidth(const std::string& /*pattern*/) { return 0; }

  virtual void SetPenColor(TColor color) = 0;
  virtual void SetPenStyle(TPenStyle style) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColor(TColor color) = 0;
  virtual void SetFontName(const std::string& name) = 0;
  virtual void SetFontSize(int points) = 0;
  virtual void SetFontColor(TColor color) = 0;

  // Paints, in the pen colour, every pixel of each column range of
  // `columns` on each row range of `rows`: what one-pixel solid lines or
  // rectangles in the pen colour over the same cells paint. False, having
  // painted nothing, where the surface leaves that to such calls (a picture
  // of lines keeps them).
  virtual bool FillCells(const TRuns& /*columns*/, const TRuns& /*rows*/) { return false; }
  // With the one-pixel solid pen, draws on each row y of `rows` what
  // MoveTo(first, y), LineTo(last + 1, y) draw for each run of `columns`;
  // `down`: on each column x of `columns`, MoveTo(x, first), LineTo(x,
  // last + 1) for each run of `rows`. False, having drawn nothing, where the
  // surface leaves that to such calls. A picture of pixels fills the cells;
  // a picture of lines may draw a line's runs as one element (a dense dot
  // grid's millions of marks in a few thousand).
  virtual bool LinesOnRuns(const TRuns& columns, const TRuns& rows, bool /*down*/) { return FillCells(columns, rows); }

  // How many device pixels a pixel has across on this surface (a screen's
  // or picture's ratio), at which lines can be placed: 1 for most.
  virtual int Fineness() const { return 1; }
  // While fine, MoveTo and LineTo take device pixels (1/Fineness pixels)
  // and a pen of width w still covers w pixels; nothing else changes.
  virtual void SetFine(bool) {}
};

}  // namespace graph

#endif  // KWO_GRAPH_CANVAS_H_
