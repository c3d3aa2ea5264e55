// The window's study of the curves.
#include "window/studypanel.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDockWidget>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "arith/calc_error.h"
#include "arith/primitives.h"
#include "document/curvestudy.h"
#include "document/engine.h"
#include "document/numtext.h"
#include "graph.h"
#include "window/paintbox.h"
#include "window/studydialog.h"
#include "window/ukwow.h"

namespace {

// Adds the study menu, its results pane and the drawings over the graph. A command asks with a
// TStudyDialog, computes on the chosen curve, writes lines in the pane and keeps markers, a
// tangent or an area, which Paint draws at the next painting. The trace is a second mode:
// SuivreClick starts it, KeyDown moves it, and TraceTo brings the view, the label and the picture
// up to date. Curves are numbered 1 to 4, and 0 in Traced, TangentCurve or AreaCurve means none.
constexpr int kMarkerHalf = 3;
constexpr int kPaneHeight = 110;
constexpr int kHatchStep = 4;
// The searches of a dialog's interval: the view's samples a pixel column,
// more when the interval is wider than the view, within a bound.
constexpr double kMaxSamples = 400000;

// What the pane says of a result.
QString KindText(const study::TResult& r, bool pair) {
  // `pair` changes only the wording of a contact, which for one curve is a zero and for two a
  // touching point.
  switch (r.Kind) {
    case study::TKind::kZero: return QString::fromUtf8("zéro (la courbe traverse l'axe)");
    case study::TKind::kContact:
      return QString::fromUtf8(pair ? "contact (les courbes se touchent sans se croiser)"
                                    : "zéro (contact : la courbe touche l'axe sans le traverser)") +
             (r.Exact ? QString::fromUtf8(", valeur exactement 0") : QString());
    case study::TKind::kBreak: return QString::fromUtf8("discontinuité (changement de signe sans zéro)");
    case study::TKind::kMinimum: return QString::fromUtf8("minimum");
    case study::TKind::kMaximum: return QString::fromUtf8("maximum");
    case study::TKind::kPlateau: return QString::fromUtf8("palier");
    case study::TKind::kIntersection: return QString::fromUtf8("intersection");
  }
  return QString();
}

arith::Real48 Shifted(arith::Real48 v, arith::Extended by) { return arith::NarrowOrZero(v.Widen() + by); }

}  // namespace

QString FullText(arith::Real48 value) { return QString::fromStdString(FormatReal(value, 11)); }

QString ResultNumber(arith::Real48 value) { return QString::fromStdString(study::ShortestText(value)); }

// The form is the QObject parent and so destroys the panel. The menu shows the items in the order
// in which they are added here.
TStudyPanel::TStudyPanel(TFormKwo& form) : QObject(&form), Form(form) {
  Etude = form.menuBar()->addMenu(QString::fromUtf8("É&tude"));
  Etude->setObjectName("Etude");
  Suivre = AddItem("Suivre", QString::fromUtf8("&Suivre une courbe"), &TStudyPanel::SuivreClick);
  Zeros = AddItem("Zeros", QString::fromUtf8("&Zéros..."), &TStudyPanel::ZerosClick);
  Extremums = AddItem("Extremums", QString::fromUtf8("&Minimum et maximum..."), &TStudyPanel::ExtremumsClick);
  Intersections = AddItem("Intersections", QString::fromUtf8("&Intersections..."), &TStudyPanel::IntersectionsClick);
  Derivee = AddItem("Derivee", QString::fromUtf8("&Nombre dérivé et tangente..."), &TStudyPanel::DeriveeClick);
  Integrale = AddItem("Integrale", QString::fromUtf8("Inté&grale..."), &TStudyPanel::IntegraleClick);
  N6 = Etude->addSeparator();
  N6->setObjectName("N6");
  Effacer = AddItem("Effacer", QString::fromUtf8("&Effacer l'étude"), &TStudyPanel::EffacerClick);
  CreatePane();
}

QAction* TStudyPanel::AddItem(const char* name, const QString& caption, void (TStudyPanel::*handler)()) {
  QAction* item = Etude->addAction(caption);
  item->setObjectName(name);
  connect(item, &QAction::triggered, this, handler);
  return item;
}

// Hidden until a result comes; its text can be selected and copied, or
// copied whole with its button.
void TStudyPanel::CreatePane() {
  Resultats = new QDockWidget(QString::fromUtf8("Résultats"), &Form);
  Resultats->setObjectName("Resultats");
  auto* inside = new QWidget(Resultats);
  auto* layout = new QVBoxLayout(inside);
  ResultText = new QPlainTextEdit(inside);
  ResultText->setObjectName("ResultText");
  ResultText->setReadOnly(true);
  ResultText->setLineWrapMode(QPlainTextEdit::NoWrap);
  ResultText->setFocusPolicy(Qt::ClickFocus);  // the keys stay the graph's
  auto* copy = new QPushButton(QString::fromUtf8("Copier les résultats"), inside);
  copy->setObjectName("CopierResultats");
  connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(ResultText->toPlainText()); });
  layout->addWidget(ResultText);
  layout->addWidget(copy);
  Resultats->setWidget(inside);
  Form.addDockWidget(Qt::BottomDockWidgetArea, Resultats);
  Resultats->hide();
}

// In rising order, on which the choice of the first curve and the Up and Down keys rely.
QList<int> TStudyPanel::DefinedCurves() const {
  QList<int> curves;
  for (int i = 1; i <= 4; ++i) {
    if (Form.FormulaHandles[i]) curves << i;
  }
  return curves;
}

// False when the curve has no value at x; y is then not to be used. The graph must exist, which
// the commands and KeyDown check first.
bool TStudyPanel::At(int curve, arith::Real48 x, arith::Real48& y) const {
  return StudyCurve(*Form.Graph, Form.FormulaHandles[curve])(x, y);
}

study::TSampled TStudyPanel::Sampled(int curve, arith::Real48 from, arith::Real48 to) const {
  const graph::TGraph& g = *Form.Graph;
  arith::Extended view = g.Xmax.Widen() - g.Xmin.Widen(), wide = to.Widen() - from.Widen();
  // The count grows with the interval only beyond the view's width: with a graph 600 pixels wide
  // and a view of 20, an interval of 50 is sampled as 1500 columns, while one of 5 still gets the
  // 600 columns and is searched more finely.
  arith::Extended count = study::kSamplesPerPixel * arith::Extended(g.Width) * (wide > view ? wide / view : 1.0);
  if (wide < arith::Extended()) count = study::kSamplesPerPixel * arith::Extended(g.Width);
  // The bound is applied before the conversion to int, which a very wide interval would otherwise
  // overflow.
  return study::Sample(StudyCurve(*Form.Graph, Form.FormulaHandles[curve]), from, to,
                       static_cast<int>(count < kMaxSamples ? Trunc(count).ToDouble() : kMaxSamples));
}

// The traced curve comes first, so that a command started during a trace proposes the curve being
// followed.
int TStudyPanel::ChosenCurve() const {
  if (Traced) return Traced;
  QList<int> curves = DefinedCurves();
  return curves.isEmpty() ? 0 : curves.first();
}

graph::TColor TStudyPanel::ColourOf(int curve, bool mono) const {
  return graph::ColorTable[Form.ColorOption() && !mono ? CurveColours[curve] : 0];
}

// A long line can scroll the text sideways as it is added; the bar goes back to the left so that
// the curve's name shows. The height is set only when the pane was hidden, which keeps the height
// the user gave it while it stays open.
void TStudyPanel::AddLine(const QString& line) {
  ResultText->appendPlainText(line);
  ResultText->horizontalScrollBar()->setValue(0);
  if (Resultats->isHidden()) {
    Resultats->show();
    // A strip under the graph, which the user may make taller.
    Form.resizeDocks({Resultats}, {kPaneHeight}, Qt::Vertical);
  }
}

void TStudyPanel::AddResult(int curve, int second, const study::TResult& r) {
  QString curves = QString::fromStdString(CurvesName(curve, second));
  QString line =
      curves + " : " + KindText(r, second != 0) + " en x = " + ResultNumber(r.X) + ", y = " + ResultNumber(r.Y);
  if (r.Kind == study::TKind::kZero || r.Kind == study::TKind::kIntersection) {
    line += QString::fromUtf8(" (signe changé entre %1 et %2)").arg(ResultNumber(r.X1), ResultNumber(r.X2));
  } else if (r.Kind == study::TKind::kBreak || r.Kind == study::TKind::kPlateau) {
    line += QString::fromUtf8(" (de %1 à %2)").arg(ResultNumber(r.X1), ResultNumber(r.X2));
  }
  AddLine(line);
  // A break has no point of the curve to mark. An intersection is marked under its first curve
  // alone: the marker takes that curve's colour and shows only while that curve has a formula.
  if (r.Kind != study::TKind::kBreak) Markers.push_back({r.X, r.Y, curve});
}

// Only asks for a painting, which comes once control is back in the event loop.
void TStudyPanel::Repaint() { Form.PaintBox->update(); }

// ---- commands

void TStudyPanel::Search(const QString& title, bool extrema) {
  QList<int> curves = DefinedCurves();
  if (curves.isEmpty() || !Form.Graph) return;
  TStudyDialog dialog(&Form, title, TStudyDialog::kInterval, curves, ChosenCurve(), Form.Graph->Xmin, Form.Graph->Xmax);
  arith::Real48 from, to;
  // Bounds has already told the user about a text that is not a number, so the command just ends,
  // with the earlier results untouched.
  if (dialog.exec() != QDialog::Accepted || !dialog.Bounds(from, to)) return;
  int curve = dialog.Curve();
  study::TSampled s = Sampled(curve, from, to);
  study::TFindings found = extrema ? study::Extrema(s) : study::Zeros(s);
  if (found.Results.empty())
    AddLine(QStringLiteral("Y%1 : ").arg(curve) +
            QString::fromUtf8("aucun résultat entre %1 et %2").arg(ResultNumber(from), ResultNumber(to)));
  for (const study::TResult& r : found.Results) AddResult(curve, 0, r);
  if (found.More)
    AddLine(QString::fromUtf8("… et d'autres encore : seuls les %1 premiers sont donnés.").arg(study::kMaxResults));
  Repaint();
}

void TStudyPanel::ZerosClick() { Search(QString::fromUtf8("Zéros"), false); }
void TStudyPanel::ExtremumsClick() { Search(QString::fromUtf8("Minimum et maximum"), true); }

void TStudyPanel::IntersectionsClick() {
  QList<int> curves = DefinedCurves();
  if (curves.size() < 2 || !Form.Graph) {
    QMessageBox::information(&Form, QString::fromUtf8("Intersections"),
                             QString::fromUtf8("Il faut au moins deux courbes définies."));
    return;
  }
  TStudyDialog dialog(&Form, QString::fromUtf8("Intersections"), TStudyDialog::kTwoCurves, curves, ChosenCurve(),
                      Form.Graph->Xmin, Form.Graph->Xmax);
  arith::Real48 from, to;
  if (dialog.exec() != QDialog::Accepted || !dialog.Bounds(from, to)) return;
  // Put in order so that the result does not depend on which box held which curve: Y3 with Y1 is
  // written and marked as Y1 with Y3.
  int a = std::min(dialog.Curve(), dialog.Second()), b = std::max(dialog.Curve(), dialog.Second());
  // A curve meets itself everywhere, so there is nothing to look for.
  if (a == b) return;
  // The sample count depends on the bounds and the view, not on the curve, so both curves are
  // sampled alike.
  study::TFindings found = study::Intersections(Sampled(a, from, to), Sampled(b, from, to));
  if (found.Results.empty())
    AddLine(QString::fromStdString(CurvesName(a, b)) + QString::fromUtf8(" : aucune intersection"));
  for (const study::TResult& r : found.Results) AddResult(a, b, r);
  if (found.More)
    AddLine(QString::fromUtf8("… et d'autres encore : seules les %1 premières sont données.").arg(study::kMaxResults));
  Repaint();
}

void TStudyPanel::DeriveeClick() {
  QList<int> curves = DefinedCurves();
  if (curves.isEmpty() || !Form.Graph) return;
  // The traced point is proposed, else the middle of the view. x then also receives the number
  // typed; `to` is only there because Bounds fills two numbers.
  arith::Real48 x = Traced ? TraceX : study::Middle(Form.Graph->Xmin, Form.Graph->Xmax);
  TStudyDialog dialog(&Form, QString::fromUtf8("Nombre dérivé et tangente"), TStudyDialog::kPoint, curves,
                      ChosenCurve(), x, x);
  arith::Real48 to;
  if (dialog.exec() != QDialog::Accepted || !dialog.Bounds(x, to)) return;
  int curve = dialog.Curve();
  study::TSlope s = study::Slope(StudyCurve(*Form.Graph, Form.FormulaHandles[curve]), x);
  // A failure returns before the tangent's fields change, so a tangent drawn earlier stays.
  if (!s.Ok) {
    AddLine(QStringLiteral("Y%1 : ").arg(curve) +
            QString::fromUtf8("pas de nombre dérivé en x = %1 (la courbe n'y est pas définie des deux côtés)")
                .arg(ResultNumber(x)));
    return;
  }
  QString slope = QString::fromStdString(study::TrustedText(s.Value, s.Error));
  // The error is itself written with a tenth of its value as its uncertainty: 0.002 is passed with
  // 0.0002.
  QString error = QString::fromStdString(study::TrustedText(s.Error, arith::OpMul(s.Error, arith::NarrowOrZero(0.1))));
  // The four texts are put in by one call, and %1 and %2 each serve twice. At x = 2, with y = 4
  // and a slope of 4, the tangent reads y = 4 + 4 (x - 2).
  AddLine(QStringLiteral("Y%1 : ").arg(curve) +
          QString::fromUtf8("nombre dérivé en x = %1 : %2 (± %3) ; tangente y = %4 + %2 (x - %1)")
              .arg(ResultNumber(x), slope, error, ResultNumber(s.Y)));
  // There is one tangent at a time: a new one replaces the last, while the markers of both points
  // stay.
  TangentCurve = curve;
  TangentX = x;
  TangentY = s.Y;
  TangentSlope = s.Value;
  Markers.push_back({x, s.Y, curve});
  Repaint();
}

void TStudyPanel::IntegraleClick() {
  QList<int> curves = DefinedCurves();
  if (curves.isEmpty() || !Form.Graph) return;
  TStudyDialog dialog(&Form, QString::fromUtf8("Intégrale"), TStudyDialog::kInterval, curves, ChosenCurve(),
                      Form.Graph->Xmin, Form.Graph->Xmax);
  arith::Real48 from, to;
  if (dialog.exec() != QDialog::Accepted || !dialog.Bounds(from, to)) return;
  int curve = dialog.Curve();
  study::TIntegral r = study::Integral(StudyCurve(*Form.Graph, Form.FormulaHandles[curve]), from, to);
  QString head = QStringLiteral("Y%1 : ").arg(curve) +
                 QString::fromUtf8("intégrale de %1 à %2").arg(ResultNumber(from), ResultNumber(to));
  // The reason goes both to the pane, where it can be copied, and to a box. The area drawn for an
  // earlier integral is kept.
  if (!r.Ok) {
    AddLine(head + " : " + QString::fromStdString(r.Message));
    QMessageBox::warning(&Form, QString::fromUtf8("Intégrale"), QString::fromStdString(r.Message));
    return;
  }
  QString error = QString::fromStdString(study::TrustedText(r.Error, arith::OpMul(r.Error, arith::NarrowOrZero(0.1))));
  AddLine(head +
          QString::fromUtf8(" = %1 (± %2)").arg(QString::fromStdString(study::TrustedText(r.Value, r.Error)), error));
  // The bounds are kept as typed, perhaps in falling order; DrawArea sorts them.
  AreaCurve = curve;
  AreaFrom = from;
  AreaTo = to;
  Repaint();
}

// The trace is not part of what is cleared: Traced keeps its curve, and its marker is still drawn.
// Hiding the pane makes the next AddLine show it again at its first height.
void TStudyPanel::EffacerClick() {
  Markers.clear();
  TangentCurve = AreaCurve = 0;
  ResultText->clear();
  Resultats->hide();
  Repaint();
}

// ---- trace

void TStudyPanel::SuivreClick() {
  QList<int> curves = DefinedCurves();
  if (curves.isEmpty() || !Form.Graph) return;
  Traced = ChosenCurve();
  // The trace starts under the mouse when it is over the graph, else in the middle of the view.
  // Only the column counts, so row 0 is passed and the y that comes back is not used.
  QPoint mouse = Form.PaintBox->mapFromGlobal(QCursor::pos());
  arith::Real48 x, y;
  if (Form.PaintBox->rect().contains(mouse)) {
    Form.Graph->PixelToWorld(static_cast<int16_t>(mouse.x()), 0, x, y);
  } else {
    x = study::Middle(Form.Graph->Xmin, Form.Graph->Xmax);
  }
  // The keys must go to the graph, not to whichever widget had the focus before.
  Form.PaintBox->setFocus();
  TraceTo(x);
}

// The x of the pixel column `offset` columns from the marker. Going through pixels makes each
// arrow key move one column at any scale: from column 120, -1 gives the x of column 119. Nothing
// holds the column inside the graph; past an edge, TraceTo moves the view.
arith::Real48 TStudyPanel::ColumnX(int offset) const {
  int16_t px, py;
  arith::Real48 x, y;
  Form.Graph->WorldToPixel(TraceX, arith::Real48(), px, py);
  Form.Graph->PixelToWorld(static_cast<int16_t>(px + offset), py, x, y);
  return x;
}

void TStudyPanel::TraceTo(arith::Real48 x) {
  graph::TGraph& g = *Form.Graph;
  TraceX = x;
  // The view follows the marker.
  arith::Extended by = x < g.Xmin ? x.Widen() - g.Xmin.Widen() : (x > g.Xmax ? x.Widen() - g.Xmax.Widen() : 0.0);
  // Both bounds move by the same amount, which keeps the view's width: with a view from -10 to 10,
  // x = 10.5 gives -9.5 to 10.5. The y bounds do not follow the curve.
  if (!by.IsZero()) g.SetBounds(Shifted(g.Xmin, by), Shifted(g.Xmax, by), g.Ymin, g.Ymax);
  // Its result is dropped on purpose: an error left by the shift must not be taken for one of a
  // later calculation, such as the test in DrawTangent.
  arith::TakeCalcError();
  // After the bounds are set, because the label is placed with the new view. The painting is
  // immediate, so that each step shows while a key is held down.
  ShowTraceLabel();
  Form.PaintBox->repaint();
}

// Empty when there is no trace to tell of. Where the curve has no value the x is still given, so
// the user can see where the trace stands.
QString TStudyPanel::TraceText() const {
  if (!Traced || !Form.Graph || !Form.FormulaHandles[Traced]) return QString();
  arith::Real48 y;
  bool defined = At(Traced, TraceX, y);
  return QStringLiteral("Y%1 : x = %2, y = %3")
      .arg(Traced)
      .arg(FullText(TraceX), defined ? FullText(y) : QString::fromUtf8("non définie"));
}

void TStudyPanel::ShowTraceLabel() {
  arith::Real48 y;
  bool defined = At(Traced, TraceX, y);
  QLabel* label = Form.LabelSouris;
  label->setText(TraceText());
  // The size must fit the new text before the width and height are used below.
  label->adjustSize();
  int16_t px, py;
  // Without a value the label stands at the height of y = 0.
  Form.Graph->WorldToPixel(TraceX, defined ? y : arith::Real48(), px, py);
  QPoint at = Form.PaintBox->mapTo(label->parentWidget(), QPoint(px, py));
  // To the right of the point, else to its left. In a parent 600 wide, a label of 150 at x = 450
  // would end at 608, so it goes to 450 - 8 - 150 = 292.
  int left = at.x() + 8 + label->width() > label->parentWidget()->width() ? at.x() - 8 - label->width() : at.x() + 8;
  label->move(left, std::max(0, at.y() - label->height() - 8));
  label->show();
  label->raise();
}

// which: 0 zero, 1 extremum, 2 intersection.
void TStudyPanel::JumpToNext(int which, bool forward) {
  graph::TGraph& g = *Form.Graph;
  arith::Extended view = g.Xmax.Widen() - g.Xmin.Widen();
  // The search covers one view's width from the marker, not the visible part: with a view from -10
  // to 10 and the marker at 3, forward looks from 3 to 23 and backward from -17 to 3.
  arith::Real48 from = forward ? TraceX : Shifted(TraceX, -view), to = forward ? Shifted(TraceX, view) : TraceX;
  study::TSampled s = Sampled(Traced, from, to);
  std::vector<study::TResult> found;
  auto take = [&found](const study::TFindings& f) { found.insert(found.end(), f.Results.begin(), f.Results.end()); };
  if (which == 0) take(study::Zeros(s));
  if (which == 1) take(study::Extrema(s));
  // The list is empty unless intersections are wanted, so the loop then does nothing.
  for (int other : which == 2 ? DefinedCurves() : QList<int>()) {
    if (other != Traced) take(study::Intersections(s, Sampled(other, from, to)));
  }
  bool any = false;
  arith::Real48 best;
  for (const study::TResult& r : found) {
    // The comparison is strict: a result at the marker itself is passed over, and pressing the key
    // again goes on to the next one. Breaks are not places to stop at.
    if (r.Kind == study::TKind::kBreak || (forward ? !(r.X > TraceX) : !(r.X < TraceX))) continue;
    // Keeps the nearest: the smallest x going forward, the greatest going backward. From 3,
    // results at 5 and 8 give 5.
    if (!any || (forward ? r.X < best : r.X > best)) best = r.X, any = true;
  }
  // With nothing found, the marker and the view stay as they are.
  if (any) TraceTo(best);
}

// True means that the key was used here; false leaves it to the caller. Without a trace, a graph
// or the curve mode, no key is taken.
bool TStudyPanel::KeyDown(QKeyEvent* event) {
  if (!Traced || !Form.Graph || !Form.CurveMode()) return false;
  // The traced curve may have lost its formula since the last key; the trace then ends. Past this
  // test the curve is in DefinedCurves, so `at` below is a valid index.
  if (!Form.FormulaHandles[Traced]) {
    Traced = 0;
    return false;
  }
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  QList<int> curves = DefinedCurves();
  int at = curves.indexOf(Traced);
  switch (event->key()) {
    case Qt::Key_Left: TraceTo(ColumnX(-1)); return true;
    case Qt::Key_Right: TraceTo(ColumnX(1)); return true;
    case Qt::Key_Home: TraceTo(Form.Graph->Xmin); return true;
    case Qt::Key_End: TraceTo(Form.Graph->Xmax); return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      int step = event->key() == Qt::Key_Up ? 1 : -1;
      // Tries the other curves in turn and stops at the first with a value at the marker's x; if
      // none has one, the curve stays.
      for (int k = 1; k < curves.size(); ++k) {
        // The remainder is negative for a negative number in C++, hence the size added before the
        // second one: with three curves, Down from index 0 gives -1, then 2, the last curve.
        int next = curves[((at + step * k) % curves.size() + curves.size()) % curves.size()];
        arith::Real48 y;
        if (At(next, TraceX, y)) {
          Traced = next;
          break;
        }
      }
      TraceTo(TraceX);
      return true;
    }
    // Shift searches backward for these three keys.
    case Qt::Key_Z: JumpToNext(0, !shift); return true;
    case Qt::Key_E: JumpToNext(1, !shift); return true;
    case Qt::Key_I: JumpToNext(2, !shift); return true;
    case Qt::Key_Escape:
      Traced = 0;
      Form.LabelSouris->hide();
      Repaint();
      return true;
    default: break;
  }
  const QString typed = event->text();
  // Typing a number opens the box for x, with the character typed already in it, since that key
  // would otherwise be lost; "=" opens it empty.
  if (typed.size() == 1 && (typed[0].isDigit() || typed == "-" || typed == "." || typed == "=")) {
    bool ok = false;
    QString text = QInputDialog::getText(&Form, QString::fromUtf8("Suivre une courbe"), "x =", QLineEdit::Normal,
                                         typed == "=" ? QString() : typed, &ok);
    arith::Real48 x;
    // A cancelled box or a text that is not a number leaves the trace where it was; the key still
    // counts as used.
    if (ok && StrToReal(text, x)) TraceTo(x);
    return true;
  }
  return false;
}

// ---- painting

void TStudyPanel::DrawMarker(graph::TCanvas& canvas, const TMarker& m, bool label, bool mono) {
  int16_t px, py;
  Form.Graph->WorldToPixel(m.X, m.Y, px, py);
  graph::TColor colour = ColourOf(m.Curve, mono);
  canvas.SetPenColor(colour);
  canvas.SetPenStyle(graph::psSolid);
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(colour);
  // Three pixels on each side of the centre one, seven in all: a centre at 100 is passed as 97 to
  // 104.
  canvas.Rectangle(px - kMarkerHalf, py - kMarkerHalf, px + kMarkerHalf + 1, py + kMarkerHalf + 1);
  if (!label) return;
  // The brush still has the marker's colour, which is also the text's: it goes back to the graph's
  // background before the text is written.
  canvas.SetBrushColor(graph::ColorTable[Form.Graph->BackColor]);
  canvas.SetFontName("Arial");
  canvas.SetFontSize(8);
  canvas.SetFontColor(colour);
  canvas.TextOut(px + kMarkerHalf + 2, py - 14,
                 "(" + ResultNumber(m.X).toStdString() + " ; " + ResultNumber(m.Y).toStdString() + ")");
}

// Between the curve and the x axis, a line a pixel column in the curve's
// colour lightened; in black every fourth column in the black-and-white
// picture; the axes drawn again over it.
void TStudyPanel::DrawArea(graph::TCanvas& canvas, bool mono) {
  TFormulaCurve& g = *Form.Graph;
  graph::TColor c = ColourOf(AreaCurve, mono);
  if (!mono) {
    // One third of the colour and two thirds of white: a channel at 0 becomes 170 and one at 255
    // stays 255. The sum is an int, so it does not overflow before the division.
    c = {static_cast<uint8_t>((c.Red + 2 * 255) / 3), static_cast<uint8_t>((c.Green + 2 * 255) / 3),
         static_cast<uint8_t>((c.Blue + 2 * 255) / 3)};
  }
  canvas.SetPenColor(c);
  canvas.SetPenStyle(graph::psSolid);
  canvas.SetPenWidth(1);
  // An integral may have been asked from right to left; the area covers the same columns.
  arith::Real48 lo = std::min(AreaFrom, AreaTo), hi = std::max(AreaFrom, AreaTo);
  for (int16_t px = 0; px < g.Width; px = static_cast<int16_t>(px + (mono ? kHatchStep : 1))) {
    arith::Real48 x, unused, y;
    g.PixelToWorld(px, 0, x, unused);
    // A column outside the bounds, or where the curve has no value, is left blank, and the fill
    // goes on after it.
    if (x < lo || x > hi || !At(AreaCurve, x, y)) continue;
    int16_t cx, cy, ax, ay;
    g.WorldToPixel(x, y, cx, cy);
    // The foot of the line, at y = 0; both ends are drawn at px, so the line is upright.
    g.WorldToPixel(x, arith::Real48(), ax, ay);
    canvas.MoveTo(px, ay);
    canvas.LineTo(px, cy);
  }
  // The axes and their labels stay readable over the area.
  if (g.Options & graph::goAxes) {
    g.SetAutoSteps();
    g.DrawAxes(g.ColorOn ? g.AxisColor : 0, canvas);
  }
}

void TStudyPanel::DrawTangent(graph::TCanvas& canvas, bool mono) {
  graph::TGraph& g = *Form.Graph;
  canvas.SetPenColor(ColourOf(TangentCurve, mono));
  canvas.SetPenStyle(graph::psDot);
  canvas.SetPenWidth(1);
  bool first = true;
  // A straight line needs only two points, taken at the view's edges: with y = 4 and a slope of 4
  // at x = 2, a view from -10 to 10 gives -44 and 36. The first point only moves the pen.
  for (arith::Real48 t : {g.Xmin, g.Xmax}) {
    arith::Real48 y = arith::OpAdd(TangentY, arith::OpMul(TangentSlope, arith::OpSub(t, TangentX)));
    // An end that cannot be computed gives up the whole tangent; nothing has been drawn by then,
    // even if it is the second end.
    if (arith::TakeCalcError()) return;
    g.DrawTo(canvas, t, y, first ? graph::dmMove : graph::dmDotted);
    first = false;
  }
  canvas.SetPenStyle(graph::psSolid);
}

// Paints in two passes: with `under` only the area, otherwise the tangent, the markers and the
// trace. A drawing whose curve has no formula is skipped but not forgotten, so it shows again if
// the curve gets one.
void TStudyPanel::Paint(graph::TCanvas& canvas, bool under, bool mono) {
  if (!Form.Graph) return;
  if (under) {
    if (AreaCurve && Form.FormulaHandles[AreaCurve]) DrawArea(canvas, mono);
    return;
  }
  if (TangentCurve && Form.FormulaHandles[TangentCurve]) DrawTangent(canvas, mono);
  for (const TMarker& m : Markers) {
    if (Form.FormulaHandles[m.Curve]) DrawMarker(canvas, m, true, mono);
  }
  arith::Real48 y;
  // y is computed again at each painting, so the marker follows a changed formula and vanishes
  // where the curve has no value. It has no text of its own, as LabelSouris gives its numbers.
  if (Traced && Form.FormulaHandles[Traced] && At(Traced, TraceX, y)) {
    DrawMarker(canvas, {TraceX, y, Traced}, false, mono);
  }
}
