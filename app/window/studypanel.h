// The window's study of the curves: the menu "Étude", the trace mode and its
// keys, the study commands with their dialogs, their results as markers on
// the graph and lines of the pane "Résultats", the tangent and the shaded
// area of an integral. Results stay at their world positions while the view
// moves; they are not part of the document.
#ifndef KWO_APP_WINDOW_STUDYPANEL_H_
#define KWO_APP_WINDOW_STUDYPANEL_H_

#include <QObject>
#include <QPoint>
#include <QString>
#include <string>
#include <vector>

#include "arith/real48.h"
#include "canvas.h"
#include "study.h"

class QAction;
class QDockWidget;
class QKeyEvent;
class QMenu;
class QPlainTextEdit;
class TFormKwo;

class TStudyPanel : public QObject {
  Q_OBJECT

 public:
  // Adds the menu to the form's menu bar, after those already there.
  explicit TStudyPanel(TFormKwo& form);

  QMenu* Etude = nullptr;
  QAction *Suivre = nullptr, *Zeros = nullptr, *Extremums = nullptr, *Intersections = nullptr;
  QAction *Derivee = nullptr, *Integrale = nullptr, *N6 = nullptr, *Effacer = nullptr;
  QDockWidget* Resultats = nullptr;
  QPlainTextEdit* ResultText = nullptr;

  // In the document's pictures: under the curves the shaded area (hatched
  // when `mono`), over them the tangent, the markers and the trace's marker.
  void Paint(graph::TCanvas& canvas, bool under, bool mono);
  // The trace's keys; false when not tracing or for another key.
  bool KeyDown(QKeyEvent* event);
  bool Tracing() const { return Traced != 0; }
  int TracedCurve() const { return Traced; }
  arith::Real48 TracedX() const { return TraceX; }
  // The trace's label, "Y1 : x = ..., y = ..."; empty when not tracing.
  QString TraceText() const;

 public slots:
  void SuivreClick();
  void ZerosClick();
  void ExtremumsClick();
  void IntersectionsClick();
  void DeriveeClick();
  void IntegraleClick();
  void EffacerClick();

 private:
  struct TMarker {
    arith::Real48 X, Y;
    int Curve;
  };
  QAction* AddItem(const char* name, const QString& caption, void (TStudyPanel::*handler)());
  void CreatePane();
  QList<int> DefinedCurves() const;
  bool At(int curve, arith::Real48 x, arith::Real48& y) const;
  study::TSampled Sampled(int curve, arith::Real48 from, arith::Real48 to) const;
  // The curve a command proposes: the traced one, else the first defined.
  int ChosenCurve() const;
  void AddResult(int curve, int second, const study::TResult& r);
  void AddLine(const QString& line);
  void Search(const QString& title, bool extrema);
  // Trace: x moved to `x` (the view follows), or curve changed.
  void TraceTo(arith::Real48 x);
  void ShowTraceLabel();
  void JumpToNext(int which, bool forward);
  arith::Real48 ColumnX(int offset) const;
  graph::TColor ColourOf(int curve, bool mono) const;
  void DrawMarker(graph::TCanvas& canvas, const TMarker& m, bool label, bool mono);
  void DrawArea(graph::TCanvas& canvas, bool mono);
  void DrawTangent(graph::TCanvas& canvas, bool mono);
  void Repaint();

  TFormKwo& Form;
  std::vector<TMarker> Markers;
  int Traced = 0;  // the traced curve, 0 when not tracing
  arith::Real48 TraceX;
  int TangentCurve = 0, AreaCurve = 0;
  arith::Real48 TangentX, TangentY, TangentSlope, AreaFrom, AreaTo;
};

// A value as the trace shows it: FORMATEREAL with all its digits.
QString FullText(arith::Real48 value);
// A value of the results: the fewest digits that read back to it.
QString ResultNumber(arith::Real48 value);

#endif  // KWO_APP_WINDOW_STUDYPANEL_H_
