// A canvas that records every call, so that tests can read what was drawn.
#ifndef KWO_TESTS_GRAPH_RECORDING_CANVAS_H_
#define KWO_TESTS_GRAPH_RECORDING_CANVAS_H_

#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

namespace graph {

// One line drawn by LineTo, with the pen it was drawn with.
struct RecordedSegment {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  TColor Color;
  TPenStyle Style = psSolid;
  int Width = 1;
};

class RecordingCanvas : public TCanvas {
 public:
  // Every call in order, as text: "MoveTo 250 200", "LineTo 500 200",
  // "Rectangle 0 0 500 400", "TextOut 252 186 +1", "PenColor 0 0 0",
  // "PenStyle dot" (or "solid"), "PenWidth 2", "BrushColor 255 255 255",
  // "FontName Arial", "FontSize 8", "FontColor 0 0 0".
  std::vector<std::string> Calls;
  // Every LineTo, from the pen position it started at.
  std::vector<RecordedSegment> Segments;

  // The calls whose name (the text before the first blank) is `name`.
  std::vector<std::string> Named(const std::string& name) const {
    std::vector<std::string> found;
    for (const std::string& call : Calls) {
      if (call.compare(0, call.find(' '), name) == 0) found.push_back(call);
    }
    return found;
  }

  void Clear() {
    Calls.clear();
    Segments.clear();
  }

  void MoveTo(int x, int y) override {
    Record("MoveTo " + Pair(x, y));
    pen_x_ = x;
    pen_y_ = y;
  }
  void LineTo(int x, int y) override {
    Record("LineTo " + Pair(x, y));
    Segments.push_back({pen_x_, pen_y_, x, y, pen_color_, pen_style_, pen_width_});
    pen_x_ = x;
    pen_y_ = y;
  }
  void Rectangle(int x1, int y1, int x2, int y2) override {
    Record("Rectangle " + Pair(x1, y1) + " " + Pair(x2, y2));
  }
  void TextOut(int x, int y, const std::string& text) override {
    Record("TextOut " + Pair(x, y) + " " + text);
  }
  // A fixed face: CharWidth pixels a character, TextHeight high.
  TTextSize TextExtent(const std::string& text) override { return {CharWidth * int(text.size()), TextHeight}; }
  int CharWidth = 6, TextHeight = 13;
  void SetPenColor(TColor color) override {
    Record("PenColor " + Text(color));
    pen_color_ = color;
  }
  void SetPenStyle(TPenStyle style) override {
    Record(std::string("PenStyle ") + (style == psDot ? "dot" : "solid"));
    pen_style_ = style;
  }
  void SetPenWidth(int width) override {
    Record("PenWidth " + std::to_string(width));
    pen_width_ = width;
  }
  void SetBrushColor(TColor color) override { Record("BrushColor " + Text(color)); }
  void SetFontName(const std::string& name) override { Record("FontName " + name); }
  void SetFontSize(int points) override { Record("FontSize " + std::to_string(points)); }
  void SetFontColor(TColor color) override { Record("FontColor " + Text(color)); }

  static std::string Text(TColor c) {
    return std::to_string(c.Red) + " " + std::to_string(c.Green) + " " + std::to_string(c.Blue);
  }

 private:
  static std::string Pair(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
  void Record(std::string call) { Calls.push_back(std::move(call)); }

  int pen_x_ = 0, pen_y_ = 0;
  TColor pen_color_;
  TPenStyle pen_style_ = psSolid;
  int pen_width_ = 1;
};

}  // namespace graph

#endif  // KWO_TESTS_GRAPH_RECORDING_CANVAS_H_
